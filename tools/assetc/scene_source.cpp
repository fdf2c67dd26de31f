/*
 * Compiles hand-written scene JSON into an engine::SceneDocument and gathers errors and warnings
 * on the way. compileSceneSource parses the text, scans it again for places and repeated keys,
 * then lets Compiler walk the parsed tree. Compiler reads timelines before nodes, because node
 * tracks look up timeline names and durations, and keeps children, tracks and callbacks in side
 * tables until they can be laid out as contiguous ranges. Its messages carry only a JSON pointer
 * until the end, when the scan gives them a line and column. The document is complete only when
 * the result holds no errors.
 */
#include "tools/assetc/scene_source.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "tools/assetc/scene_json_scan.h"

namespace assetc {

using engine::SceneCorner;
using engine::SceneDocument;
using engine::SceneEase;
using engine::SceneKeyframe;
using engine::SceneNodeKind;
using engine::SceneNodeRecord;
using engine::ScenePosition;
using engine::SceneProperty;
using engine::SceneSize;
using engine::SceneTarget;
using engine::SceneUnit;
using engine::SceneValue;
using nlohmann::json;

namespace {

const char* const kSceneSuffix = ".scene.json";

// A node's track of one timeline, collected while walking the tree.
struct PendingTrack {
  // Index into doc_.timelines; finishTracks sorts and groups the tracks by it.
  uint32_t timeline;
  uint32_t node;
  SceneProperty property;
  // In time order, which keyframes() checks. finishTracks copies them into doc_.keyframes, and
  // only then is the index of the first key known.
  std::vector<SceneKeyframe> keys;
};

// One row per value of "kind". Rows may share a SceneNodeKind: button and menu_item are both
// Button, and only menuItem tells them apart when the callback's selector kind is chosen.
struct KindInfo {
  const char* name;
  SceneNodeKind kind;
  bool menuItem;
  std::vector<std::string> keys;  // beyond the keys every node has
};

// A row makes a kind and its keys known to checkKeys, but kindProperties does the reading: a key
// listed here and not read there would be accepted and ignored.
const std::vector<KindInfo>& kinds() {
  static const std::vector<std::string> kButtonKeys = {"frame", "highlightedFrame", "disabledFrame", "title", "font",
                                                       "fontSize", "fontColor", "enabled", "callback"};
  static const std::vector<KindInfo> table = {
      {"node", SceneNodeKind::Node, false, {}},
      {"layer", SceneNodeKind::Layer, false, {}},
      {"color_layer", SceneNodeKind::ColorLayer, false, {"blend"}},
      {"sprite", SceneNodeKind::Sprite, false, {"frame", "flipX", "flipY", "blend"}},
      {"bmfont_label", SceneNodeKind::BMFontLabel, false, {"text", "font", "width", "hAlign"}},
      {"ttf_label", SceneNodeKind::TTFLabel, false,
       {"text", "font", "fontSize", "dimensions", "hAlign", "vAlign", "fontColor"}},
      {"button", SceneNodeKind::Button, false, kButtonKeys},
      {"menu_item", SceneNodeKind::Button, true, kButtonKeys},
      {"file", SceneNodeKind::File, false, {"file"}},
  };
  return table;
}

// The key "comment" is allowed and never read, so a note can stand on a node without reaching the
// document.
const std::vector<std::string>& commonNodeKeys() {
  static const std::vector<std::string> keys = {"kind", "class", "tag", "name", "position", "size", "anchor",
                                                "scale", "rotation", "opacity", "color", "visible", "z", "member",
                                                "custom", "timelines", "children", "comment"};
  return keys;
}

std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }

std::string joinNames(const std::vector<std::string>& names) {
  std::string out;
  for (size_t i = 0; i < names.size(); ++i) out += (i ? ", " : "") + names[i];
  return out;
}

// Compiles one source; the tables start empty and are not reset, so each source needs its own
// instance. The readers that return bool report a fault themselves and give false, so a caller
// adds no second message and sets a property's presence bit only on true.
class Compiler {
 public:
  // fileExists and result are held by reference and must outlive the compiler. doc_ is another
  // name for result.document, which is filled in place.
  Compiler(const std::string& selfName, const std::function<bool(const std::string&)>& fileExists,
           SceneSourceResult& result)
      : selfName_(selfName), fileExists_(fileExists), result_(result), doc_(result.document) {}

  // The order of the steps matters: timelines, then autoPlay, which looks up their names, then the
  // nodes, whose tracks need both names and durations, and last the tables that can be laid out
  // only when the walk is over.
  void compile(const json& root) {
    if (!root.is_object()) {
      error("", "a scene source is a JSON object");
      return;
    }
    checkKeys(root, "", {"designSize", "atlases", "autoPlay", "timelines", "root", "comment", "format"});
    // The JSON is const, and nlohmann's const operator[] requires the key to exist, so a lookup by
    // key must follow a contains() test.
    if (root.contains("format")) {
      const json& f = root["format"];
      if (!f.is_number_integer() || f.get<int64_t>() != 1) error("/format", "only format 1 exists");
    }
    if (root.contains("designSize")) {
      float w = 0, h = 0;
      if (pair(root["designSize"], "/designSize", w, h)) {
        if (w <= 0 || h <= 0) error("/designSize", "the design size must be positive");
        doc_.designWidth = w;
        doc_.designHeight = h;
      }
    }
    if (root.contains("atlases")) atlases(root["atlases"]);
    if (root.contains("timelines")) timelines(root["timelines"]);
    // timelines() may already have set doc_.autoPlay from a timeline's own flag. Naming that same
    // timeline here is accepted; naming another is an error.
    if (root.contains("autoPlay")) {
      const json& a = root["autoPlay"];
      std::string name;
      if (text(a, "/autoPlay", name)) {
        auto it = timelineIndex_.find(name);
        if (it == timelineIndex_.end()) {
          error("/autoPlay", "no timeline named " + inQuotes(name));
        } else if (doc_.autoPlay != engine::kNoTimeline && doc_.autoPlay != static_cast<int32_t>(it->second)) {
          error("/autoPlay", "another timeline is marked \"autoPlay\": true");
        } else {
          doc_.autoPlay = static_cast<int32_t>(it->second);
        }
      }
    }
    if (!root.contains("root")) {
      error("", "the scene has no \"root\" node");
      return;
    }
    // The root has no parent, becomes node 0 and counts as depth 1.
    node(root["root"], "/root", engine::kNoNode, 1);
    // One error, including a repeated key found before compile() ran, leaves the tracks and child
    // ranges unbuilt.
    if (result_.ok()) finishTracks();
    if (result_.ok()) {
      // Flattens children_ into one array. Children of a node need not have adjacent indices,
      // since the walk finishes one child's subtree before the next. If node 0 has children 1 and
      // 3, and node 1 has child 2, childIndices becomes 1, 3, 2: node 0 gets firstChild 0 and
      // count 2, node 1 gets 2 and 1, nodes 2 and 3 get 3 and 0.
      doc_.childIndices.clear();
      for (size_t i = 0; i < doc_.nodes.size(); ++i) {
        doc_.nodes[i].firstChild = static_cast<uint32_t>(doc_.childIndices.size());
        doc_.nodes[i].childCount = static_cast<uint32_t>(children_[i].size());
        doc_.childIndices.insert(doc_.childIndices.end(), children_[i].begin(), children_[i].end());
      }
      // Checked once, after the walk has interned its texts; intern() does not limit the count.
      if (doc_.strings.size() > engine::kSceneMaxStrings) error("", "more than 65535 different texts");
    }
  }

