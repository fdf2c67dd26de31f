/*
 * Turns the bytes of a scene file into a SceneDocument and writes such a document back to bytes.
 * Reading walks the chunks in a fixed order, strings, document info, nodes, timelines, because
 * later chunks are checked against tables the earlier ones filled. A Decoder passed to the read
 * helpers carries the growing document and the first error message, and a failure anywhere makes
 * the whole read return null. finishSceneDocument then derives the animation slots and base values
 * from the tracks. The write helpers mirror the read helpers byte for byte, so a change of layout
 * has to be made on both sides.
 */
#include "engine/scene/scene_document.h"

#include <cmath>
#include <cstring>
#include <set>
#include <utility>

namespace engine {

namespace {

// Reads little-endian values from a byte range; any read past the end sets
// `failed` and yields zeros, so callers check once after a group of reads.
class ByteReader {
 public:
  // Keeps a pointer into the caller's bytes and copies nothing, so the bytes must outlive the
  // reader.
  ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  // Cannot wrap below zero, because offset_ moves only after a check against this value and so
  // never passes size_.
  size_t remaining() const { return size_ - offset_; }
  size_t offset() const { return offset_; }
  bool failed() const { return failed_; }

  // The length is compared with what remains, not offset_ + n with size_, so a huge n cannot
  // overflow the sum. On failure offset_ stays put and the output is zeroed. The failure is
  // sticky: a later, smaller read that would fit fails too, so values are never picked up from a
  // wrong position.
  bool take(void* out, size_t n) {
    if (failed_ || n > remaining()) {
      failed_ = true;
      std::memset(out, 0, n);
      return false;
    }
    std::memcpy(out, data_ + offset_, n);
    offset_ += n;
    return true;
  }
  uint8_t u8() {
    uint8_t v = 0;
    take(&v, 1);
    return v;
  }
  // Builds the value from single bytes, so it does not depend on the host's byte order or on
  // alignment: 0x34 0x12 gives 0x1234.
  uint16_t u16() {
    uint8_t b[2];
    take(b, 2);
    return static_cast<uint16_t>(b[0] | b[1] << 8);
  }
  uint32_t u32() {
    uint8_t b[4];
    take(b, 4);
    // The bytes are widened to unsigned before the shift; a plain uint8_t would be promoted to
    // int, and 0x80 << 24 does not fit a 32-bit int.
    return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
           static_cast<uint32_t>(b[3]) << 24;
  }
  int32_t i32() { return static_cast<int32_t>(u32()); }
  float f32() {
    uint32_t bits = u32();
    float v;
    // Copies the bit pattern, since reading the integer through a float pointer would break the
    // aliasing rules. NaN and infinity come through unchanged, so callers test the result with
    // Decoder::finite.
    std::memcpy(&v, &bits, 4);
    return v;
  }
  // Same bounds rule and sticky failure as take, without copying.
  bool skip(size_t n) {
    if (failed_ || n > remaining()) {
      failed_ = true;
      return false;
    }
    offset_ += n;
    return true;
  }
  // The address of the next unread byte. Check a length against remaining() before using it for a
  // range, as the string, property and chunk readers do.
  const uint8_t* here() const { return data_ + offset_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t offset_ = 0;
  // Once set it stays set for the life of this reader. A sub-reader made from here() has a flag of
  // its own.
  bool failed_ = false;
};

// Appends little-endian values to a growing byte vector, the counterpart of ByteReader. Sizes that
// are known only later are written as zero first and filled in afterwards.
class ByteWriter {
 public:
  void u8(uint8_t v) { bytes.push_back(v); }
  void u16(uint16_t v) {
    u8(static_cast<uint8_t>(v));
    u8(static_cast<uint8_t>(v >> 8));
  }
  void u32(uint32_t v) {
    for (int i = 0; i < 4; ++i) u8(static_cast<uint8_t>(v >> (8 * i)));
  }
  void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
  void f32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    u32(bits);
  }
  // Overwrites four bytes already written, so at + 3 must lie inside the vector. It takes an index
  // and not a pointer because appending may move the storage.
  void patch32(size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
  }
  std::vector<uint8_t> bytes;
};

// Accepts only well-formed UTF-8 without a zero byte, so a string from the table keeps its full
// length when passed on as a C string. Empty text is valid.
bool validUtf8(const uint8_t* s, size_t n) {
  size_t i = 0;
  while (i < n) {
    uint8_t c = s[i];
    if (c == 0) return false;
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t extra;
    uint32_t cp;
    // The lead byte gives the number of continuation bytes and the top bits of the code point. A
    // stray continuation byte (0x80 to 0xBF) or a lead of 0xF8 and above matches no branch and is
    // refused.
    if ((c & 0xe0) == 0xc0) {
      extra = 1;
      cp = c & 0x1f;
    } else if ((c & 0xf0) == 0xe0) {
      extra = 2;
      cp = c & 0x0f;
    } else if ((c & 0xf8) == 0xf0) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    // i < n holds here, so the subtraction cannot wrap. A sequence cut off by the end of the
    // string is refused before its missing bytes are touched.
    if (extra > n - i - 1) return false;
    for (size_t k = 1; k <= extra; ++k) {
      if ((s[i + k] & 0xc0) != 0x80) return false;
      // Each continuation byte adds six bits: E2 82 AC starts with 0x2, becomes 0x82, then 0x20AC.
      cp = cp << 6 | (s[i + k] & 0x3f);
    }
    // The smallest code point that needs 1, 2 or 3 continuation bytes, indexed by extra. A smaller
    // one is an overlong form: C0 AF decodes to 0x2F, below 0x80, and is refused. Surrogates and
    // values above 0x10FFFF fail on the same line.
    static const uint32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
    i += extra + 1;
  }
  return true;
}

// Everything read so far, plus the error of the first failure.
struct Decoder {
  // Both members are references to objects of the caller, who must keep them alive while the
  // Decoder is in use.
  SceneDocument& doc;
  std::string& error;

