#pragma once
// Sprites from atlas frames or image files, placed in game coordinates on the
// current drawing layer with the framework's drawing state (opacity, tint,
// content scale) and the current z order.
//
// Ownership: the M_Make... functions hand the caller one reference (the
// sprite is retained and added nowhere; release it or add it and release).
// The M_Add... functions give the sprite to the node they add it to; the
// pointer they return stays valid while the sprite is in the tree.
//
// Anchors are in the game's convention (y down: (0, 0) is the top-left
// corner); a scale of 0 means 1; rotation in degrees, clockwise.

namespace engine {
class Node;
class Sprite;
}  // namespace engine

// At (x, engineY), engine coordinates. Null (with a log line) when the frame
// is unknown, null when there is no drawing layer.
engine::Sprite* M_MakeSpriteFrame(float x, float engineY, const char* frameName, float anchorX = 0.5f,
                                  float anchorY = 0.5f, int flip = 0, float rotation = 0, float scaleX = 0,
                                  float scaleY = 0);
// The same from an image file; no tint.
engine::Sprite* M_MakeSprite(float x, float engineY, const char* fileName, float anchorX = 0.5f, float anchorY = 0.5f,
                             int flip = 0, float rotation = 0, float scaleX = 0, float scaleY = 0);

// At (x, y) in game coordinates, added to the drawing layer.
engine::Sprite* M_AddSpriteFrame(float x, float y, const char* frameName, float anchorX = 0.5f, float anchorY = 0.5f,
                                 int flip = 0, float rotation = 0, float scaleX = 0, float scaleY = 0);
engine::Sprite* M_AddSprite(float x, float y, const char* fileName, float anchorX = 0.5f, float anchorY = 0.5f,
                            int flip = 0, float rotation = 0, float scaleX = 0, float scaleY = 0);
// Added to `node` instead (x, y flipped against the screen height all the same).
engine::Sprite* M_AddSpriteFrameToNode(engine::Node* node, float x, float y, const char* frameName,
                                       float anchorX = 0.5f, float anchorY = 0.5f, int flip = 0, float rotation = 0,
                                       float scaleX = 0, float scaleY = 0);

// Removes the sprite (or any node) from its parent, with clean-up. Null: nothing.
void M_DelSprite(engine::Node* sprite);
void M_RemoveNode(engine::Node* node);