 private:
  void error(const std::string& pointer, const std::string& what) { result_.errors.push_back({pointer, what, 0, 0}); }
  void warning(const std::string& pointer, const std::string& what) {
    result_.warnings.push_back({pointer, what, 0, 0});
  }

  // Gives equal texts the same index, so the document stores each text once. The length is counted
  // in bytes, and 65535 still fits. The 0 returned after an error is no special index: the
  // recorded error is what keeps the document from being used.
  uint32_t intern(const std::string& s, const std::string& pointer) {
    if (s.size() > 65535) {
      error(pointer, "text longer than 65535 bytes");
      return 0;
    }
    if (s.find('\0') != std::string::npos) {
      error(pointer, "text with a NUL character");
      return 0;
    }
    auto it = stringIndex_.find(s);
    if (it != stringIndex_.end()) return it->second;
    uint32_t index = static_cast<uint32_t>(doc_.strings.size());
    doc_.strings.push_back(s);
    stringIndex_[s] = index;
    return index;
  }

  // Only reports. The caller goes on with the keys it knows, so one run can show further faults in
  // the same object.
  void checkKeys(const json& object, const std::string& pointer, const std::vector<std::string>& allowed) {
    for (auto it = object.begin(); it != object.end(); ++it) {
      if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end()) {
        error(pointer + "/" + jsonPointerToken(it.key()),
              "unknown key " + inQuotes(it.key()) + " (known here: " + joinNames(allowed) + ")");
      }
    }
  }

  // Scalars.