  // Keeps the first message, which comes from the innermost check, so the broader message a caller
  // adds while unwinding does not replace it. It returns false so that a reader can write return
  // d.fail(...).
  bool fail(const std::string& what) {
    if (error.empty()) error = what;
    return false;
  }
  // Has to come before any range check on a float: each comparison with NaN is false, so a test
  // such as v < 0 || v > max would let NaN pass.
  bool finite(float v, const char* what) { return std::isfinite(v) ? true : fail(std::string(what) + " is not a finite number"); }
  // Needs the complete string table, which is why the string chunk is read first. kNoString passes
  // only where the caller marks the reference as optional, as the class name of a node is.
  bool stringIndex(uint32_t index, bool optional, const char* what) {
    if (index == kNoString && optional) return true;
    if (index < doc.strings.size()) return true;
    return fail(std::string(what) + ": string index " + std::to_string(index) + " out of range");
  }
};

// Takes 12 bytes: corner, two units, a zero pad, then two floats. The initialisers of one
// declaration run from left to right, so the bytes are consumed in file order. The enum bytes are
// checked before the casts, so no unknown corner or unit reaches the record.
bool readPosition(ByteReader& r, Decoder& d, ScenePosition& p) {
  uint8_t corner = r.u8(), xu = r.u8(), yu = r.u8(), pad = r.u8();
  p.x = r.f32();
  p.y = r.f32();
  if (r.failed()) return d.fail("truncated position");
  if (corner >= kSceneCornerCount) return d.fail("position corner " + std::to_string(corner) + " unknown");
  if (xu >= kSceneUnitCount || yu >= kSceneUnitCount) return d.fail("position unit unknown");
  if (pad != 0) return d.fail("position padding is not zero");
  p.corner = static_cast<SceneCorner>(corner);
  p.xUnit = static_cast<SceneUnit>(xu);
  p.yUnit = static_cast<SceneUnit>(yu);
  return d.finite(p.x, "position x") && d.finite(p.y, "position y");
}

// Also 12 bytes, but with two unit bytes and a 16-bit pad. The text in what names the field in
// messages, because node size and label dimensions share this layout.
bool readSize(ByteReader& r, Decoder& d, SceneSize& s, const char* what) {
  uint8_t wu = r.u8(), hu = r.u8();
  uint16_t pad = r.u16();
  s.width = r.f32();
  s.height = r.f32();
  if (r.failed()) return d.fail(std::string("truncated ") + what);
  if (wu >= kSceneUnitCount || hu >= kSceneUnitCount) return d.fail(std::string(what) + " unit unknown");
  if (pad != 0) return d.fail(std::string(what) + " padding is not zero");
  s.widthUnit = static_cast<SceneUnit>(wu);
  s.heightUnit = static_cast<SceneUnit>(hu);
  return d.finite(s.width, what) && d.finite(s.height, what);
}

bool readXY(ByteReader& r, Decoder& d, SceneXY& v, const char* what) {
  v.x = r.f32();
  v.y = r.f32();
  if (r.failed()) return d.fail(std::string("truncated ") + what);
  return d.finite(v.x, what) && d.finite(v.y, what);
}

// Sets no error text itself; the caller adds one that names the property.
bool readRGB(ByteReader& r, SceneRGB& c) {
  c.r = r.u8();
  c.g = r.u8();
  c.b = r.u8();
  return !r.failed();
}

// Any byte other than 0 or 1 is an error and not taken as true. The output is written only on
// success, so a failed read leaves the caller's value alone.
bool readBool(ByteReader& r, Decoder& d, bool& out, const char* what) {
  uint8_t v = r.u8();
  if (r.failed()) return d.fail(std::string("truncated ") + what);
  if (v > 1) return d.fail(std::string(what) + " is neither 0 nor 1");
  out = v != 0;
  return true;
}

// Takes a byte already read, because callers consume the bytes around the target before they check
// any of them.
bool readTarget(uint8_t v, Decoder& d, SceneTarget& out) {
  if (v >= kSceneTargetCount) return d.fail("selector target " + std::to_string(v) + " unknown");
  out = static_cast<SceneTarget>(v);
  return true;
}

// One keyframe value or node property payload of an animatable property.
bool readAnimatableValue(ByteReader& r, Decoder& d, SceneProperty property, SceneValue& v) {
  // Only the member of v that belongs to the property is filled: Scale sets pair, Visible sets
  // byte to 0 or 1, Frame sets the string index. The cases test r.failed() because keyframes are
  // read straight from the chunk, which can end in the middle of a value.
  switch (property) {
    case SceneProperty::Position:
      return readPosition(r, d, v.position);
    case SceneProperty::Scale:
      return readXY(r, d, v.pair, "scale");
    case SceneProperty::Rotation:
      v.number = r.f32();
      if (r.failed()) return d.fail("truncated rotation");
      return d.finite(v.number, "rotation");
    case SceneProperty::Opacity:
      v.byte = r.u8();
      return r.failed() ? d.fail("truncated opacity") : true;
    case SceneProperty::Color:
      return readRGB(r, v.rgb) ? true : d.fail("truncated color");
    case SceneProperty::Visible: {
      bool b = false;
      if (!readBool(r, d, b, "visible")) return false;
      v.byte = b ? 1 : 0;
      return true;
    }
    case SceneProperty::Frame:
      v.string = r.u32();
      if (r.failed()) return d.fail("truncated frame");
      return d.stringIndex(v.string, false, "frame");
    default:
      return d.fail("property " + std::to_string(static_cast<unsigned>(property)) + " cannot be animated");
  }
}

// Decodes one payload into the record. readNodes has already matched the payload length to
// scenePropertyPayloadSize(id), so several cases skip the test for truncation. A case must consume
// exactly the bytes declared there, as nothing checks for leftovers in the payload.
bool readProperty(ByteReader& r, Decoder& d, SceneNodeRecord& node, uint16_t id) {
  SceneProperty p = static_cast<SceneProperty>(id);
  switch (p) {
    case SceneProperty::Name: node.name = r.u32(); return d.stringIndex(node.name, false, "name");
    case SceneProperty::Tag: node.tag = r.i32(); return true;
    case SceneProperty::Position: return readPosition(r, d, node.position);
    case SceneProperty::Size: return readSize(r, d, node.size, "size");
    case SceneProperty::Anchor: return readXY(r, d, node.anchor, "anchor");
    case SceneProperty::Scale: return readXY(r, d, node.scale, "scale");
    case SceneProperty::Rotation: node.rotation = r.f32(); return d.finite(node.rotation, "rotation");
    case SceneProperty::Opacity: node.opacity = r.u8(); return true;
    case SceneProperty::Color: return readRGB(r, node.color);
    case SceneProperty::Visible: return readBool(r, d, node.visible, "visible");
    case SceneProperty::ZOrder: node.zOrder = r.i32(); return true;
    case SceneProperty::Frame: node.frame = r.u32(); return d.stringIndex(node.frame, false, "frame");
    case SceneProperty::Flip:
      node.flip = r.u8();
      // Values 0 to 3 are the combinations of two flag bits; a higher bit is refused.
      return node.flip <= 3 ? true : d.fail("flip bits unknown");
    case SceneProperty::Blend: {
      uint8_t b = r.u8();
      if (b >= kSceneBlendCount) return d.fail("blend " + std::to_string(b) + " unknown");
      node.blend = static_cast<SceneBlend>(b);
      return true;
    }
    case SceneProperty::Text: node.text = r.u32(); return d.stringIndex(node.text, false, "text");
    case SceneProperty::Font: node.font = r.u32(); return d.stringIndex(node.font, false, "font");
    case SceneProperty::FontSize:
      node.fontSize = r.f32();
      // NaN is caught here with its own message before the range is tested. Zero is outside the
      // range, while 1000 is still inside.
      if (!d.finite(node.fontSize, "font size")) return false;
      return node.fontSize > 0 && node.fontSize <= 1000 ? true : d.fail("font size out of range");
    case SceneProperty::Dimensions: return readSize(r, d, node.dimensions, "dimensions");
    case SceneProperty::HAlign:
      node.hAlign = r.u8();
      return node.hAlign <= 2 ? true : d.fail("horizontal alignment unknown");
    case SceneProperty::VAlign:
      node.vAlign = r.u8();
      return node.vAlign <= 2 ? true : d.fail("vertical alignment unknown");
    case SceneProperty::FontColor: return readRGB(r, node.fontColor);
    case SceneProperty::WrapWidth:
      node.wrapWidth = r.f32();
      if (!d.finite(node.wrapWidth, "wrap width")) return false;
      return node.wrapWidth >= 0 ? true : d.fail("wrap width is negative");
    case SceneProperty::HighlightedFrame:
      node.highlightedFrame = r.u32();
      return d.stringIndex(node.highlightedFrame, false, "highlighted frame");
    case SceneProperty::DisabledFrame:
      node.disabledFrame = r.u32();
      return d.stringIndex(node.disabledFrame, false, "disabled frame");
    case SceneProperty::Enabled: return readBool(r, d, node.enabled, "enabled");
    case SceneProperty::Selector: {
      node.selector.name = r.u32();
      // The file stores target before kind, and both bytes are taken before either is checked.
      // writeNodeProperties uses the same order.
      uint8_t target = r.u8(), kind = r.u8();
      if (!d.stringIndex(node.selector.name, false, "selector")) return false;
      if (kind >= kSceneSelectorKindCount) return d.fail("selector kind unknown");
      node.selector.kind = static_cast<SceneSelectorKind>(kind);
      return readTarget(target, d, node.selector.target);
    }
    case SceneProperty::File: node.file = r.u32(); return d.stringIndex(node.file, false, "nested file");
    case SceneProperty::Member: {
      node.member.name = r.u32();
      uint8_t target = r.u8();
      if (!d.stringIndex(node.member.name, false, "member variable")) return false;
      return readTarget(target, d, node.member.target);
    }
    case SceneProperty::Custom: {
      SceneCustomProperty c;
      c.name = r.u32();
      uint8_t type = r.u8();
      if (!d.stringIndex(c.name, false, "custom property")) return false;
      if (type >= kSceneCustomTypeCount) return d.fail("custom property type unknown");
      c.type = static_cast<SceneCustomType>(type);
      // Each type fills four bytes after the name and the type byte, so a custom property has a
      // fixed size of 4 + 1 + 4 = 9 bytes whatever it holds. A bool takes one byte and three zero
      // pads to get there.
      switch (c.type) {
        case SceneCustomType::Int: c.intValue = r.i32(); break;
        case SceneCustomType::Float:
          c.floatValue = r.f32();
          if (!d.finite(c.floatValue, "custom property")) return false;
          break;
        case SceneCustomType::Bool: {
          uint8_t b = r.u8(), p1 = r.u8(), p2 = r.u8(), p3 = r.u8();
          if (b > 1 || p1 || p2 || p3) return d.fail("custom bool is neither 0 nor 1");
          c.intValue = b;
          break;
        }
        case SceneCustomType::String:
          c.stringValue = r.u32();
          if (!d.stringIndex(c.stringValue, false, "custom property text")) return false;
          break;
      }
      // Custom values of the whole document share one vector. Those of one node are adjacent,
      // since readNodes notes firstCustom before the node's properties and finishes the node
      // before the next, so firstCustom and customCount describe them.
      d.doc.customProperties.push_back(c);
      node.customCount += 1;
      return true;
    }
  }
  return d.fail("property " + std::to_string(id) + " unknown");
}

bool readStrings(ByteReader& r, Decoder& d) {
  uint32_t count = r.u32();
  if (r.failed()) return d.fail("truncated string table");
  if (count > kSceneMaxStrings) return d.fail("too many strings");
  // A string takes at least its two length bytes, so 10 remaining bytes can hold at most 5
  // strings. Checking this before reserve keeps a damaged count from asking for memory the file
  // could not fill. The count checks further down follow the same idea.
  if (count > r.remaining() / 2) return d.fail("string count larger than the file");
  d.doc.strings.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    uint16_t length = r.u16();
    if (r.failed() || length > r.remaining()) return d.fail("truncated string " + std::to_string(i));
    const uint8_t* s = r.here();
    if (!validUtf8(s, length)) return d.fail("string " + std::to_string(i) + " is not UTF-8 text");
    // Copies the text with its explicit length, so the document does not refer to the input bytes.
    // The position in the vector is the index the other chunks use.
    d.doc.strings.emplace_back(reinterpret_cast<const char*>(s), length);
    r.skip(length);
  }
  return true;
}

bool readDocumentInfo(ByteReader& r, Decoder& d) {
  d.doc.designWidth = r.f32();
  d.doc.designHeight = r.f32();
  // Only stored here: how many timelines exist is not known yet, so readTimelines checks the
  // range.
  d.doc.autoPlay = r.i32();
  uint32_t atlasCount = r.u32();
  if (r.failed()) return d.fail("truncated document chunk");
  if (!d.finite(d.doc.designWidth, "design width") || !d.finite(d.doc.designHeight, "design height")) return false;
  if (d.doc.designWidth < 0 || d.doc.designHeight < 0) return d.fail("design size is negative");
  if (atlasCount > r.remaining() / 4) return d.fail("atlas count larger than the chunk");
  for (uint32_t i = 0; i < atlasCount; ++i) {
    uint32_t s = r.u32();
    if (!d.stringIndex(s, false, "atlas")) return false;
    d.doc.atlases.push_back(s);
  }
  return true;
}

// Nodes come in preorder; the stack holds, per open ancestor, its index and
// how many of its children are still to come.
bool readNodes(ByteReader& r, Decoder& d) {
  uint32_t count = r.u32();
  if (r.failed()) return d.fail("truncated node chunk");
  if (count == 0) return d.fail("no root node");
  if (count > kSceneMaxNodes) return d.fail("too many nodes");
  constexpr size_t kNodeHeaderBytes = 12;
  if (count > r.remaining() / kNodeHeaderBytes) return d.fail("node count larger than the chunk");
  SceneDocument& doc = d.doc;
  // Sized once before the loop, so the reference to the current record stays valid while the loop
  // runs. The count was bounded first by the 12 header bytes a node needs.
  doc.nodes.resize(count);

  // A node is pushed when it announces children and popped once they have all been met and a
  // further node follows. An entry that has reached zero stays while the subtree of its last child
  // is read, so the stack is the chain of ancestors of the current node.
  std::vector<std::pair<uint32_t, uint32_t>> open;  // (node, children left)
  std::vector<std::vector<uint32_t>> children(count);
  for (uint32_t i = 0; i < count; ++i) {
    SceneNodeRecord& node = doc.nodes[i];
    if (i > 0) {
      while (!open.empty() && open.back().second == 0) open.pop_back();
      // The tree was complete before this node: the child counts add up to fewer nodes than the
      // chunk claims.
      if (open.empty()) return d.fail("node " + std::to_string(i) + " is outside the tree");
      node.parent = open.back().first;
      open.back().second -= 1;
      children[node.parent].push_back(i);
    }
    uint8_t kind = r.u8();
    uint8_t reserved = r.u8();
    uint16_t propertyCount = r.u16();
    node.className = r.u32();
    uint32_t childCount = r.u32();
    if (r.failed()) return d.fail("truncated node " + std::to_string(i));
    if (kind >= kSceneNodeKindCount) return d.fail("node " + std::to_string(i) + ": kind " + std::to_string(kind) + " unknown");
    if (reserved != 0) return d.fail("node " + std::to_string(i) + ": reserved byte is not zero");
    node.kind = static_cast<SceneNodeKind>(kind);
    if (!d.stringIndex(node.className, true, "class name")) return false;
    // i is below count, so this cannot wrap. With 5 nodes, node 2 can have at most the 2 nodes
    // after it as children.
    if (childCount > count - 1 - i) return d.fail("node " + std::to_string(i) + ": more children than nodes");
    if (propertyCount > r.remaining() / 4) return d.fail("node " + std::to_string(i) + ": property count larger than the chunk");

    node.firstCustom = static_cast<uint32_t>(doc.customProperties.size());
    for (uint16_t k = 0; k < propertyCount; ++k) {
      uint16_t id = r.u16();
      uint16_t size = r.u16();
      if (r.failed() || size > r.remaining()) return d.fail("node " + std::to_string(i) + ": truncated property");
      // Zero means there is no layout for this id. Such a property is stepped over by its stated
      // size, while a known id with another size is an error.
      uint16_t expected = scenePropertyPayloadSize(id);
      if (expected == 0 || id >= kScenePropertyLimit) {
        r.skip(size);  // a later addition to the format
        continue;
      }
      if (size != expected) {
        return d.fail("node " + std::to_string(i) + ": property " + std::to_string(id) + " has " + std::to_string(size) +
                      " bytes, not " + std::to_string(expected));
      }
      SceneProperty p = static_cast<SceneProperty>(id);
      // Custom properties may repeat, one entry for each value; a repeat of any other property is
      // refused. The has flag is set only after the payload was read and stored.
      if (p != SceneProperty::Custom && node.has(p)) {
        return d.fail("node " + std::to_string(i) + ": property " + std::to_string(id) + " given twice");
      }
      // A reader limited to this payload keeps a decoding case from running into the next
      // property. The outer reader moves on first, so its position does not depend on what the
      // case consumes.
      ByteReader payload(r.here(), size);
      r.skip(size);
      if (!readProperty(payload, d, node, id)) {
        return d.fail("node " + std::to_string(i) + ": property " + std::to_string(id) + " is damaged");
      }
      node.set(p);
    }
    if (i == 0 && node.kind == SceneNodeKind::File) return d.fail("the root is a nested file");
    if (node.kind == SceneNodeKind::File && !node.has(SceneProperty::File)) {
      return d.fail("node " + std::to_string(i) + ": nested file node without a file");
    }
    if (childCount > 0) {
      // open.size() is the number of ancestors, so open.size() + 1 is the level of this node with
      // the root at 1. With a limit of 4, a node on level 3 may have children and one on level 4
      // may not.
      if (open.size() + 1 >= kSceneMaxDepth) return d.fail("nodes nested deeper than " + std::to_string(kSceneMaxDepth));
      open.emplace_back(i, childCount);
    }
  }
  // Catches the opposite mismatch. With 3 nodes, a root announcing 2 children and a first child
  // announcing 1, node 2 goes to the first child and the root is still one short.
  for (const auto& entry : open) {
    if (entry.second != 0) return d.fail("node " + std::to_string(entry.first) + ": children missing");
  }
  // Flattens the child lists into one vector. Children of a node need not be neighbours in
  // preorder: if root 0 has children 1 and 3, and 1 has child 2, childIndices becomes 1, 3, 2,
  // with node 0 at offset 0 and node 1 at offset 2.
  for (uint32_t i = 0; i < count; ++i) {
    doc.nodes[i].firstChild = static_cast<uint32_t>(doc.childIndices.size());
    doc.nodes[i].childCount = static_cast<uint32_t>(children[i].size());
    doc.childIndices.insert(doc.childIndices.end(), children[i].begin(), children[i].end());
  }
  return true;
}

// Reads timelines with their tracks, keyframes and callbacks into shared vectors, so a timeline or
// track holds a first index and a count. The node chunk must have been read, as track nodes are
// checked against it.
bool readTimelines(ByteReader& r, Decoder& d) {
  SceneDocument& doc = d.doc;
  uint32_t count = r.u32();
  if (r.failed()) return d.fail("truncated timeline chunk");
  if (count > kSceneMaxTimelines) return d.fail("too many timelines");
  constexpr size_t kTimelineHeaderBytes = 20;
  if (count > r.remaining() / kTimelineHeaderBytes) return d.fail("timeline count larger than the chunk");
  std::set<std::string> names;
  for (uint32_t i = 0; i < count; ++i) {
    SceneTimeline t;
    const std::string where = "timeline " + std::to_string(i);
    t.name = r.u32();
    t.duration = r.f32();
    t.chained = r.i32();
    uint32_t trackCount = r.u32();
    uint32_t callbackCount = r.u32();
    if (r.failed()) return d.fail("truncated " + where);
    if (!d.stringIndex(t.name, false, "timeline name")) return false;
    // Compares the text and not the index, since two table entries may hold the same text.
    // findTimeline relies on names being unique.
    if (!names.insert(doc.strings[t.name]).second) return d.fail(where + ": name \"" + doc.strings[t.name] + "\" repeats");
    if (!d.finite(t.duration, "timeline duration")) return false;
    if (t.duration < 0 || t.duration > kSceneMaxDuration) return d.fail(where + ": duration out of range");
    // Compared with the total count, so a timeline may chain to a later one or to itself.
    if (t.chained != kNoTimeline && (t.chained < 0 || static_cast<uint32_t>(t.chained) >= count)) {
      return d.fail(where + ": chained timeline out of range");
    }
    // The smallest sizes on disk: a track header is 4 + 2 + 2 + 4 bytes, a keyframe has 12 bytes
    // before its value and at least 1 for it (opacity, for example), and a callback is 4 + 4 + 1 +
    // 3.
    constexpr size_t kTrackHeaderBytes = 12, kKeyMinBytes = 13, kCallbackBytes = 12;
    if (trackCount > r.remaining() / kTrackHeaderBytes) return d.fail(where + ": track count larger than the chunk");
    t.firstTrack = static_cast<uint32_t>(doc.tracks.size());
    t.trackCount = trackCount;
    std::set<std::pair<uint32_t, uint16_t>> seen;
    for (uint32_t k = 0; k < trackCount; ++k) {
      SceneTrack track;
      track.node = r.u32();
      uint16_t property = r.u16();
      uint16_t reserved = r.u16();
      uint32_t keyCount = r.u32();
      if (r.failed()) return d.fail("truncated track in " + where);
      if (track.node >= doc.nodes.size()) return d.fail(where + ": track node out of range");
      if (!sceneIsAnimatable(property)) return d.fail(where + ": property " + std::to_string(property) + " cannot be animated");
      if (reserved != 0) return d.fail(where + ": reserved track bytes are not zero");
      // Within one timeline a node property has a single source of values. Another timeline may
      // animate the same property, since the set starts afresh for each.
      if (!seen.insert({track.node, property}).second) return d.fail(where + ": two tracks for one node property");
      if (keyCount == 0) return d.fail(where + ": track without keyframes");
      if (keyCount > r.remaining() / kKeyMinBytes) return d.fail(where + ": keyframe count larger than the chunk");
      track.property = static_cast<SceneProperty>(property);
      track.firstKey = static_cast<uint32_t>(doc.keyframes.size());
      track.keyCount = keyCount;
      // Starting at 0 makes the order check refuse a negative first time as well. Equal times are
      // allowed, so two keyframes may share a moment.
      float previous = 0;
      for (uint32_t n = 0; n < keyCount; ++n) {
        SceneKeyframe key;
        key.time = r.f32();
        uint8_t ease = r.u8();
        uint8_t p1 = r.u8(), p2 = r.u8(), p3 = r.u8();
        key.rate = r.f32();
        if (r.failed()) return d.fail("truncated keyframe in " + where);
        if (!d.finite(key.time, "keyframe time") || !d.finite(key.rate, "keyframe rate")) return false;
        if (key.time < previous || key.time > t.duration) return d.fail(where + ": keyframe times out of order or range");
        if (ease >= kSceneEaseCount) return d.fail(where + ": ease " + std::to_string(ease) + " unknown");
        if (p1 || p2 || p3) return d.fail(where + ": keyframe padding is not zero");
        if (key.rate < 0 || key.rate > 100) return d.fail(where + ": ease rate out of range");
        key.ease = static_cast<SceneEase>(ease);
        if (!readAnimatableValue(r, d, track.property, key.value)) return false;
        previous = key.time;
        doc.keyframes.push_back(key);
      }
      // The track is added after its keyframes, but firstKey was taken before them, so it points
      // at the first. Tracks of a timeline end up adjacent because they are read in one run.
      doc.tracks.push_back(track);
    }
    if (callbackCount > r.remaining() / kCallbackBytes) return d.fail(where + ": callback count larger than the chunk");
    t.firstCallback = static_cast<uint32_t>(doc.callbacks.size());
    t.callbackCount = callbackCount;
    // Callbacks follow the same order rule as keyframes, which lets playback step through them
    // with a single rising index.
    float previous = 0;
    for (uint32_t k = 0; k < callbackCount; ++k) {
      SceneCallback c;
      c.time = r.f32();
      c.name = r.u32();
      uint8_t target = r.u8();
      uint8_t p1 = r.u8(), p2 = r.u8(), p3 = r.u8();
      if (r.failed()) return d.fail("truncated callback in " + where);
      if (!d.finite(c.time, "callback time")) return false;
      if (c.time < previous || c.time > t.duration) return d.fail(where + ": callback times out of order or range");
      if (!d.stringIndex(c.name, false, "callback")) return false;
      if (p1 || p2 || p3) return d.fail(where + ": callback padding is not zero");
      if (!readTarget(target, d, c.target)) return false;
      previous = c.time;
      doc.callbacks.push_back(c);
    }
    doc.timelines.push_back(t);
  }
  // Checked after the loop because the document chunk was read before the timeline count was
  // known.
  if (doc.autoPlay != kNoTimeline && (doc.autoPlay < 0 || static_cast<uint32_t>(doc.autoPlay) >= count)) {
    return d.fail("auto-play timeline out of range");
  }
  return true;
}

// Writing.

void writePosition(ByteWriter& w, const ScenePosition& p) {
  w.u8(static_cast<uint8_t>(p.corner));
  w.u8(static_cast<uint8_t>(p.xUnit));
  w.u8(static_cast<uint8_t>(p.yUnit));
  w.u8(0);
  w.f32(p.x);
  w.f32(p.y);
}

void writeSize(ByteWriter& w, const SceneSize& s) {
  w.u8(static_cast<uint8_t>(s.widthUnit));
  w.u8(static_cast<uint8_t>(s.heightUnit));
  w.u16(0);
  w.f32(s.width);
  w.f32(s.height);
}

void writeRGB(ByteWriter& w, const SceneRGB& c) {
  w.u8(c.r);
  w.u8(c.g);
  w.u8(c.b);
}

// Must write the bytes readAnimatableValue expects. A property outside these cases writes nothing,
// which would leave the keyframe without a value, so tracks have to name animatable properties.
void writeAnimatableValue(ByteWriter& w, SceneProperty property, const SceneValue& v) {
  switch (property) {
    case SceneProperty::Position: writePosition(w, v.position); break;
    case SceneProperty::Scale: w.f32(v.pair.x); w.f32(v.pair.y); break;
    case SceneProperty::Rotation: w.f32(v.number); break;
    case SceneProperty::Opacity: case SceneProperty::Visible: w.u8(v.byte); break;
    case SceneProperty::Color: writeRGB(w, v.rgb); break;
    case SceneProperty::Frame: w.u32(v.string); break;
    default: break;
  }
}

// Writes one property (header and payload) when the node has it.
void writeNodeProperties(ByteWriter& w, const SceneDocument& doc, const SceneNodeRecord& n, uint16_t& count) {
  // The payload size in the header comes from scenePropertyPayloadSize and not from the bytes
  // written, so the cases below must write exactly that many. Selector writes 4 + 1 + 1 = 6 and
  // Member 4 + 1 = 5. A new property needs its size there, a case here and one in readProperty.
  auto begin = [&](SceneProperty p) {
    w.u16(static_cast<uint16_t>(p));
    w.u16(scenePropertyPayloadSize(static_cast<uint16_t>(p)));
    ++count;
  };
  // Goes by ascending id, so the order of properties in the source file is not kept; a reader does
  // not depend on it, except among custom values, which keep theirs.
  for (uint16_t id = 1; id < kScenePropertyLimit; ++id) {
    SceneProperty p = static_cast<SceneProperty>(id);
    if (scenePropertyPayloadSize(id) == 0 || !n.has(p)) continue;
    if (p == SceneProperty::Custom) {
      for (uint32_t k = 0; k < n.customCount; ++k) {
        const SceneCustomProperty& c = doc.customProperties[n.firstCustom + k];
        begin(p);
        w.u32(c.name);
        w.u8(static_cast<uint8_t>(c.type));
        switch (c.type) {
          case SceneCustomType::Int: w.i32(c.intValue); break;
          case SceneCustomType::Float: w.f32(c.floatValue); break;
          case SceneCustomType::Bool: w.u8(c.intValue ? 1 : 0); w.u8(0); w.u8(0); w.u8(0); break;
          case SceneCustomType::String: w.u32(c.stringValue); break;
        }
      }
      continue;
    }
    begin(p);
    switch (p) {
      case SceneProperty::Name: w.u32(n.name); break;
      case SceneProperty::Tag: w.i32(n.tag); break;
      case SceneProperty::Position: writePosition(w, n.position); break;
      case SceneProperty::Size: writeSize(w, n.size); break;
      case SceneProperty::Anchor: w.f32(n.anchor.x); w.f32(n.anchor.y); break;
      case SceneProperty::Scale: w.f32(n.scale.x); w.f32(n.scale.y); break;
      case SceneProperty::Rotation: w.f32(n.rotation); break;
      case SceneProperty::Opacity: w.u8(n.opacity); break;
      case SceneProperty::Color: writeRGB(w, n.color); break;
      case SceneProperty::Visible: w.u8(n.visible ? 1 : 0); break;
      case SceneProperty::ZOrder: w.i32(n.zOrder); break;
      case SceneProperty::Frame: w.u32(n.frame); break;
      case SceneProperty::Flip: w.u8(n.flip); break;
      case SceneProperty::Blend: w.u8(static_cast<uint8_t>(n.blend)); break;
      case SceneProperty::Text: w.u32(n.text); break;
      case SceneProperty::Font: w.u32(n.font); break;
      case SceneProperty::FontSize: w.f32(n.fontSize); break;
      case SceneProperty::Dimensions: writeSize(w, n.dimensions); break;
      case SceneProperty::HAlign: w.u8(n.hAlign); break;
      case SceneProperty::VAlign: w.u8(n.vAlign); break;
      case SceneProperty::FontColor: writeRGB(w, n.fontColor); break;
      case SceneProperty::WrapWidth: w.f32(n.wrapWidth); break;
      case SceneProperty::HighlightedFrame: w.u32(n.highlightedFrame); break;
      case SceneProperty::DisabledFrame: w.u32(n.disabledFrame); break;
      case SceneProperty::Enabled: w.u8(n.enabled ? 1 : 0); break;
      case SceneProperty::Selector:
        w.u32(n.selector.name);
        w.u8(static_cast<uint8_t>(n.selector.target));
        w.u8(static_cast<uint8_t>(n.selector.kind));
        break;
      case SceneProperty::File: w.u32(n.file); break;
      case SceneProperty::Member:
        w.u32(n.member.name);
        w.u8(static_cast<uint8_t>(n.member.target));
        break;
      case SceneProperty::Custom: break;
    }
  }
}

// Writes a node and then its subtree, which gives the preorder that readNodes expects. The
// recursion is as deep as the tree.
void writeNode(ByteWriter& w, const SceneDocument& doc, uint32_t index) {
  const SceneNodeRecord& n = doc.nodes[index];
  w.u8(static_cast<uint8_t>(n.kind));
  w.u8(0);
  // The number of properties is known only after they are written, so two zero bytes hold its
  // place. A count of 300, which is 0x012C, is stored as 2C 01.
  size_t countAt = w.bytes.size();
  w.u16(0);
  w.u32(n.className);
  w.u32(n.childCount);
  uint16_t count = 0;
  writeNodeProperties(w, doc, n, count);
  w.bytes[countAt] = static_cast<uint8_t>(count);
  w.bytes[countAt + 1] = static_cast<uint8_t>(count >> 8);
  for (uint32_t i = 0; i < n.childCount; ++i) writeNode(w, doc, doc.child(n, i));
}

// Hands back the position of the size field for endChunk. The chunks are written one after
// another, so a single variable in the caller is enough.
void beginChunk(ByteWriter& w, uint32_t id, size_t& sizeAt) {
  w.u32(id);
  sizeAt = w.bytes.size();
  w.u32(0);
}

void endChunk(ByteWriter& w, size_t sizeAt) {
  // The stored size covers the content without the id and the size field. With sizeAt at 20 and
  // the end at 40, the content starts at 24 and the size is 40 - 20 - 4 = 16.
  w.patch32(sizeAt, static_cast<uint32_t>(w.bytes.size() - sizeAt - 4));
}

}  // namespace

