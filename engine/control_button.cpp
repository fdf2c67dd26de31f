/*
 * Keeps a button's picture and title in step with its state and turns one claimed finger into a
 * handler call. Setters and touch callbacks change the flags and then call refreshLook(), which
 * picks the frame and tint, while layoutChildren() centres both children and scales the picture. A
 * touch runs from claimTouchBegan() through moves to an end or a cancel, with tracking_ set in
 * between; later touch callbacks do nothing harmful without it.
 */
#include "engine/control_button.h"

#include "engine/font_fallback.h"
#include "engine/label_bmfont.h"
#include "engine/label_ttf.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/touch.h"
#include "engine/scene/scene_frames.h"

namespace engine {

namespace {

constexpr Color3B kDisabledTint{128, 128, 128};

bool endsWith(const std::string& s, const char* suffix) {
  const std::string tail(suffix);
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

ControlButton* ControlButton::create() {
  return createAutoreleased<ControlButton>([](ControlButton* b) { return b->init(); });
}

ControlButton* ControlButton::create(const std::string& normalFrame) {
  ControlButton* button = create();
  // A missing frame is only logged: the caller still gets a button, without a picture, that can be
  // given a frame later.
  if (button && !button->setNormalFrame(normalFrame)) log(">> Fail! ControlButton: no frame or image %s", normalFrame.c_str());
  return button;
}

bool ControlButton::init() {
  if (!Node::init()) return false;
  setAnchorPoint({0.5f, 0.5f});
  return true;
}

bool ControlButton::setNormalFrame(const std::string& frame) {
  if (!background_) {
    background_ = Sprite::create();
    if (!background_) return false;
    addChild(background_, 0);
  }
  std::string fault;
  if (!setSceneSpriteFrame(background_, frame, fault)) return false;
  normalFrame_ = frame;
  shownFrame_ = frame;
  // The base version is called because the override would set explicitSize_ and stop later frames
  // from setting the size.
  if (!explicitSize_) Node::setContentSize(background_->contentSize());
  // The button may be disabled or highlighted now, in which case the picture must move on from the
  // normal frame just set.
  refreshLook();
  layoutChildren();
  return true;
}

bool ControlButton::setHighlightedFrame(const std::string& frame) {
  highlightedFrame_ = frame;
  refreshLook();
  return true;
}

bool ControlButton::setDisabledFrame(const std::string& frame) {
  disabledFrame_ = frame;
  refreshLook();
  return true;
}

void ControlButton::setContentSize(const Size& size) {
  explicitSize_ = true;
  Node::setContentSize(size);
  layoutChildren();
}

void ControlButton::setTitle(const std::string& title) {
  // The label is checked too, so setting the same title again retries after a label that could not
  // be made.
  if (title == title_ && titleLabel_) return;
  title_ = title;
  rebuildTitle();
}

void ControlButton::setTitleFont(const std::string& font, float size) {
  titleFont_ = font;
  // A size of zero or less keeps the current size and changes just the font.
  if (size > 0) titleFontSize_ = size;
  if (!title_.empty()) rebuildTitle();
}

void ControlButton::setTitleColor(const Color3B& color) {
  titleColor_ = color;
  if (LabelTTF* ttf = dynamic_cast<LabelTTF*>(titleLabel_)) {
    ttf->setFontColor(color);
  } else if (titleLabel_) {
    titleLabel_->setColor(color);
  }
}

void ControlButton::rebuildTitle() {
  if (titleLabel_) {
    titleLabel_->removeFromParent();
    titleLabel_ = nullptr;
  }
  if (title_.empty()) return;
  Node* label = nullptr;
  if (endsWith(titleFont_, ".fnt")) {
    if (LabelBMFont* bm = LabelBMFont::create(title_, titleFont_)) {
      bm->setColor(titleColor_);
      label = bm;
    }
  }
  if (!label) {
    // Without a TrueType font of its own the title takes the first fallback font.
    std::string font = endsWith(titleFont_, ".fnt") ? std::string() : titleFont_;
    if (font.empty() && !FontFallback::fallbacks().empty()) font = FontFallback::fallbacks().front();
    LabelTTF* ttf = LabelTTF::create(title_, font, titleFontSize_);
    if (!ttf) return;
    ttf->setFontColor(titleColor_);
    label = ttf;
  }
  titleLabel_ = label;
  addChild(label, 1);
  layoutChildren();
}

void ControlButton::layoutChildren() {
  const Size size = contentSize();
  const Vec2 middle(size.width / 2, size.height / 2);
  if (background_) {
    background_->setPosition(middle);
    // A size given apart from the picture stretches the picture to it.
    const Size picture = background_->contentSize();
    if (explicitSize_ && picture.width > 0 && picture.height > 0) {
      // A 50x20 picture in a 100x60 button is scaled by 2 across and 3 down.
      background_->setScale(size.width / picture.width, size.height / picture.height);
    } else {
      background_->setScale(1);
    }
  }
  if (titleLabel_) titleLabel_->setPosition(middle);
}

// Disabled wins over highlighted. A state with its own frame is shown untinted; one without keeps
// the normal frame and is tinted instead.
void ControlButton::refreshLook() {
  if (!background_ || normalFrame_.empty()) return;
  const std::string* frame = &normalFrame_;
  Color3B tint = Color3B::white();
  if (!enabled_) {
    if (!disabledFrame_.empty()) frame = &disabledFrame_;
    else tint = kDisabledTint;
  } else if (highlighted_) {
    if (!highlightedFrame_.empty()) frame = &highlightedFrame_;
    else tint = highlightTint_;
  }
  if (*frame != shownFrame_) {
    std::string fault;
    if (setSceneSpriteFrame(background_, *frame, fault)) {
      // Recorded only on success, so a frame that failed to load is tried again at the next
      // refresh.
      shownFrame_ = *frame;
    } else {
      log(">> Fail! ControlButton: %s", fault.c_str());
    }
  }
  background_->setColor(tint);
}

void ControlButton::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (!enabled_) highlighted_ = false;
  refreshLook();
}

void ControlButton::activate() {
  if (!enabled_ || !handler_) return;
  // The handler may remove this button from its parent; the reference keeps it alive until the
  // call returns.
  RefPtr<ControlButton> keep(this);
  SceneHandler handler = handler_;  // the handler may replace itself
  handler(this);
}

bool ControlButton::containsWorldPoint(const Vec2& world) const {
  const Vec2 local = convertToNodeSpace(world);
  const Size size = contentSize();
  return Rect(0, 0, size.width, size.height).contains(local);
}

bool ControlButton::canBeTouched() const {
  if (!enabled_ || !isRunning()) return false;
  for (const Node* n = this; n; n = n->parent()) {
    if (!n->isVisible()) return false;
  }
  return true;
}

bool ControlButton::claimTouchBegan(Touch* touch) {
  // Refusing while tracking_ is set keeps the button to one finger at a time.
  if (tracking_ || !touch || !canBeTouched() || !containsWorldPoint(touch->location())) return false;
  tracking_ = true;
  highlighted_ = true;
  refreshLook();
  return true;
}

void ControlButton::claimedTouchMoved(Touch* touch) {
  if (!tracking_ || !touch) return;
  const bool inside = canBeTouched() && containsWorldPoint(touch->location());
  // Sliding out removes the highlight but keeps the claim, so sliding back in restores it and a
  // lift there still fires.
  if (inside != highlighted_) {
    highlighted_ = inside;
    refreshLook();
  }
}

void ControlButton::claimedTouchEnded(Touch* touch) {
  if (!tracking_) return;
  tracking_ = false;
  const bool inside = touch && canBeTouched() && containsWorldPoint(touch->location());
  highlighted_ = false;
  refreshLook();
  // Fired last, after the pressed state is cleared, because the handler may change the scene or
  // this button.
  if (inside) activate();
}

void ControlButton::claimedTouchCancelled(Touch*) {
  tracking_ = false;
  highlighted_ = false;
  refreshLook();
}

void ControlButton::onExit() {
  // Forgetting the finger here means that lifting it after the button has left the scene does not
  // fire the handler.
  tracking_ = false;
  highlighted_ = false;
  refreshLook();
  Node::onExit();
}

}  // namespace engine
