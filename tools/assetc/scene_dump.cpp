/*
 * Prints a scene document as text for a person to read: a header line, the atlases, the node tree,
 * then each timeline with its tracks and callbacks. The small helpers turn one stored value into
 * text, and dumpNode and value share them, so a property looks the same on a node and in a
 * keyframe. Nodes are numbered by their place in doc.nodes, and track lines name nodes by that
 * number. Indices and ranges are followed as they stand, so the document must already be
 * consistent.
 */
#include "tools/assetc/scene_dump.h"

#include <ostream>
#include <string>

namespace assetc {

using engine::SceneDocument;
using engine::SceneNodeRecord;
using engine::SceneProperty;

namespace {

std::string quoted(const SceneDocument& doc, uint32_t s) { return "\"" + doc.string(s) + "\""; }

// A percentage is stored as written, not as a fraction: 50 with Percent prints as 50%, 50 in
// points as 50.
std::string coordinate(float v, engine::SceneUnit unit) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, unit == engine::SceneUnit::Percent ? "%g%%" : "%g", v);
  return buffer;
}

std::string number(float v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", v);
  return buffer;
}

std::string colour(const engine::SceneRGB& c) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", c.r, c.g, c.b);
  return buffer;
}

std::string position(const engine::ScenePosition& p) {
  return std::string(engine::sceneCornerName(p.corner)) + "(" + coordinate(p.x, p.xUnit) + ", " +
         coordinate(p.y, p.yUnit) + ")";
}

std::string size(const engine::SceneSize& s) {
  return coordinate(s.width, s.widthUnit) + " x " + coordinate(s.height, s.heightUnit);
}

// Which member of the keyframe value holds data depends on the track's property, so the property
// picks the member; Visible shares the byte that Opacity uses.
std::string value(const SceneDocument& doc, SceneProperty p, const engine::SceneValue& v) {
  switch (p) {
    case SceneProperty::Position: return position(v.position);
    case SceneProperty::Scale: return number(v.pair.x) + "," + number(v.pair.y);
    case SceneProperty::Rotation: return number(v.number);
    case SceneProperty::Opacity: return std::to_string(v.byte);
    case SceneProperty::Color: return colour(v.rgb);
    case SceneProperty::Visible: return v.byte ? "true" : "false";
    case SceneProperty::Frame: return quoted(doc, v.string);
    default: return "?";
  }
}

// Prints the node on one line, then its children two spaces deeper. A property appears only when
// its presence bit is set, so one missing from the line was not set in the document, which is not
// the same as being set to its default.
void dumpNode(const SceneDocument& doc, uint32_t index, int depth, std::ostream& out) {
  const SceneNodeRecord& n = doc.nodes[index];
  out << std::string(depth * 2, ' ') << "node " << index << " " << engine::sceneKindName(n.kind);
  // The class has no presence bit; kNoString marks its absence.
  if (n.className != engine::kNoString) out << " class=" << doc.string(n.className);
  if (n.has(SceneProperty::Tag)) out << " tag=" << n.tag;
  if (n.has(SceneProperty::Name)) out << " name=" << quoted(doc, n.name);
  if (n.has(SceneProperty::Position)) out << " position=" << position(n.position);
  if (n.has(SceneProperty::Size)) out << " size=" << size(n.size);
  if (n.has(SceneProperty::Anchor)) out << " anchor=" << number(n.anchor.x) << "," << number(n.anchor.y);
  if (n.has(SceneProperty::Scale)) out << " scale=" << number(n.scale.x) << "," << number(n.scale.y);
  if (n.has(SceneProperty::Rotation)) out << " rotation=" << number(n.rotation);
  // The cast prints a number; an 8-bit value would go to the stream as a character.
  if (n.has(SceneProperty::Opacity)) out << " opacity=" << int(n.opacity);
  if (n.has(SceneProperty::Color)) out << " color=" << colour(n.color);
  if (n.has(SceneProperty::Visible)) out << " visible=" << (n.visible ? "true" : "false");
  if (n.has(SceneProperty::ZOrder)) out << " z=" << n.zOrder;
  if (n.has(SceneProperty::Frame)) out << " frame=" << quoted(doc, n.frame);
  if (n.has(SceneProperty::HighlightedFrame)) out << " highlightedFrame=" << quoted(doc, n.highlightedFrame);
  if (n.has(SceneProperty::DisabledFrame)) out << " disabledFrame=" << quoted(doc, n.disabledFrame);
  if (n.has(SceneProperty::Flip)) out << " flip=" << int(n.flip);
  if (n.has(SceneProperty::Blend)) out << " blend=" << int(n.blend);
  if (n.has(SceneProperty::Text)) out << " text=" << quoted(doc, n.text);
  if (n.has(SceneProperty::Font)) out << " font=" << quoted(doc, n.font);
  if (n.has(SceneProperty::FontSize)) out << " fontSize=" << number(n.fontSize);
  if (n.has(SceneProperty::Dimensions)) out << " dimensions=" << size(n.dimensions);
  if (n.has(SceneProperty::HAlign)) out << " hAlign=" << int(n.hAlign);
  if (n.has(SceneProperty::VAlign)) out << " vAlign=" << int(n.vAlign);
  if (n.has(SceneProperty::FontColor)) out << " fontColor=" << colour(n.fontColor);
  if (n.has(SceneProperty::WrapWidth)) out << " width=" << number(n.wrapWidth);
  if (n.has(SceneProperty::Enabled)) out << " enabled=" << (n.enabled ? "true" : "false");
  if (n.has(SceneProperty::Selector)) {
    out << " callback=" << quoted(doc, n.selector.name) << "@" << engine::sceneTargetName(n.selector.target)
        << (n.selector.kind == engine::SceneSelectorKind::MenuItem ? "(menu)" : "");
  }
  if (n.has(SceneProperty::File)) out << " file=" << quoted(doc, n.file);
  if (n.has(SceneProperty::Member)) {
    out << " member=" << quoted(doc, n.member.name) << "@" << engine::sceneTargetName(n.member.target);
  }
  // Custom properties of all nodes lie in one array; this node owns customCount entries from
  // firstCustom. A Bool keeps its value in intValue.
  for (uint32_t i = 0; i < n.customCount; ++i) {
    const engine::SceneCustomProperty& c = doc.customProperties[n.firstCustom + i];
    out << " custom:" << doc.string(c.name) << "=";
    switch (c.type) {
      case engine::SceneCustomType::Int: out << c.intValue; break;
      case engine::SceneCustomType::Float: out << number(c.floatValue); break;
      case engine::SceneCustomType::Bool: out << (c.intValue ? "true" : "false"); break;
      case engine::SceneCustomType::String: out << quoted(doc, c.stringValue); break;
    }
  }
  out << "\n";
  for (uint32_t i = 0; i < n.childCount; ++i) dumpNode(doc, doc.child(n, i), depth + 1, out);
}

}  // namespace