// An index outside the table gives an empty string and not an error, so optional references can be
// looked up directly. The empty string is static, so the reference stays valid.
const std::string& SceneDocument::string(uint32_t index) const {
  static const std::string kEmpty;
  return index < strings.size() ? strings[index] : kEmpty;
}

// A linear search by exact text; kNoTimeline when no name matches. If a document built elsewhere
// repeats a name, the first timeline wins.
int32_t SceneDocument::findTimeline(const std::string& name) const {
  for (size_t i = 0; i < timelines.size(); ++i) {
    if (string(timelines[i].name) == name) return static_cast<int32_t>(i);
  }
  return kNoTimeline;
}

// Returns a complete, finished document, or null with the reason in error, which is empty after
// success. Damage is never repaired or half accepted. The document copies what it needs, so the
// bytes may be released afterwards.
std::shared_ptr<SceneDocument> readSceneDocument(const uint8_t* bytes, size_t size, std::string& error) {
  error.clear();
  auto doc = std::make_shared<SceneDocument>();
  Decoder d{*doc, error};
  if (!bytes || size < kSceneHeaderSize) {
    d.fail("shorter than a header");
    return nullptr;
  }
  if (size > kSceneMaxFileBytes) {
    d.fail("larger than " + std::to_string(kSceneMaxFileBytes) + " bytes");
    return nullptr;
  }
  ByteReader r(bytes, size);
  char magic[4];
  r.take(magic, 4);
  if (std::memcmp(magic, kSceneMagic, 4) != 0) {
    d.fail("not a scene file (wrong magic)");
    return nullptr;
  }
  uint16_t version = r.u16();
  uint16_t flags = r.u16();
  uint32_t fileSize = r.u32();
  uint32_t chunkCount = r.u32();
  if (version != kSceneVersion) {
    d.fail("version " + std::to_string(version) + ", this reader knows " + std::to_string(kSceneVersion));
    return nullptr;
  }
  if (flags != 0) {
    d.fail("unknown flags");
    return nullptr;
  }
  // An exact match is required, so a file that was cut short or has data appended is reported
  // here, before any chunk is read.
  if (fileSize != size) {
    d.fail("header says " + std::to_string(fileSize) + " bytes, the file has " + std::to_string(size));
    return nullptr;
  }
  // A chunk has at least an 8-byte header, its id and its size.
  if (chunkCount > r.remaining() / 8) {
    d.fail("chunk count larger than the file");
    return nullptr;
  }

  // The order is a dependency: nodes refer to strings, and tracks refer to nodes and strings.
  // nextRequired is the position in this list and also selects the reader below.
  const uint32_t required[] = {kChunkStrings, kChunkDocument, kChunkNodes, kChunkTimelines};
  size_t nextRequired = 0;
  for (uint32_t c = 0; c < chunkCount; ++c) {
    uint32_t id = r.u32();
    uint32_t chunkSize = r.u32();
    if (r.failed() || chunkSize > r.remaining()) {
      d.fail("truncated chunk");
      return nullptr;
    }
    // A reader for this chunk alone: a wrong count inside it cannot reach into the next chunk. The
    // outer reader is moved to the next header at once, whatever the chunk holds.
    ByteReader chunk(r.here(), chunkSize);
    r.skip(chunkSize);
    bool known = false;
    for (size_t k = 0; k < 4; ++k) known = known || required[k] == id;
    // An unknown chunk is skipped wherever it stands, even between the required ones, and does not
    // count towards the order.
    if (!known) continue;
    if (nextRequired >= 4 || required[nextRequired] != id) {
      d.fail("chunks out of order or repeated");
      return nullptr;
    }
    bool ok = false;
    switch (nextRequired) {
      case 0: ok = readStrings(chunk, d); break;
      case 1: ok = readDocumentInfo(chunk, d); break;
      case 2: ok = readNodes(chunk, d); break;
      case 3: ok = readTimelines(chunk, d); break;
    }
    if (!ok) return nullptr;
    // A known chunk must be used up exactly, so fields cannot be appended to its end without the
    // reader knowing them.
    if (chunk.remaining() != 0) {
      d.fail("bytes left over in a chunk");
      return nullptr;
    }
    ++nextRequired;
  }
  if (r.remaining() != 0) {
    d.fail("bytes after the last chunk");
    return nullptr;
  }
  // The loop can end early with the chunks in the right order but fewer than four of them, for
  // example when chunkCount is 3.
  if (nextRequired != 4) {
    d.fail("a chunk is missing");
    return nullptr;
  }
  // Runs last because it needs nodes, tracks and keyframes together.
  if (!finishSceneDocument(*doc, error)) return nullptr;
  return doc;
}