  bool number(const json& j, const std::string& pointer, float& out) {
    if (!j.is_number()) {
      error(pointer, "expected a number");
      return false;
    }
    // The range is checked as a double, before narrowing to float. On failure out keeps its value,
    // so a record keeps its default.
    double v = j.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > 1e9) {
      error(pointer, "number out of range");
      return false;
    }
    out = static_cast<float>(v);
    return true;
  }

  bool integer(const json& j, const std::string& pointer, int32_t& out) {
    // The parser holds 3.0 as a floating-point number, so it is refused here while 3 passes. The
    // value is then compared in 64 bits before it is narrowed.
    if (!j.is_number_integer()) {
      error(pointer, "expected a whole number");
      return false;
    }
    int64_t v = j.get<int64_t>();
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
      error(pointer, "whole number out of range");
      return false;
    }
    out = static_cast<int32_t>(v);
    return true;
  }

  bool boolean(const json& j, const std::string& pointer, bool& out) {
    if (!j.is_boolean()) {
      error(pointer, "expected true or false");
      return false;
    }
    out = j.get<bool>();
    return true;
  }

  bool text(const json& j, const std::string& pointer, std::string& out) {
    if (!j.is_string()) {
      error(pointer, "expected a text");
      return false;
    }
    out = j.get<std::string>();
    return true;
  }

  bool nonEmptyText(const json& j, const std::string& pointer, std::string& out) {
    if (!text(j, pointer, out)) return false;
    if (out.empty()) {
      error(pointer, "the text is empty");
      return false;
    }
    return true;
  }

  bool pair(const json& j, const std::string& pointer, float& a, float& b) {
    if (!j.is_array() || j.size() != 2) {
      error(pointer, "expected [a, b]");
      return false;
    }
    // Both are checked, so both faults are told.
    const bool first = number(j[0], pointer + "/0", a);
    const bool second = number(j[1], pointer + "/1", b);
    return first && second;
  }

  // 12, "12pt" or "50%".
  bool coordinate(const json& j, const std::string& pointer, float& value, SceneUnit& unit) {
    // A bare JSON number is in points. A text must carry its unit: "12" without one falls through
    // to the error below.
    unit = SceneUnit::Points;
    if (j.is_number()) return number(j, pointer, value);
    if (!j.is_string()) {
      error(pointer, "expected a number, \"<n>pt\" or \"<n>%\"");
      return false;
    }
    std::string s = j.get<std::string>();
    std::string digits = s;
    // The length tests leave at least one character before the unit, so "%" or "pt" alone is an
    // error. "50%" gives the value 50 with Percent; it is not divided by 100.
    if (s.size() > 1 && s.back() == '%') {
      unit = SceneUnit::Percent;
      digits = s.substr(0, s.size() - 1);
    } else if (s.size() > 2 && s.compare(s.size() - 2, 2, "pt") == 0) {
      digits = s.substr(0, s.size() - 2);
    } else {
      error(pointer, inQuotes(s) + " is not a number, \"<n>pt\" or \"<n>%\"");
      return false;
    }
    // stod throws when there is no number or it does not fit, and stops quietly at the first
    // character it cannot use. Comparing used with the length catches the second case: "12x%"
    // leaves "12x", of which 2 of 3 characters are used.
    size_t used = 0;
    double v = 0;
    try {
      v = std::stod(digits, &used);
    } catch (...) {
      used = 0;
    }
    if (used == 0 || used != digits.size() || !std::isfinite(v) || std::fabs(v) > 1e9) {
      error(pointer, inQuotes(s) + " is not a number, \"<n>pt\" or \"<n>%\"");
      return false;
    }
    value = static_cast<float>(v);
    return true;
  }

  bool corner(const json& j, const std::string& pointer, SceneCorner& out) {
    static const std::map<std::string, SceneCorner> kCorners = {
        {"bl", SceneCorner::BottomLeft}, {"tl", SceneCorner::TopLeft}, {"tr", SceneCorner::TopRight},
        {"br", SceneCorner::BottomRight}, {"center", SceneCorner::Center}};
    std::string s;
    if (!text(j, pointer, s)) return false;
    auto it = kCorners.find(s);
    if (it == kCorners.end()) {
      error(pointer, "corner " + inQuotes(s) + " is not one of bl, tl, tr, br, center");
      return false;
    }
    out = it->second;
    return true;
  }

  bool position(const json& j, const std::string& pointer, ScenePosition& out) {
    // The [x, y] form does not touch out.corner, so the corner the caller put there stays;
    // keyValue relies on this. Both coordinates are read before the results are joined, so two
    // faults give two messages.
    if (j.is_array()) {
      if (j.size() != 2) {
        error(pointer, "expected [x, y] or {\"x\", \"y\", \"corner\"}");
        return false;
      }
      const bool x = coordinate(j[0], pointer + "/0", out.x, out.xUnit);
      const bool y = coordinate(j[1], pointer + "/1", out.y, out.yUnit);
      return x && y;
    }
    if (!j.is_object()) {
      error(pointer, "expected [x, y] or {\"x\", \"y\", \"corner\"}");
      return false;
    }
    checkKeys(j, pointer, {"x", "y", "corner"});
    bool ok = true;
    // An absent key leaves that part of out as it was. &= does not short-circuit, so each key
    // present is checked.
    if (j.contains("x")) ok &= coordinate(j["x"], pointer + "/x", out.x, out.xUnit);
    if (j.contains("y")) ok &= coordinate(j["y"], pointer + "/y", out.y, out.yUnit);
    if (j.contains("corner")) ok &= corner(j["corner"], pointer + "/corner", out.corner);
    return ok;
  }

  bool size(const json& j, const std::string& pointer, SceneSize& out) {
    if (j.is_array()) {
      if (j.size() != 2) {
        error(pointer, "expected [width, height]");
        return false;
      }
      const bool width = coordinate(j[0], pointer + "/0", out.width, out.widthUnit);
      const bool height = coordinate(j[1], pointer + "/1", out.height, out.heightUnit);
      const bool ok = width && height;
      // Tested only when both parts were read; zero is allowed.
      if (ok && (out.width < 0 || out.height < 0)) {
        error(pointer, "a size cannot be negative");
        return false;
      }
      return ok;
    }
    if (!j.is_object()) {
      error(pointer, "expected [width, height] or {\"width\", \"height\"}");
      return false;
    }
    checkKeys(j, pointer, {"width", "height"});
    bool ok = true;
    if (j.contains("width")) ok &= coordinate(j["width"], pointer + "/width", out.width, out.widthUnit);
    if (j.contains("height")) ok &= coordinate(j["height"], pointer + "/height", out.height, out.heightUnit);
    if (ok && (out.width < 0 || out.height < 0)) {
      error(pointer, "a size cannot be negative");
      return false;
    }
    return ok;
  }

  bool scale(const json& j, const std::string& pointer, engine::SceneXY& out) {
    // One number scales both axes: 2 becomes 2, 2.
    if (j.is_number()) {
      if (!number(j, pointer, out.x)) return false;
      out.y = out.x;
      return true;
    }
    return pair(j, pointer, out.x, out.y);
  }

  bool colour(const json& j, const std::string& pointer, engine::SceneRGB& out) {
    std::string s;
    if (!text(j, pointer, s)) return false;
    auto hex = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    // Length and # come first, which keeps s[i] in range; the loop ends at the first character
    // that is no hex digit. "#ff8000" gives the digits 15, 15, 8, 0, 0, 0 and so 15 * 16 + 15 =
    // 255, 8 * 16 + 0 = 128, and 0.
    bool ok = s.size() == 7 && s[0] == '#';
    int v[6] = {0};
    for (size_t i = 1; ok && i < 7; ++i) {
      v[i - 1] = hex(s[i]);
      ok = v[i - 1] >= 0;
    }
    if (!ok) {
      error(pointer, inQuotes(s) + " is not a colour \"#rrggbb\"");
      return false;
    }
    out.r = static_cast<uint8_t>(v[0] * 16 + v[1]);
    out.g = static_cast<uint8_t>(v[2] * 16 + v[3]);
    out.b = static_cast<uint8_t>(v[4] * 16 + v[5]);
    return true;
  }

  bool opacity(const json& j, const std::string& pointer, uint8_t& out) {
    // Read as 32 bits first, so 256 is refused and does not wrap to 0 in the byte.
    int32_t v = 0;
    if (!integer(j, pointer, v)) return false;
    if (v < 0 || v > 255) {
      error(pointer, "opacity is 0 to 255");
      return false;
    }
    out = static_cast<uint8_t>(v);
    return true;
  }

  // Turns a name into its position in names, and that position is what the document stores:
  // "right" in left, center, right gives 2. The order of each list passed in is therefore part of
  // the file format and must agree with the engine's codes; the blend modes go through here too.
  bool alignment(const json& j, const std::string& pointer, const std::vector<std::string>& names, uint8_t& out) {
    std::string s;
    if (!text(j, pointer, s)) return false;
    auto it = std::find(names.begin(), names.end(), s);
    if (it == names.end()) {
      error(pointer, inQuotes(s) + " is not one of " + joinNames(names));
      return false;
    }
    out = static_cast<uint8_t>(it - names.begin());
    return true;
  }

  bool target(const json& j, const std::string& pointer, SceneTarget& out) {
    std::string s;
    if (!text(j, pointer, s)) return false;
    if (s == "root") out = SceneTarget::Root;
    else if (s == "owner") out = SceneTarget::Owner;
    else {
      error(pointer, "target " + inQuotes(s) + " is not \"root\" or \"owner\"");
      return false;
    }
    return true;
  }

  // "name" or {"name", "target"}.
  bool namedTarget(const json& j, const std::string& pointer, uint32_t& name, SceneTarget& where) {
    std::string s;
    where = SceneTarget::Root;
    // The short form has no place for a target, so it keeps the Root set above.
    if (j.is_string()) {
      if (!nonEmptyText(j, pointer, s)) return false;
      name = intern(s, pointer);
      return true;
    }
    if (!j.is_object()) {
      error(pointer, "expected \"name\" or {\"name\", \"target\"}");
      return false;
    }
    checkKeys(j, pointer, {"name", "target"});
    if (!j.contains("name")) {
      error(pointer, "no \"name\"");
      return false;
    }
    if (!nonEmptyText(j["name"], pointer + "/name", s)) return false;
    name = intern(s, pointer + "/name");
    return !j.contains("target") || target(j["target"], pointer + "/target", where);
  }

  // Files a scene names are packaged assets: relative, without "..".
  bool packagedName(const std::string& pointer, const std::string& s) {
    bool ok = !s.empty() && s[0] != '/' && s.find('\\') == std::string::npos;
    size_t start = 0;
    // Looks at each part between slashes and refuses one that is exactly "..": in "a/../b" the
    // second part runs from 2 to 4 and fails, while "a..b" is a single part of four characters and
    // passes. After the last part, start is past the size and the loop ends.
    while (ok && start <= s.size()) {
      size_t end = s.find('/', start);
      if (end == std::string::npos) end = s.size();
      ok = !(end - start == 2 && s.compare(start, 2, "..") == 0);
      start = end + 1;
    }
    if (!ok) error(pointer, inQuotes(s) + " is not a packaged asset name (relative, without \"..\")");
    return ok;
  }

  // The document.

  void atlases(const json& j) {
    if (!j.is_array()) {
      error("/atlases", "expected a list of \".plist\" files");
      return;
    }
    for (size_t i = 0; i < j.size(); ++i) {
      const std::string p = "/atlases/" + std::to_string(i);
      std::string s;
      if (!nonEmptyText(j[i], p, s) || !packagedName(p, s)) continue;
      if (s.size() < 6 || s.compare(s.size() - 6, 6, ".plist") != 0) error(p, inQuotes(s) + " is not a \".plist\" atlas");
      doc_.atlases.push_back(intern(s, p));
    }
  }

  void timelines(const json& j) {
    if (!j.is_array()) {
      error("/timelines", "expected a list of timelines");
      return;
    }
    if (j.size() > engine::kSceneMaxTimelines) {
      error("/timelines", "more than " + std::to_string(engine::kSceneMaxTimelines) + " timelines");
      return;
    }
    // A "next" may name a timeline further down the list, so the names are kept here and looked up
    // after the loop.
    std::vector<std::pair<size_t, std::string>> nexts;
    for (size_t i = 0; i < j.size(); ++i) {
      const std::string p = "/timelines/" + std::to_string(i);
      const json& t = j[i];
      engine::SceneTimeline timeline;
      // Added even when the entry proves faulty, so that doc_.timelines[i], timelinePointers_[i]
      // and the source entry i stay the same timeline.
      doc_.timelines.push_back(timeline);
      timelinePointers_.push_back(p);
      if (!t.is_object()) {
        error(p, "a timeline is {\"name\", \"duration\", ...}");
        continue;
      }
      checkKeys(t, p, {"name", "duration", "next", "autoPlay", "callbacks", "comment"});
      std::string name;
      if (!t.contains("name")) {
        error(p, "the timeline has no \"name\"");
      } else if (nonEmptyText(t["name"], p + "/name", name)) {
        // emplace does not replace, so after a repeated name the first timeline keeps it.
        if (!timelineIndex_.emplace(name, static_cast<uint32_t>(i)).second) {
          error(p + "/name", "a timeline named " + inQuotes(name) + " exists already");
        }
        doc_.timelines[i].name = intern(name, p + "/name");
      }
      float duration = 0;
      if (!t.contains("duration")) {
        error(p, "the timeline has no \"duration\"");
      } else if (number(t["duration"], p + "/duration", duration)) {
        if (duration < 0 || duration > engine::kSceneMaxDuration) error(p + "/duration", "duration is 0 to 3600 seconds");
        doc_.timelines[i].duration = duration;
      }
      if (t.contains("next")) {
        std::string next;
        if (nonEmptyText(t["next"], p + "/next", next)) nexts.emplace_back(i, next);
      }
      if (t.contains("autoPlay")) {
        bool on = false;
        if (boolean(t["autoPlay"], p + "/autoPlay", on) && on) {
          if (doc_.autoPlay != engine::kNoTimeline) error(p + "/autoPlay", "only one timeline can play on its own");
          doc_.autoPlay = static_cast<int32_t>(i);
        }
      }
      // Comes after the duration, which bounds the callback times.
      if (t.contains("callbacks")) callbacks(t["callbacks"], p + "/callbacks", static_cast<uint32_t>(i), duration);
    }
    for (const auto& n : nexts) {
      auto it = timelineIndex_.find(n.second);
      if (it == timelineIndex_.end()) {
        error(timelinePointers_[n.first] + "/next", "no timeline named " + inQuotes(n.second));
      } else {
        doc_.timelines[n.first].chained = static_cast<int32_t>(it->second);
      }
    }
    // Callbacks are stored per timeline, in time order.
    std::vector<engine::SceneCallback> all;
    // Lays the callbacks out as one array with a range per timeline: two on the first and one on
    // the second give ranges starting at 0 and 2, with counts 2 and 1. operator[] makes an empty
    // list for a timeline without callbacks, which gets count 0. The stable sort keeps callbacks
    // at the same time in source order.
    for (size_t i = 0; i < doc_.timelines.size(); ++i) {
      std::vector<engine::SceneCallback>& mine = pendingCallbacks_[static_cast<uint32_t>(i)];
      std::stable_sort(mine.begin(), mine.end(),
                       [](const engine::SceneCallback& a, const engine::SceneCallback& b) { return a.time < b.time; });
      doc_.timelines[i].firstCallback = static_cast<uint32_t>(all.size());
      doc_.timelines[i].callbackCount = static_cast<uint32_t>(mine.size());
      all.insert(all.end(), mine.begin(), mine.end());
    }
    doc_.callbacks = std::move(all);
  }

  void callbacks(const json& j, const std::string& pointer, uint32_t timeline, float duration) {
    if (!j.is_array()) {
      error(pointer, "expected a list of {\"t\", \"name\", \"target\"}");
      return;
    }
    for (size_t i = 0; i < j.size(); ++i) {
      const std::string p = pointer + "/" + std::to_string(i);
      const json& c = j[i];
      if (!c.is_object()) {
        error(p, "a callback is {\"t\", \"name\", \"target\"}");
        continue;
      }
      checkKeys(c, p, {"t", "name", "target", "comment"});
      engine::SceneCallback callback;
      if (!c.contains("t") || !c.contains("name")) {
        error(p, "a callback needs \"t\" and \"name\"");
        continue;
      }
      std::string name;
      // The time is read before the name test, not inside it, so a bad name does not hide a bad
      // time.
      const bool timeOk = number(c["t"], p + "/t", callback.time);
      bool ok = nonEmptyText(c["name"], p + "/name", name) && timeOk;
      if (c.contains("target")) ok &= target(c["target"], p + "/target", callback.target);
      if (!ok) continue;
      // Both ends belong to the timeline: a callback at exactly its duration is kept.
      if (callback.time < 0 || callback.time > duration) {
        error(p + "/t", "the time is outside the timeline (0 to " + formatNumber(duration) + " s)");
        continue;
      }
      callback.name = intern(name, p + "/name");
      pendingCallbacks_[timeline].push_back(callback);
    }
  }

  static std::string formatNumber(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
  }

  // Nodes.

  void node(const json& j, const std::string& pointer, uint32_t parent, uint32_t depth) {
    if (!j.is_object()) {
      error(pointer, "a node is a JSON object");
      return;
    }
    // The root has depth 1, so the deepest level accepted is kSceneMaxDepth - 1. A refused node is
    // dropped with its whole subtree.
    if (depth >= engine::kSceneMaxDepth) {
      error(pointer, "nodes nested deeper than " + std::to_string(engine::kSceneMaxDepth - 1));
      return;
    }
    if (doc_.nodes.size() >= engine::kSceneMaxNodes) {
      if (doc_.nodes.size() == engine::kSceneMaxNodes) error(pointer, "more than 20000 nodes");
      return;
    }
    // A node without "kind" is a plain node. An unreadable or unknown kind ends the work on this
    // node and its children, since the allowed keys depend on it.
    std::string kindName = "node";
    if (j.contains("kind") && !text(j["kind"], pointer + "/kind", kindName)) return;
    const KindInfo* info = nullptr;
    for (const KindInfo& k : kinds()) {
      if (kindName == k.name) info = &k;
    }
    if (!info) {
      std::vector<std::string> names;
      for (const KindInfo& k : kinds()) names.push_back(k.name);
      error(pointer + "/kind", "kind " + inQuotes(kindName) + " is not one of " + joinNames(names));
      return;
    }
    std::vector<std::string> allowed = commonNodeKeys();
    allowed.insert(allowed.end(), info->keys.begin(), info->keys.end());
    checkKeys(j, pointer, allowed);

    // The index is taken before the children are walked, so a parent has a lower index than its
    // descendants. nodes and children_ grow together because both are looked up by this index.
    const uint32_t index = static_cast<uint32_t>(doc_.nodes.size());
    doc_.nodes.emplace_back();
    children_.emplace_back();
    if (parent != engine::kNoNode) children_[parent].push_back(index);
    // The record is filled as a local and stored by index further down. A reference into
    // doc_.nodes would not survive the growth of the vector during the recursion.
    SceneNodeRecord r;
    r.kind = info->kind;
    r.parent = parent;
    if (parent == engine::kNoNode && r.kind == SceneNodeKind::File) error(pointer + "/kind", "the root cannot be a nested file");

    std::string s;
    if (j.contains("class")) {
      if (r.kind == SceneNodeKind::File) {
        error(pointer + "/class", "a nested file's root has the class its own file gives");
      } else if (nonEmptyText(j["class"], pointer + "/class", s)) {
        r.className = intern(s, pointer + "/class");
      }
    }
    commonProperties(j, pointer, r);
    kindProperties(j, pointer, *info, r);
    // A layer without a size, or with one that failed to read, gets 100% x 100%, marked as present
    // so that it is stored like a written size.
    if ((r.kind == SceneNodeKind::Layer || r.kind == SceneNodeKind::ColorLayer) && !r.has(SceneProperty::Size)) {
      r.size.widthUnit = r.size.heightUnit = SceneUnit::Percent;
      r.size.width = r.size.height = 100;
      r.set(SceneProperty::Size);
    }
    // Must come before the timelines: nodeTimelines reads the node's kind and keyValue its
    // position's corner from doc_.nodes, not from r.
    doc_.nodes[index] = r;
    if (j.contains("timelines")) nodeTimelines(j["timelines"], pointer + "/timelines", index);

    if (j.contains("children")) {
      const json& c = j["children"];
      if (!c.is_array()) {
        error(pointer + "/children", "expected a list of nodes");
      } else {
        for (size_t i = 0; i < c.size(); ++i) node(c[i], pointer + "/children/" + std::to_string(i), index, depth + 1);
      }
    }
  }

  // Reads the keys every kind accepts. The presence bit is set only when the reader succeeds, so a
  // set bit means a value taken from the source, and an absent key leaves the record's default
  // with its bit clear.
  void commonProperties(const json& j, const std::string& p, SceneNodeRecord& r) {
    std::string s;
    if (j.contains("tag") && integer(j["tag"], p + "/tag", r.tag)) r.set(SceneProperty::Tag);
    if (j.contains("name") && text(j["name"], p + "/name", s)) {
      r.name = intern(s, p + "/name");
      r.set(SceneProperty::Name);
    }
    if (j.contains("position") && position(j["position"], p + "/position", r.position)) r.set(SceneProperty::Position);
    if (j.contains("size") && size(j["size"], p + "/size", r.size)) r.set(SceneProperty::Size);
    if (j.contains("anchor") && pair(j["anchor"], p + "/anchor", r.anchor.x, r.anchor.y)) r.set(SceneProperty::Anchor);
    if (j.contains("scale") && scale(j["scale"], p + "/scale", r.scale)) r.set(SceneProperty::Scale);
    if (j.contains("rotation") && number(j["rotation"], p + "/rotation", r.rotation)) r.set(SceneProperty::Rotation);
    if (j.contains("opacity") && opacity(j["opacity"], p + "/opacity", r.opacity)) r.set(SceneProperty::Opacity);
    if (j.contains("color") && colour(j["color"], p + "/color", r.color)) r.set(SceneProperty::Color);
    if (j.contains("visible") && boolean(j["visible"], p + "/visible", r.visible)) r.set(SceneProperty::Visible);
    if (j.contains("z") && integer(j["z"], p + "/z", r.zOrder)) r.set(SceneProperty::ZOrder);
    if (j.contains("member") && namedTarget(j["member"], p + "/member", r.member.name, r.member.target)) {
      r.set(SceneProperty::Member);
    }
    if (j.contains("custom")) customProperties(j["custom"], p + "/custom", r);
  }

  void customProperties(const json& j, const std::string& pointer, SceneNodeRecord& r) {
    if (!j.is_object()) {
      error(pointer, "expected {\"key\": value}");
      return;
    }
    // The node's custom properties form one range from here. That holds because this loop adds
    // them all before a child node is visited.
    r.firstCustom = static_cast<uint32_t>(doc_.customProperties.size());
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string p = pointer + "/" + jsonPointerToken(it.key());
      engine::SceneCustomProperty c;
      c.name = intern(it.key(), p);
      const json& v = it.value();
      // The whole-number test must precede is_number(), which is true for whole numbers as well: 3
      // becomes an Int and 3.0 a Float.
      if (v.is_boolean()) {
        c.type = engine::SceneCustomType::Bool;
        c.intValue = v.get<bool>() ? 1 : 0;
      } else if (v.is_number_integer()) {
        c.type = engine::SceneCustomType::Int;
        if (!integer(v, p, c.intValue)) continue;
      } else if (v.is_number()) {
        c.type = engine::SceneCustomType::Float;
        if (!number(v, p, c.floatValue)) continue;
      } else if (v.is_string()) {
        c.type = engine::SceneCustomType::String;
        c.stringValue = intern(v.get<std::string>(), p);
      } else {
        error(p, "a custom value is a whole number, a number, true/false or a text");
        continue;
      }
      doc_.customProperties.push_back(c);
      // Counted only when an entry was added, so a skipped value leaves no gap in the range. An
      // empty object ends with count 0 and no presence bit.
      r.customCount += 1;
    }
    if (r.customCount > 0) r.set(SceneProperty::Custom);
  }

  // p is the presence bit that belongs to out. After a bad name neither is touched.
  void frameName(const json& j, const std::string& pointer, uint32_t& out, SceneNodeRecord& r, SceneProperty p) {
    std::string s;
    if (!nonEmptyText(j, pointer, s) || !packagedName(pointer, s)) return;
    out = intern(s, pointer);
    r.set(p);
  }

  // Tests the keys without asking whether the kind allows them: checkKeys has already made an
  // error of a key that does not belong, so such a document is not finished. The kind is asked
  // only where the same key means or requires something different.
  void kindProperties(const json& j, const std::string& p, const KindInfo& info, SceneNodeRecord& r) {
    // The place in each list is the stored code, so the order must not change.
    static const std::vector<std::string> kH = {"left", "center", "right"};
    static const std::vector<std::string> kV = {"top", "center", "bottom"};
    std::string s;
    bool b = false;
    if (j.contains("frame")) frameName(j["frame"], p + "/frame", r.frame, r, SceneProperty::Frame);
    if (j.contains("highlightedFrame")) {
      frameName(j["highlightedFrame"], p + "/highlightedFrame", r.highlightedFrame, r, SceneProperty::HighlightedFrame);
    }
    if (j.contains("disabledFrame")) {
      frameName(j["disabledFrame"], p + "/disabledFrame", r.disabledFrame, r, SceneProperty::DisabledFrame);
    }
    // Bit 1 is X and bit 2 is Y, so both give 3. An explicit false still sets the property, with
    // its bit clear, which differs from leaving both keys out.
    uint8_t flip = 0;
    if (j.contains("flipX") && boolean(j["flipX"], p + "/flipX", b) && b) flip |= 1;
    if (j.contains("flipY") && boolean(j["flipY"], p + "/flipY", b) && b) flip |= 2;
    if (j.contains("flipX") || j.contains("flipY")) {
      r.flip = flip;
      r.set(SceneProperty::Flip);
    }
    if (j.contains("blend")) {
      uint8_t v = 0;
      if (alignment(j["blend"], p + "/blend", {"normal", "additive", "premultiplied"}, v)) {
        r.blend = static_cast<engine::SceneBlend>(v);
        r.set(SceneProperty::Blend);
      }
    }
    // A button's "title" and a label's "text" are stored in the same field.
    const char* textKey = info.kind == SceneNodeKind::Button ? "title" : "text";
    if (j.contains(textKey) && text(j[textKey], p + "/" + textKey, s)) {
      r.text = intern(s, p + "/" + textKey);
      r.set(SceneProperty::Text);
    }
    if (j.contains("font") && nonEmptyText(j["font"], p + "/font", s) && packagedName(p + "/font", s)) {
      const bool fnt = s.size() > 4 && s.compare(s.size() - 4, 4, ".fnt") == 0;
      if (info.kind == SceneNodeKind::BMFontLabel && !fnt) error(p + "/font", "a bitmap-font label needs a \".fnt\" font");
      if (info.kind == SceneNodeKind::TTFLabel && fnt) error(p + "/font", "a TrueType label cannot use a \".fnt\" font");
      r.font = intern(s, p + "/font");
      r.set(SceneProperty::Font);
    }
    if (info.kind == SceneNodeKind::BMFontLabel && !r.has(SceneProperty::Font)) error(p, "a bitmap-font label needs a \"font\"");
    if (j.contains("fontSize") && number(j["fontSize"], p + "/fontSize", r.fontSize)) {
      if (r.fontSize <= 0 || r.fontSize > 1000) error(p + "/fontSize", "font size is above 0 and at most 1000");
      r.set(SceneProperty::FontSize);
    }
    // The label loader needs the size with the font.
    if (r.has(SceneProperty::Font) && !r.has(SceneProperty::FontSize) && info.kind != SceneNodeKind::BMFontLabel) {
      // Only the presence bit is set, so the size stored is the record's default, or the last one
      // read.
      r.set(SceneProperty::FontSize);
    }
    if (j.contains("dimensions") && size(j["dimensions"], p + "/dimensions", r.dimensions)) {
      r.set(SceneProperty::Dimensions);
    }
    if (j.contains("hAlign") && alignment(j["hAlign"], p + "/hAlign", kH, r.hAlign)) r.set(SceneProperty::HAlign);
    if (j.contains("vAlign") && alignment(j["vAlign"], p + "/vAlign", kV, r.vAlign)) r.set(SceneProperty::VAlign);
    if (j.contains("fontColor") && colour(j["fontColor"], p + "/fontColor", r.fontColor)) r.set(SceneProperty::FontColor);
    if (j.contains("width") && number(j["width"], p + "/width", r.wrapWidth)) {
      if (r.wrapWidth < 0) error(p + "/width", "the wrap width cannot be negative");
      r.set(SceneProperty::WrapWidth);
    }
    if (j.contains("enabled") && boolean(j["enabled"], p + "/enabled", r.enabled)) r.set(SceneProperty::Enabled);
    if (j.contains("callback") && namedTarget(j["callback"], p + "/callback", r.selector.name, r.selector.target)) {
      // The only use of menuItem: both kinds of button read the same keys but get different
      // selectors.
      r.selector.kind = info.menuItem ? engine::SceneSelectorKind::MenuItem : engine::SceneSelectorKind::Control;
      r.set(SceneProperty::Selector);
    }
    // A missing target is only a warning, while a wrong suffix or the file's own name is an error.
    // With an empty fileExists function the check for a missing target is skipped.
    if (info.kind == SceneNodeKind::File) {
      if (!j.contains("file")) {
        error(p, "a nested file node needs \"file\"");
      } else if (nonEmptyText(j["file"], p + "/file", s) && packagedName(p + "/file", s)) {
        if (s.size() < 5 || s.compare(s.size() - 5, 5, ".ccbi") != 0) {
          error(p + "/file", inQuotes(s) + " is not a \".ccbi\" scene file");
        } else if (s == selfName_) {
          error(p + "/file", "the file includes itself");
        } else if (fileExists_ && !fileExists_(s)) {
          warning(p + "/file", "no source makes " + inQuotes(s));
        }
        r.file = intern(s, p + "/file");
        r.set(SceneProperty::File);
      }
    }
  }

  // Timelines inside a node: {"<timeline>": {"<property>": [keyframes]}}.
  void nodeTimelines(const json& j, const std::string& pointer, uint32_t index) {
    if (!j.is_object()) {
      error(pointer, "expected {\"<timeline>\": {\"<property>\": [keyframes]}}");
      return;
    }
    static const std::map<std::string, SceneProperty> kAnimatable = {
        {"position", SceneProperty::Position}, {"scale", SceneProperty::Scale},
        {"rotation", SceneProperty::Rotation}, {"opacity", SceneProperty::Opacity},
        {"color", SceneProperty::Color},       {"visible", SceneProperty::Visible},
        {"frame", SceneProperty::Frame}};
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string tp = pointer + "/" + jsonPointerToken(it.key());
      // Tracks may name only timelines declared at the top of the document; nothing is created
      // here.
      auto found = timelineIndex_.find(it.key());
      if (found == timelineIndex_.end()) {
        error(tp, "no timeline named " + inQuotes(it.key()) + " in the document's \"timelines\"");
        continue;
      }
      const json& props = it.value();
      if (!props.is_object()) {
        error(tp, "expected {\"<property>\": [keyframes]}");
        continue;
      }
      for (auto pit = props.begin(); pit != props.end(); ++pit) {
        const std::string pp = tp + "/" + jsonPointerToken(pit.key());
        auto prop = kAnimatable.find(pit.key());
        if (prop == kAnimatable.end()) {
          error(pp, inQuotes(pit.key()) + " cannot be animated (position, scale, rotation, opacity, color, visible, frame)");
          continue;
        }
        const SceneNodeKind kind = doc_.nodes[index].kind;
        if (prop->second == SceneProperty::Frame && kind != SceneNodeKind::Sprite) {
          error(pp, "only a sprite's frame can be animated");
          continue;
        }
        PendingTrack track{found->second, index, prop->second, {}};
        // A track with one bad keyframe is dropped whole; its errors have been reported.
        if (keyframes(pit.value(), pp, found->second, track)) tracks_.push_back(std::move(track));
      }
    }
  }

  bool keyframes(const json& j, const std::string& pointer, uint32_t timeline, PendingTrack& track) {
    if (!j.is_array() || j.empty()) {
      error(pointer, "expected a list of keyframes [t, value] or {\"t\", \"value\", \"ease\"}");
      return false;
    }
    const float duration = doc_.timelines[timeline].duration;
    float previous = 0;
    bool ok = true;
    for (size_t i = 0; i < j.size(); ++i) {
      const std::string p = pointer + "/" + std::to_string(i);
      const json& k = j[i];
      // Pointers into k that bring the array and the object form to one shape, so the checks below
      // are written once. Null means not given: an error for t and value, while ease and rate then
      // keep the key's defaults.
      const json* t = nullptr;
      const json* value = nullptr;
      const json* ease = nullptr;
      const json* rate = nullptr;
      // Where the value stands in the source, /1 or /value, so that a fault in it is placed on the
      // value and not on the whole keyframe.
      std::string vp = p;
      if (k.is_array() && (k.size() == 2 || k.size() == 3)) {
        t = &k[0];
        value = &k[1];
        vp = p + "/1";
        if (k.size() == 3) ease = &k[2];
      } else if (k.is_object()) {
        checkKeys(k, p, {"t", "value", "ease", "rate"});
        if (k.contains("t")) t = &k["t"];
        if (k.contains("value")) value = &k["value"];
        if (k.contains("ease")) ease = &k["ease"];
        if (k.contains("rate")) rate = &k["rate"];
        vp = p + "/value";
      }
      if (!t || !value) {
        error(p, "a keyframe is [t, value], [t, value, \"ease\"] or {\"t\", \"value\", \"ease\", \"rate\"}");
        ok = false;
        continue;
      }
      SceneKeyframe key;
      if (!number(*t, p + (k.is_array() ? "/0" : "/t"), key.time)) {
        ok = false;
        continue;
      }
      // Only a step back is refused; two keys may share a time.
      if (key.time < previous) {
        error(p, "keyframes must be in time order");
        ok = false;
      }
      if (key.time < 0 || key.time > duration) {
        error(p, "the time is outside the timeline (0 to " + formatNumber(duration) + " s)");
        ok = false;
      }
      // Moves on even after an order error, so each key is compared with its neighbour: times 1,
      // 0.5, 0.8 give one message, for 0.5.
      previous = key.time;
      if (ease && !easeName(*ease, p + (k.is_array() ? "/2" : "/ease"), key.ease)) ok = false;
      if (rate) {
        if (!number(*rate, p + "/rate", key.rate)) {
          ok = false;
        } else if (key.rate < 0 || key.rate > 100) {
          error(p + "/rate", "rate is 0 to 100");
          ok = false;
        }
      }
      if (!keyValue(*value, vp, track, key.value)) ok = false;
      track.keys.push_back(key);
    }
    return ok;
  }

  bool easeName(const json& j, const std::string& pointer, SceneEase& out) {
    std::string s;
    if (!text(j, pointer, s)) return false;
    // The names come from the engine's own table, the one the dump prints from, so a name shown by
    // decode can be written in a source.
    for (uint8_t i = 0; i < engine::kSceneEaseCount; ++i) {
      if (s == engine::sceneEaseName(static_cast<SceneEase>(i))) {
        out = static_cast<SceneEase>(i);
        return true;
      }
    }
    std::vector<std::string> names;
    for (uint8_t i = 0; i < engine::kSceneEaseCount; ++i) names.push_back(engine::sceneEaseName(static_cast<SceneEase>(i)));
    error(pointer, "ease " + inQuotes(s) + " is not one of " + joinNames(names));
    return false;
  }

  bool keyValue(const json& j, const std::string& pointer, const PendingTrack& track, SceneValue& v) {
    const SceneNodeRecord& node = doc_.nodes[track.node];
    switch (track.property) {
      case SceneProperty::Position:
        // A keyframe written as [x, y] is measured from the same corner as the node's own
        // position: with the node at "tr", [10, 20] is also from the top right. The object form
        // can still name another corner.
        v.position.corner = node.has(SceneProperty::Position) ? node.position.corner : SceneCorner::BottomLeft;
        return position(j, pointer, v.position);
      case SceneProperty::Scale: return scale(j, pointer, v.pair);
      case SceneProperty::Rotation: return number(j, pointer, v.number);
      case SceneProperty::Opacity: return opacity(j, pointer, v.byte);
      case SceneProperty::Color: return colour(j, pointer, v.rgb);
      case SceneProperty::Visible: {
        bool b = false;
        if (!boolean(j, pointer, b)) return false;
        v.byte = b ? 1 : 0;
        return true;
      }
      case SceneProperty::Frame: {
        std::string s;
        if (!nonEmptyText(j, pointer, s) || !packagedName(pointer, s)) return false;
        v.string = intern(s, pointer);
        return true;
      }
      // Not reached: kAnimatable lets through only the properties handled above.
      default: return false;
    }
  }

  // Tracks grouped by timeline, in the order the nodes came.
  void finishTracks() {
    // The sort must be stable to keep the node order within a timeline. One cursor then passes
    // over the sorted tracks once. Tracks on timelines 0, 0 and 2 give timeline 0 first 0 and
    // count 2, timeline 1 first 2 and count 0, timeline 2 first 2 and count 1.
    std::stable_sort(tracks_.begin(), tracks_.end(),
                     [](const PendingTrack& a, const PendingTrack& b) { return a.timeline < b.timeline; });
    size_t next = 0;
    for (uint32_t t = 0; t < doc_.timelines.size(); ++t) {
      doc_.timelines[t].firstTrack = static_cast<uint32_t>(doc_.tracks.size());
      while (next < tracks_.size() && tracks_[next].timeline == t) {
        PendingTrack& p = tracks_[next++];
        engine::SceneTrack track;
        track.node = p.node;
        track.property = p.property;
        // Taken before the keys are appended, so it is the index of this track's first key.
        track.firstKey = static_cast<uint32_t>(doc_.keyframes.size());
        track.keyCount = static_cast<uint32_t>(p.keys.size());
        doc_.keyframes.insert(doc_.keyframes.end(), p.keys.begin(), p.keys.end());
        doc_.tracks.push_back(track);
      }
      doc_.timelines[t].trackCount = static_cast<uint32_t>(doc_.tracks.size()) - doc_.timelines[t].firstTrack;
    }
  }

  std::string selfName_;
  const std::function<bool(const std::string&)>& fileExists_;
  SceneSourceResult& result_;
  SceneDocument& doc_;
  // Text to its index in doc_.strings; filled by intern() alone.
  std::unordered_map<std::string, uint32_t> stringIndex_;
  // Name to index in doc_.timelines; complete before the first node is read.
  std::map<std::string, uint32_t> timelineIndex_;
  std::vector<std::string> timelinePointers_;
  // Keyed by timeline index, unsorted until timelines() lays the callbacks out.
  std::map<uint32_t, std::vector<engine::SceneCallback>> pendingCallbacks_;
  std::vector<PendingTrack> tracks_;
  // Child indices by node index, in source order; always as long as doc_.nodes.
  std::vector<std::vector<uint32_t>> children_;
};

}  // namespace

