#pragma once
// A scene file in memory: what the binary ".ccbi" holds, decoded once and then
// shared by every instance made from it (a unit type's picture is built
// hundreds of times from one document). The compiler fills the same records
// and writes them with writeSceneDocument, so reader and writer cannot drift.
//
// Pure code (the standard library only): assetc compiles this file too.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/scene_format.h"

namespace engine {

struct SceneXY {
  float x = 0;
  float y = 0;
};

struct SceneRGB {
  uint8_t r = 255;
  uint8_t g = 255;
  uint8_t b = 255;
};

// A position in the parent's content box (see SceneCorner, SceneUnit).
struct ScenePosition {
  SceneCorner corner = SceneCorner::BottomLeft;
  SceneUnit xUnit = SceneUnit::Points;
  SceneUnit yUnit = SceneUnit::Points;
  float x = 0;
  float y = 0;
};

struct SceneSize {
  SceneUnit widthUnit = SceneUnit::Points;
  SceneUnit heightUnit = SceneUnit::Points;
  float width = 0;
  float height = 0;
};

struct SceneSelector {
  uint32_t name = kNoString;
  SceneTarget target = SceneTarget::Root;
  SceneSelectorKind kind = SceneSelectorKind::Control;
};

struct SceneMember {
  uint32_t name = kNoString;
  SceneTarget target = SceneTarget::Root;
};

struct SceneCustomProperty {
  uint32_t name = kNoString;
  SceneCustomType type = SceneCustomType::Int;
  int32_t intValue = 0;      // Int, Bool
  float floatValue = 0;      // Float
  uint32_t stringValue = kNoString;  // String
};

struct SceneNodeRecord {
  SceneNodeKind kind = SceneNodeKind::Node;
  uint32_t className = kNoString;
  uint32_t parent = kNoNode;
  uint32_t firstChild = 0;  // into SceneDocument::childIndices
  uint32_t childCount = 0;
  uint32_t firstCustom = 0;  // into SceneDocument::customProperties
  uint32_t customCount = 0;
  uint64_t present = 0;  // bit (1 << SceneProperty id) for every property the file sets

  uint32_t name = kNoString;
  int32_t tag = -1;
  ScenePosition position;
  SceneSize size;
  SceneXY anchor;
  SceneXY scale{1, 1};
  float rotation = 0;
  uint8_t opacity = 255;
  SceneRGB color;
  bool visible = true;
  int32_t zOrder = 0;
  uint32_t frame = kNoString;
  uint8_t flip = 0;
  SceneBlend blend = SceneBlend::Normal;
  uint32_t text = kNoString;
  uint32_t font = kNoString;
  float fontSize = 12;
  SceneSize dimensions;
  uint8_t hAlign = 1;
  uint8_t vAlign = 0;
  SceneRGB fontColor;
  float wrapWidth = 0;
  uint32_t highlightedFrame = kNoString;
  uint32_t disabledFrame = kNoString;
  bool enabled = true;
  SceneSelector selector;
  uint32_t file = kNoString;
  SceneMember member;

  bool has(SceneProperty p) const { return (present >> static_cast<unsigned>(p)) & 1u; }
  void set(SceneProperty p) { present |= uint64_t(1) << static_cast<unsigned>(p); }
};

// One keyframe's value; which fields count depends on the track's property.
struct SceneValue {
  ScenePosition position;   // Position
  SceneXY pair{1, 1};       // Scale
  float number = 0;         // Rotation
  uint8_t byte = 255;       // Opacity, Visible (0/1)
  SceneRGB rgb;             // Color
  uint32_t string = kNoString;  // Frame
};

struct SceneKeyframe {
  float time = 0;
  SceneEase ease = SceneEase::Linear;
  float rate = 0;  // the ease's parameter; 0 takes the ease's usual value
  SceneValue value;
};

struct SceneTrack {
  uint32_t node = 0;
  SceneProperty property = SceneProperty::Position;
  uint32_t firstKey = 0;  // into SceneDocument::keyframes
  uint32_t keyCount = 0;
  uint32_t slot = 0;  // derived: index into SceneDocument::animatedNodes
};

struct SceneCallback {
  float time = 0;
  uint32_t name = kNoString;
  SceneTarget target = SceneTarget::Root;
};

struct SceneTimeline {
  uint32_t name = kNoString;
  float duration = 0;
  int32_t chained = kNoTimeline;  // the timeline that starts when this one ends
  uint32_t firstTrack = 0;        // into SceneDocument::tracks
  uint32_t trackCount = 0;
  uint32_t firstCallback = 0;  // into SceneDocument::callbacks, sorted by time
  uint32_t callbackCount = 0;
};

// A property some timeline animates, with the value to return to when a
// timeline that does not animate it starts.
struct SceneAnimatedProperty {
  uint32_t slot = 0;
  SceneProperty property = SceneProperty::Position;
  bool hasBase = false;  // false: a nested file's own value, left alone
  SceneValue base;
};

struct SceneDocument {
  std::vector<std::string> strings;
  float designWidth = 480;
  float designHeight = 320;
  int32_t autoPlay = kNoTimeline;
  std::vector<uint32_t> atlases;  // ".plist" files the sprites' frames come from

  std::vector<SceneNodeRecord> nodes;  // preorder; node 0 is the root
  std::vector<uint32_t> childIndices;
  std::vector<SceneCustomProperty> customProperties;

  std::vector<SceneTimeline> timelines;
  std::vector<SceneTrack> tracks;
  std::vector<SceneKeyframe> keyframes;
  std::vector<SceneCallback> callbacks;

  // Faults of this file a reader has logged already: hundreds of instances
  // built from one document report each fault once.
  mutable std::set<std::string> reportedFaults;

  // Derived after reading (finishSceneDocument).
  bool finished = false;
  std::vector<uint32_t> animatedNodes;  // node index of every slot
  std::vector<SceneAnimatedProperty> animatedProperties;

  const std::string& string(uint32_t index) const;  // "" for kNoString
  int32_t findTimeline(const std::string& name) const;  // kNoTimeline when absent
  uint32_t child(const SceneNodeRecord& node, uint32_t i) const { return childIndices[node.firstChild + i]; }
};

// Decodes a binary scene file. Null, with `error` saying what is wrong, when
// the bytes are not a complete, consistent scene file of a known version:
// every index, count, enum and float is checked.
std::shared_ptr<SceneDocument> readSceneDocument(const uint8_t* bytes, size_t size, std::string& error);

// Encodes a document (the compiler's side). Derived fields are not written.
std::vector<uint8_t> writeSceneDocument(const SceneDocument& document);

// Fills the derived fields (slots, animated properties with their bases) and
// checks what a writer could get wrong. False, with `error`, when inconsistent.
bool finishSceneDocument(SceneDocument& document, std::string& error);

// Names for messages and for `assetc decode`.
const char* sceneKindName(SceneNodeKind kind);
const char* scenePropertyName(SceneProperty property);
const char* sceneEaseName(SceneEase ease);
const char* sceneCornerName(SceneCorner corner);
const char* sceneTargetName(SceneTarget target);

}  // namespace engine