std::vector<uint8_t> writeSceneDocument(const SceneDocument& doc) {
  ByteWriter w;
  for (char c : kSceneMagic) w.u8(static_cast<uint8_t>(c));
  w.u16(kSceneVersion);
  w.u16(0);
  // The total size is filled in at the end. The next word is the number of chunks written below.
  size_t fileSizeAt = w.bytes.size();
  w.u32(0);
  w.u32(4);

  size_t at = 0;
  beginChunk(w, kChunkStrings, at);
  w.u32(static_cast<uint32_t>(doc.strings.size()));
  for (const std::string& s : doc.strings) {
    w.u16(static_cast<uint16_t>(s.size()));
    w.bytes.insert(w.bytes.end(), s.begin(), s.end());
  }
  endChunk(w, at);

  beginChunk(w, kChunkDocument, at);
  w.f32(doc.designWidth);
  w.f32(doc.designHeight);
  w.i32(doc.autoPlay);
  w.u32(static_cast<uint32_t>(doc.atlases.size()));
  for (uint32_t a : doc.atlases) w.u32(a);
  endChunk(w, at);

  beginChunk(w, kChunkNodes, at);
  w.u32(static_cast<uint32_t>(doc.nodes.size()));
  if (!doc.nodes.empty()) writeNode(w, doc, 0);
  endChunk(w, at);

  beginChunk(w, kChunkTimelines, at);
  w.u32(static_cast<uint32_t>(doc.timelines.size()));
  for (const SceneTimeline& t : doc.timelines) {
    w.u32(t.name);
    w.f32(t.duration);
    w.i32(t.chained);
    w.u32(t.trackCount);
    w.u32(t.callbackCount);
    for (uint32_t k = 0; k < t.trackCount; ++k) {
      const SceneTrack& track = doc.tracks[t.firstTrack + k];
      w.u32(track.node);
      w.u16(static_cast<uint16_t>(track.property));
      w.u16(0);
      w.u32(track.keyCount);
      for (uint32_t n = 0; n < track.keyCount; ++n) {
        const SceneKeyframe& key = doc.keyframes[track.firstKey + n];
        w.f32(key.time);
        w.u8(static_cast<uint8_t>(key.ease));
        w.u8(0);
        w.u8(0);
        w.u8(0);
        w.f32(key.rate);
        writeAnimatableValue(w, track.property, key.value);
      }
    }
    for (uint32_t k = 0; k < t.callbackCount; ++k) {
      const SceneCallback& c = doc.callbacks[t.firstCallback + k];
      w.f32(c.time);
      w.u32(c.name);
      w.u8(static_cast<uint8_t>(c.target));
      w.u8(0);
      w.u8(0);
      w.u8(0);
    }
  }
  endChunk(w, at);

  w.patch32(fileSizeAt, static_cast<uint32_t>(w.bytes.size()));
  // bytes is a member of a local object, so a plain return would copy the vector.
  return std::move(w.bytes);
}