std::string sceneOutputName(const std::string& sourceName) {
  const std::string suffix = kSceneSuffix;
  // "ui/menu.scene.json" becomes "ui/menu.ccbi". An empty result means the name is no scene
  // source, which includes a bare suffix, alone or after a slash: it would leave the output
  // without a name.
  if (sourceName.size() <= suffix.size() ||
      sourceName.compare(sourceName.size() - suffix.size(), suffix.size(), suffix) != 0) {
    return "";
  }
  const std::string stem = sourceName.substr(0, sourceName.size() - suffix.size());
  if (stem.empty() || stem.back() == '/') return "";
  return stem + ".ccbi";
}

SceneSourceResult compileSceneSource(const std::string& text, const std::string& selfName,
                                     const std::function<bool(const std::string&)>& fileExists) {
  SceneSourceResult result;
  json root;
  try {
    root = json::parse(text);
  } catch (const json::parse_error& e) {
    // The parser counts bytes from 1 and locationOfOffset from 0. A count of 0 is kept at 0 so
    // that the subtraction cannot wrap.
    JsonLocation at = locationOfOffset(text, e.byte > 0 ? e.byte - 1 : 0);
    std::string what = e.what();
    // "[json.exception.parse_error.101] parse error at line 3, column 5: syntax error ..." -> the last part
    size_t colon = what.find(": ");
    if (colon != std::string::npos) what = what.substr(colon + 2);
    result.errors.push_back({"", "not valid JSON: " + what, at.line, at.column});
    return result;
  }
  // Only after a successful parse, because the scanner checks no syntax itself.
  JsonLocations locations = scanJsonLocations(text);
  // root holds one value per key, so a repetition can be seen only in the text. These messages
  // bring their own place, that of the repeated key.
  for (const auto& d : locations.duplicateKeys) {
    result.errors.push_back({d.first, "this key appears twice in one object", d.second.line, d.second.column});
  }
  Compiler compiler(selfName, fileExists, result);
  compiler.compile(root);
  for (auto* messages : {&result.errors, &result.warnings}) {
    for (SceneSourceMessage& m : *messages) {
      // Fills in the messages from Compiler and skips those already placed. When the pointer names
      // something absent, locate gives the nearest enclosing value.
      if (m.line == 0) {
        JsonLocation at = locations.locate(m.pointer);
        m.line = at.line;
        m.column = at.column;
      }
    }
  }
  // Runs on a document without errors only, since the tracks and child ranges are otherwise not
  // built. Its message comes after the placing loop and has no pointer, so it is put at the start
  // of the text.
  if (result.ok()) {
    std::string error;
    if (!engine::finishSceneDocument(result.document, error)) result.errors.push_back({"", error, 1, 1});
  }
  return result;
}

}  // namespace assetc
