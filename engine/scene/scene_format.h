#pragma once
// The binary scene file (".ccbi"): the numbers both the compiler (tools/assetc)
// and the reader use. The layout itself is described in docs/SCENE_FORMAT.md.
// Pure declarations: no engine or SDL header, so the compiler can share them.

#include <cstddef>
#include <cstdint>

namespace engine {

constexpr char kSceneMagic[4] = {'V', 'S', 'C', 'N'};
constexpr uint16_t kSceneVersion = 1;
constexpr uint32_t kSceneHeaderSize = 16;

// Chunks after the header, each {u32 id, u32 size, payload}. Strings come
// first because everything else refers to them; unknown chunks are skipped.
constexpr uint32_t sceneChunkId(char a, char b, char c, char d) {
  return static_cast<uint32_t>(static_cast<uint8_t>(a)) | static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24;
}
constexpr uint32_t kChunkStrings = sceneChunkId('S', 'T', 'R', 'S');
constexpr uint32_t kChunkDocument = sceneChunkId('D', 'O', 'C', 'U');
constexpr uint32_t kChunkNodes = sceneChunkId('N', 'O', 'D', 'E');
constexpr uint32_t kChunkTimelines = sceneChunkId('T', 'I', 'M', 'L');

// "No string", "no timeline", "no node".
constexpr uint32_t kNoString = 0xffffffffu;
constexpr int32_t kNoTimeline = -1;
constexpr uint32_t kNoNode = 0xffffffffu;

// Limits a reader enforces; far above anything a screen or a unit needs.
constexpr size_t kSceneMaxFileBytes = 16u << 20;
constexpr uint32_t kSceneMaxStrings = 65535;
constexpr uint32_t kSceneMaxNodes = 20000;
constexpr uint32_t kSceneMaxDepth = 64;
constexpr uint32_t kSceneMaxTimelines = 1024;
constexpr float kSceneMaxDuration = 3600.0f;
// Nested scene files inside nested scene files.
constexpr int kSceneMaxNesting = 8;

enum class SceneNodeKind : uint8_t {
  Node = 0,
  Layer = 1,
  ColorLayer = 2,
  Sprite = 3,
  BMFontLabel = 4,
  TTFLabel = 5,
  Button = 6,
  File = 7,  // a nested scene file
};
constexpr uint8_t kSceneNodeKindCount = 8;

// Tagged node properties. The payload size of each is fixed (sceneProperty-
// PayloadSize); a reader skips ids it does not know, so new ones can be added.
enum class SceneProperty : uint16_t {
  Name = 1,              // u32 string
  Tag = 2,               // i32
  Position = 3,          // position (12)
  Size = 4,              // size (12): content size
  Anchor = 5,            // f32 x, f32 y
  Scale = 6,             // f32 x, f32 y
  Rotation = 7,          // f32 degrees, clockwise
  Opacity = 8,           // u8
  Color = 9,             // u8 r, g, b: tint (colour of a colour layer)
  Visible = 10,          // u8 0/1
  ZOrder = 11,           // i32
  Frame = 12,            // u32 string: sprite frame or image; a button's normal frame
  Flip = 13,             // u8 bit 0 x, bit 1 y
  Blend = 14,            // u8 SceneBlend
  Text = 15,             // u32 string: label text, button title
  Font = 16,             // u32 string: .fnt or .ttf path
  FontSize = 17,         // f32 points
  Dimensions = 18,       // size (12): a TrueType label's box
  HAlign = 19,           // u8 0 left, 1 center, 2 right
  VAlign = 20,           // u8 0 top, 1 center, 2 bottom
  FontColor = 21,        // u8 r, g, b
  WrapWidth = 22,        // f32: a bitmap-font label's line width (0: no wrap)
  HighlightedFrame = 23, // u32 string
  DisabledFrame = 24,    // u32 string
  Enabled = 25,          // u8 0/1
  Selector = 26,         // u32 name, u8 SceneTarget, u8 SceneSelectorKind
  File = 27,             // u32 string: the nested scene file
  Member = 28,           // u32 name, u8 SceneTarget
  Custom = 29,           // u32 name, u8 SceneCustomType, 4 bytes value (repeatable)
};
constexpr uint16_t kScenePropertyLimit = 64;  // ids are below this (a presence bit each)

// Payload bytes of a known property, 0 for an unknown id.
constexpr uint16_t scenePropertyPayloadSize(uint16_t id) {
  switch (static_cast<SceneProperty>(id)) {
    case SceneProperty::Name: case SceneProperty::Tag: case SceneProperty::Rotation:
    case SceneProperty::ZOrder: case SceneProperty::Frame: case SceneProperty::Text:
    case SceneProperty::Font: case SceneProperty::FontSize: case SceneProperty::WrapWidth:
    case SceneProperty::HighlightedFrame: case SceneProperty::DisabledFrame: case SceneProperty::File:
      return 4;
    case SceneProperty::Position: case SceneProperty::Size: case SceneProperty::Dimensions:
      return 12;
    case SceneProperty::Anchor: case SceneProperty::Scale:
      return 8;
    case SceneProperty::Opacity: case SceneProperty::Visible: case SceneProperty::Flip:
    case SceneProperty::Blend: case SceneProperty::HAlign: case SceneProperty::VAlign:
    case SceneProperty::Enabled:
      return 1;
    case SceneProperty::Color: case SceneProperty::FontColor:
      return 3;
    case SceneProperty::Selector:
      return 6;
    case SceneProperty::Member:
      return 5;
    case SceneProperty::Custom:
      return 9;
  }
  return 0;
}

// What timelines animate. Values are those of the node property of the same id.
constexpr bool sceneIsAnimatable(uint16_t id) {
  switch (static_cast<SceneProperty>(id)) {
    case SceneProperty::Position: case SceneProperty::Scale: case SceneProperty::Rotation:
    case SceneProperty::Opacity: case SceneProperty::Color: case SceneProperty::Visible:
    case SceneProperty::Frame:
      return true;
    default:
      return false;
  }
}

// Where a position is measured from, in the parent's content box. x grows
// inwards from a right corner and y downwards from a top corner.
enum class SceneCorner : uint8_t { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3, Center = 4 };
constexpr uint8_t kSceneCornerCount = 5;

enum class SceneUnit : uint8_t { Points = 0, Percent = 1 };  // percent of the parent's content size
constexpr uint8_t kSceneUnitCount = 2;

enum class SceneBlend : uint8_t { Normal = 0, Additive = 1, Premultiplied = 2 };
constexpr uint8_t kSceneBlendCount = 3;

// Whose selector a button or a callback keyframe names.
enum class SceneTarget : uint8_t { Root = 0, Owner = 1 };  // the file's root node / the reader's owner
constexpr uint8_t kSceneTargetCount = 2;

// Which resolver method a button asks.
enum class SceneSelectorKind : uint8_t { Control = 0, MenuItem = 1 };
constexpr uint8_t kSceneSelectorKindCount = 2;

enum class SceneCustomType : uint8_t { Int = 0, Float = 1, Bool = 2, String = 3 };
constexpr uint8_t kSceneCustomTypeCount = 4;

// The curve of the segment that starts at a keyframe.
enum class SceneEase : uint8_t {
  Linear = 0,
  Instant = 1,  // holds the keyframe's value until the next one
  In = 2,       // t^rate
  Out = 3,
  InOut = 4,
  SineIn = 5,
  SineOut = 6,
  SineInOut = 7,
  BackIn = 8,
  BackOut = 9,
  BackInOut = 10,
  BounceOut = 11,
  ElasticOut = 12,  // rate: the period (0.3 when 0)
};
constexpr uint8_t kSceneEaseCount = 13;

}  // namespace engine