namespace {

// The value a node has in its file for an animated property, or false when
// the file leaves it to the node (a nested file's root keeps its own).
bool baseValueOf(const SceneNodeRecord& node, SceneProperty property, SceneValue& out) {
  bool nested = node.kind == SceneNodeKind::File;
  if (nested && !node.has(property)) return false;
  switch (property) {
    case SceneProperty::Position: out.position = node.position; return true;
    case SceneProperty::Scale: out.pair = node.scale; return true;
    case SceneProperty::Rotation: out.number = node.rotation; return true;
    case SceneProperty::Opacity: out.byte = node.opacity; return true;
    case SceneProperty::Color: out.rgb = node.color; return true;
    case SceneProperty::Visible: out.byte = node.visible ? 1 : 0; return true;
    case SceneProperty::Frame:
      if (!node.has(SceneProperty::Frame)) return false;
      out.string = node.frame;
      return true;
    default: return false;
  }
}

}  // namespace

// Gives each animated node a slot and lists each animated node property once, however many
// timelines use it. The range checks also cover documents that did not come from
// readSceneDocument. error is not cleared here, and fail keeps the first message, so pass an empty
// string.
bool finishSceneDocument(SceneDocument& doc, std::string& error) {
  Decoder d{doc, error};
  if (doc.nodes.empty()) return d.fail("no root node");
  // Both lists are rebuilt from nothing, so calling this again after tracks changed does not leave
  // old entries.
  doc.animatedNodes.clear();
  doc.animatedProperties.clear();
  std::vector<uint32_t> slotOfNode(doc.nodes.size(), kNoNode);
  std::set<std::pair<uint32_t, uint16_t>> animated;
  for (const SceneTimeline& t : doc.timelines) {
    // Adding in size_t avoids a wrap at 32 bits where size_t is wider: 0xFFFFFFFF + 2 would become
    // 1 and pass.
    if (static_cast<size_t>(t.firstTrack) + t.trackCount > doc.tracks.size()) return d.fail("track range out of bounds");
    if (static_cast<size_t>(t.firstCallback) + t.callbackCount > doc.callbacks.size()) {
      return d.fail("callback range out of bounds");
    }
    for (uint32_t k = 0; k < t.trackCount; ++k) {
      SceneTrack& track = doc.tracks[t.firstTrack + k];
      if (track.node >= doc.nodes.size()) return d.fail("track node out of range");
      if (static_cast<size_t>(track.firstKey) + track.keyCount > doc.keyframes.size() || track.keyCount == 0) {
        return d.fail("keyframe range out of bounds");
      }
      // Slots are given in the order in which tracks first mention a node. Tracks on nodes 5, 2, 5
      // give animatedNodes 5, 2 and the slots 0, 1, 0.
      if (slotOfNode[track.node] == kNoNode) {
        slotOfNode[track.node] = static_cast<uint32_t>(doc.animatedNodes.size());
        doc.animatedNodes.push_back(track.node);
      }
      track.slot = slotOfNode[track.node];
      animated.insert({track.node, static_cast<uint16_t>(track.property)});
    }
  }
  // The set is ordered by node index and then property id, so this list follows the nodes and not
  // the slots. In the example above, node 2 with slot 1 comes before node 5 with slot 0.
  for (const auto& entry : animated) {
    SceneAnimatedProperty a;
    a.slot = slotOfNode[entry.first];
    a.property = static_cast<SceneProperty>(entry.second);
    a.hasBase = baseValueOf(doc.nodes[entry.first], a.property, a.base);
    doc.animatedProperties.push_back(a);
  }
  // Set only after the slots and base values are complete; the failing paths return before this.
  doc.finished = true;
  return true;
}