void dumpSceneDocument(const SceneDocument& doc, std::ostream& out) {
  out << "scene file: " << doc.nodes.size() << " nodes, " << doc.timelines.size() << " timelines, design "
      << number(doc.designWidth) << " x " << number(doc.designHeight);
  // autoPlay and chained are indices into doc.timelines, so kNoTimeline must be ruled out before
  // they are used.
  if (doc.autoPlay != engine::kNoTimeline) out << ", auto-play " << quoted(doc, doc.timelines[doc.autoPlay].name);
  out << "\n";
  for (uint32_t a : doc.atlases) out << "atlas " << quoted(doc, a) << "\n";
  // Node 0 is the root, where the recursion starts; a document without nodes has no element 0.
  if (!doc.nodes.empty()) dumpNode(doc, 0, 0, out);
  for (size_t i = 0; i < doc.timelines.size(); ++i) {
    const engine::SceneTimeline& t = doc.timelines[i];
    out << "timeline " << i << " " << quoted(doc, t.name) << " " << number(t.duration) << "s";
    if (t.chained != engine::kNoTimeline) out << " next=" << quoted(doc, doc.timelines[t.chained].name);
    out << "\n";
    // Tracks, keyframes and callbacks are stored like the custom properties: one array each, with
    // a first index and a count per owner.
    for (uint32_t k = 0; k < t.trackCount; ++k) {
      const engine::SceneTrack& track = doc.tracks[t.firstTrack + k];
      out << "  node " << track.node << " " << engine::scenePropertyName(track.property) << ":";
      for (uint32_t n = 0; n < track.keyCount; ++n) {
        const engine::SceneKeyframe& key = doc.keyframes[track.firstKey + n];
        // Keys are parted by a bar: opacity 0 at 0 s and 255 at 1 s print as 0s 0 | 1s 255.
        out << (n ? " |" : "") << " " << number(key.time) << "s " << value(doc, track.property, key.value);
        // Linear and a rate of 0 are not printed, so a bare key means Linear with rate 0.
        if (key.ease != engine::SceneEase::Linear) out << " " << engine::sceneEaseName(key.ease);
        if (key.rate != 0) out << "(" << number(key.rate) << ")";
      }
      out << "\n";
    }
    for (uint32_t k = 0; k < t.callbackCount; ++k) {
      const engine::SceneCallback& c = doc.callbacks[t.firstCallback + k];
      out << "  callback " << number(c.time) << "s " << quoted(doc, c.name) << "@" << engine::sceneTargetName(c.target)
          << "\n";
    }
  }
}

}  // namespace assetc
