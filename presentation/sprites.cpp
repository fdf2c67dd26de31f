/*
 * Creates sprites and applies the framework's drawing state to them. The adders flip y into engine
 * coordinates, call a maker, and pass the result to addTo, which attaches it with the current z
 * order and drops the maker's reference. Opacity, tint and content scale are read from mg at
 * creation, so later changes there do not touch existing sprites.
 */
#include "presentation/sprites.h"

#include "engine/node.h"
#include "engine/sprite.h"
#include "framework/log.h"
#include "presentation/stage.h"

namespace {

// Chooses where the image comes from and also whether the tint applies: File sprites ignore it.
enum class Source { Frame, File };

// The common steps of both makers, in the framework's order.
engine::Sprite* makeSprite(Source source, float x, float engineY, const char* name, float anchorX, float anchorY,
                           int flip, float rotation, float scaleX, float scaleY, const char* failure) {
  // Checked first and without a log line; this also stops the makers, although they add the sprite
  // nowhere.
  if (!__pDrawLayer) return nullptr;
  engine::Sprite* sprite = nullptr;
  if (name && *name) {
    sprite = source == Source::Frame ? engine::Sprite::createWithSpriteFrameName(name) : engine::Sprite::create(name);
  }
  if (!sprite) {
    MLog(failure);
    return nullptr;
  }
  // This is the reference the makers hand to their caller; addTo is where the adders give it up.
  sprite->retain();
  // Turns the game's y-down anchor into the engine's y-up one: the top-left (0, 0) becomes (0, 1).
  sprite->setAnchorPoint(engine::Vec2{anchorX, 1 - anchorY});
  sprite->setPosition(x + g_nMargin_x, engineY - g_nMargin_y);
  // A non-zero flip reverses the turn: 30 degrees becomes -30.
  sprite->setRotation(flip ? -rotation : rotation);
  // The content scale is applied after the 0-means-1 rule, so a default scale still follows it.
  sprite->setScaleX((scaleX == 0 ? 1 : scaleX) * mg.contentScale);
  sprite->setScaleY((scaleY == 0 ? 1 : scaleY) * mg.contentScale);
  sprite->setOpacity(mg.alpha);
  // One non-zero component is enough to tint; only (0, 0, 0) leaves the frame's own colours.
  if (source == Source::Frame && (mg.imageR || mg.imageG || mg.imageB)) {
    sprite->setOpacityModifyRGB(true);
    sprite->setColor(engine::Color3B{mg.imageR, mg.imageG, mg.imageB});
  }
  return sprite;
}

// Hands the maker's reference to the parent.
engine::Sprite* addTo(engine::Node* parent, engine::Sprite* sprite) {
  if (!sprite) return nullptr;
  parent->addChild(sprite, __ImageOrderZ);
  // Must follow addChild: before it, the maker's reference may be the only one keeping the sprite
  // alive.
  sprite->release();
  return sprite;
}

// The adders log their own line too, unless there was no layer to draw on.
engine::Sprite* addToDrawLayer(engine::Sprite* sprite, const char* failure) {
  if (!sprite) {
    if (__pDrawLayer) MLog(failure);
    return nullptr;
  }
  return addTo(__pDrawLayer, sprite);
}

}  // namespace

engine::Sprite* M_MakeSpriteFrame(float x, float engineY, const char* frameName, float anchorX, float anchorY, int flip,
                                  float rotation, float scaleX, float scaleY) {
  return makeSprite(Source::Frame, x, engineY, frameName, anchorX, anchorY, flip, rotation, scaleX, scaleY,
                    ">> !ERROR : M_MakeSpriteFrame - Fail create Sprite!");
}

engine::Sprite* M_MakeSprite(float x, float engineY, const char* fileName, float anchorX, float anchorY, int flip,
                             float rotation, float scaleX, float scaleY) {
  return makeSprite(Source::File, x, engineY, fileName, anchorX, anchorY, flip, rotation, scaleX, scaleY,
                    ">> !ERROR : M_MakeSprite - Fail create Sprite!");
}

engine::Sprite* M_AddSpriteFrame(float x, float y, const char* frameName, float anchorX, float anchorY, int flip,
                                 float rotation, float scaleX, float scaleY) {
  // The makers take engine y, so the flip is done here: on a screen 320 high, y 20 becomes 300.
  return addToDrawLayer(
      M_MakeSpriteFrame(x, mg.screenHeight - y, frameName, anchorX, anchorY, flip, rotation, scaleX, scaleY),
      ">> !ERROR : M_AddSpriteFrame - Fail create Sprite!");
}

engine::Sprite* M_AddSprite(float x, float y, const char* fileName, float anchorX, float anchorY, int flip,
                            float rotation, float scaleX, float scaleY) {
  return addToDrawLayer(
      M_MakeSprite(x, mg.screenHeight - y, fileName, anchorX, anchorY, flip, rotation, scaleX, scaleY),
      ">> !ERROR : M_AddSprite - Fail create Sprite!");
}

engine::Sprite* M_AddSpriteFrameToNode(engine::Node* node, float x, float y, const char* frameName, float anchorX,
                                       float anchorY, int flip, float rotation, float scaleX, float scaleY) {
  if (!node) {
    MLog(">> !ERROR : M_AddSpriteFrameToNode - Fail create Sprite!");
    return nullptr;
  }
  // The maker still requires __pDrawLayer, so this returns null without a drawing layer even when
  // the node is valid.
  engine::Sprite* sprite =
      M_MakeSpriteFrame(x, mg.screenHeight - y, frameName, anchorX, anchorY, flip, rotation, scaleX, scaleY);
  if (!sprite) {
    MLog(">> !ERROR : M_AddSpriteFrameToNode - Fail create Sprite!");
    return nullptr;
  }
  return addTo(node, sprite);
}

void M_DelSprite(engine::Node* sprite) {
  if (sprite) sprite->removeFromParent(true);
}

void M_RemoveNode(engine::Node* node) {
  // Goes through the parent, so a node that is in no tree is left untouched.
  if (node && node->parent()) node->parent()->removeChild(node, true);
}