// The switch has no default, so a compiler can warn about a kind added without a name. A value
// outside the enum gives "?".
const char* sceneKindName(SceneNodeKind kind) {
  switch (kind) {
    case SceneNodeKind::Node: return "node";
    case SceneNodeKind::Layer: return "layer";
    case SceneNodeKind::ColorLayer: return "color_layer";
    case SceneNodeKind::Sprite: return "sprite";
    case SceneNodeKind::BMFontLabel: return "bmfont_label";
    case SceneNodeKind::TTFLabel: return "ttf_label";
    case SceneNodeKind::Button: return "button";
    case SceneNodeKind::File: return "file";
  }
  return "?";
}

// Some names differ from the enumerators: ZOrder is "z", WrapWidth is "width" and Selector is
// "callback".
const char* scenePropertyName(SceneProperty property) {
  switch (property) {
    case SceneProperty::Name: return "name";
    case SceneProperty::Tag: return "tag";
    case SceneProperty::Position: return "position";
    case SceneProperty::Size: return "size";
    case SceneProperty::Anchor: return "anchor";
    case SceneProperty::Scale: return "scale";
    case SceneProperty::Rotation: return "rotation";
    case SceneProperty::Opacity: return "opacity";
    case SceneProperty::Color: return "color";
    case SceneProperty::Visible: return "visible";
    case SceneProperty::ZOrder: return "z";
    case SceneProperty::Frame: return "frame";
    case SceneProperty::Flip: return "flip";
    case SceneProperty::Blend: return "blend";
    case SceneProperty::Text: return "text";
    case SceneProperty::Font: return "font";
    case SceneProperty::FontSize: return "fontSize";
    case SceneProperty::Dimensions: return "dimensions";
    case SceneProperty::HAlign: return "hAlign";
    case SceneProperty::VAlign: return "vAlign";
    case SceneProperty::FontColor: return "fontColor";
    case SceneProperty::WrapWidth: return "width";
    case SceneProperty::HighlightedFrame: return "highlightedFrame";
    case SceneProperty::DisabledFrame: return "disabledFrame";
    case SceneProperty::Enabled: return "enabled";
    case SceneProperty::Selector: return "callback";
    case SceneProperty::File: return "file";
    case SceneProperty::Member: return "member";
    case SceneProperty::Custom: return "custom";
  }
  return "?";
}

const char* sceneEaseName(SceneEase ease) {
  // Indexed by the value of the enum, so the names must stay in the order of SceneEase. A new ease
  // needs its name at the same position, or the later ones shift.
  static const char* const kNames[kSceneEaseCount] = {
      "linear", "instant", "in", "out", "inout", "sinein", "sineout",
      "sineinout", "backin", "backout", "backinout", "bounceout", "elasticout"};
  unsigned i = static_cast<unsigned>(ease);
  return i < kSceneEaseCount ? kNames[i] : "?";
}

const char* sceneCornerName(SceneCorner corner) {
  static const char* const kNames[kSceneCornerCount] = {"bl", "tl", "tr", "br", "center"};
  // The unsigned cast turns a negative value into a large one, so the single comparison below
  // covers both ends.
  unsigned i = static_cast<unsigned>(corner);
  return i < kSceneCornerCount ? kNames[i] : "?";
}

// Has no "?" case: any value other than Owner is reported as "root".
const char* sceneTargetName(SceneTarget target) {
  return target == SceneTarget::Owner ? "owner" : "root";
}

}  // namespace engine
