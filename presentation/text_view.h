#pragma once
// A TrueType text clipped to a screen rectangle that scrolls vertically with
// a finger, as far as the finger goes. It takes a finger that goes down
// inside its rectangle (the screen beneath does not see that finger).

#include "engine/label_ttf.h"
#include "engine/touch_claimer.h"

class CCTextView : public engine::LabelTTF, public engine::TouchClaimer {
 public:
  static CCTextView* create(const std::string& text, const engine::Size& dimensions,
                            engine::TextHAlignment hAlignment, engine::TextVAlignment vAlignment,
                            const std::string& fontName, float fontSize);
  bool initWithString(const std::string& text, const engine::Size& dimensions, engine::TextHAlignment hAlignment,
                      engine::TextVAlignment vAlignment, const std::string& fontName, float fontSize);

  // Game coordinates (top-left origin, y down), fixed on the screen.
  void SetClipRect(const engine::Rect& rect) { clipRect = rect; }

  void visit(engine::Renderer& renderer, const engine::AffineTransform& parentWorld, uint8_t parentOpacity,
             const engine::Color3B& parentColor) override;

  bool claimTouchBegan(engine::Touch* touch) override;
  void claimedTouchMoved(engine::Touch* touch) override;
  void claimedTouchEnded(engine::Touch*) override {}
  void claimedTouchCancelled(engine::Touch*) override {}

  engine::Rect clipRect;
  float scrollOffset = 0;
  float startY = 0, startX = 0;  // the view's position when the finger went down
  float touchStartY = 0;         // engine y of the finger then

 private:
  bool clipContains(const engine::Touch* touch) const;
};
