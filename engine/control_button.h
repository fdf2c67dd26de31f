#pragma once
// A touchable button: a picture (normal, highlighted and disabled frames, or a
// tint when a frame is missing), an optional centred title, and a handler
// fired on "touch up inside". It claims a finger that goes down inside it
// while it is visible, enabled and on the running scene with every ancestor
// visible (see TouchClaimer), highlights while that finger is inside, and
// fires when the finger lifts inside. Scene files make these for their
// "button" and "menu_item" nodes.

#include <string>

#include "engine/node.h"
#include "engine/scene/selector_resolver.h"
#include "engine/touch_claimer.h"

namespace engine {

class Sprite;

class ControlButton : public Node, public TouchClaimer {
 public:
  static ControlButton* create();
  // With its normal frame (an atlas frame name or an image path).
  static ControlButton* create(const std::string& normalFrame);
  bool init() override;

  // An atlas frame name or an image path; false (picture kept) when neither
  // exists. The content size follows the normal frame unless set explicitly.
  bool setNormalFrame(const std::string& frame);
  bool setHighlightedFrame(const std::string& frame);
  bool setDisabledFrame(const std::string& frame);
  const std::string& normalFrame() const { return normalFrame_; }
  void setContentSize(const Size& size) override;
  // Picture tint while pressed, when there is no highlighted frame.
  void setHighlightTint(const Color3B& tint) { highlightTint_ = tint; refreshLook(); }

  // The title in its normal state, centred. A ".fnt" font makes a bitmap-font
  // title, any other a TrueType one (no font: the engine's fallback fonts).
  void setTitle(const std::string& title);
  const std::string& title() const { return title_; }
  void setTitleFont(const std::string& font, float size);
  void setTitleColor(const Color3B& color);
  const Color3B& titleColor() const { return titleColor_; }
  // The label showing the title, or null.
  Node* titleLabel() const { return titleLabel_; }
  // The picture, or null before a frame is set.
  Sprite* backgroundSprite() const { return background_; }

  void setEnabled(bool enabled);
  bool isEnabled() const { return enabled_; }
  bool isHighlighted() const { return highlighted_; }

  // Fired on touch up inside, with this button as sender.
  void setHandler(SceneHandler handler) { handler_ = std::move(handler); }
  bool hasHandler() const { return static_cast<bool>(handler_); }
  // Fires the handler as a tap would (for key-driven presses and tests).
  void activate();

  // True when the point (engine coordinates) is inside the button.
  bool containsWorldPoint(const Vec2& world) const;
  // Visible, enabled and on the running scene with every ancestor visible.
  bool canBeTouched() const;

  bool claimTouchBegan(Touch* touch) override;
  void claimedTouchMoved(Touch* touch) override;
  void claimedTouchEnded(Touch* touch) override;
  void claimedTouchCancelled(Touch* touch) override;
  void onExit() override;

 private:
  void refreshLook();
  void layoutChildren();
  void rebuildTitle();

  Sprite* background_ = nullptr;  // child
  Node* titleLabel_ = nullptr;    // child
  std::string normalFrame_, highlightedFrame_, disabledFrame_;
  std::string shownFrame_;  // the frame the picture shows now
  std::string title_, titleFont_;
  float titleFontSize_ = 12;
  Color3B titleColor_ = Color3B::white();
  Color3B highlightTint_{170, 170, 170};
  bool explicitSize_ = false;
  bool enabled_ = true;
  bool highlighted_ = false;
  bool tracking_ = false;
  SceneHandler handler_;
};

}  // namespace engine
