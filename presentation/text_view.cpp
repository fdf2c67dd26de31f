/*
 * Draws a text label through a clip rectangle that stays still on the screen, and moves the whole
 * label with a finger that went down inside it. The touch-down stores the finger's height and the
 * label's position, and later moves are measured from these stored values, so claimTouchBegan has
 * to accept the finger before claimedTouchMoved can work.
 */
#include "presentation/text_view.h"

#include "engine/renderer.h"
#include "engine/touch.h"
#include "presentation/stage.h"

CCTextView* CCTextView::create(const std::string& text, const engine::Size& dimensions,
                               engine::TextHAlignment hAlignment, engine::TextVAlignment vAlignment,
                               const std::string& fontName, float fontSize) {
  return engine::createAutoreleased<CCTextView>([&](CCTextView* view) {
    return view->initWithString(text, dimensions, hAlignment, vAlignment, fontName, fontSize);
  });
}

bool CCTextView::initWithString(const std::string& text, const engine::Size& dimensions,
                                engine::TextHAlignment hAlignment, engine::TextVAlignment vAlignment,
                                const std::string& fontName, float fontSize) {
  return LabelTTF::initWithString(text, fontName, fontSize, dimensions, hAlignment, vAlignment);
}

// The flip subtracts the height too, because the engine's rectangle starts at its bottom edge: on
// a screen 320 high, y 40 with height 100 becomes 320 - 40 - 100 = 180.
void CCTextView::visit(engine::Renderer& renderer, const engine::AffineTransform& parentWorld, uint8_t parentOpacity,
                       const engine::Color3B& parentColor) {
  // The clip rectangle in the engine's y-up screen points.
  renderer.pushClipRect(engine::Rect{clipRect.origin.x, mg.screenHeight - clipRect.origin.y - clipRect.size.height,
                                     clipRect.size.width, clipRect.size.height});
  LabelTTF::visit(renderer, parentWorld, parentOpacity, parentColor);
  renderer.popClipRect();
}

bool CCTextView::clipContains(const engine::Touch* touch) const {
  const engine::Vec2 p = touch->locationInView();
  return clipRect.contains(p);
}

bool CCTextView::claimTouchBegan(engine::Touch* touch) {
  if (!isVisible() || !clipContains(touch)) return false;
  touchStartY = touch->location().y;
  startX = x();
  startY = y();
  return true;
}

void CCTextView::claimedTouchMoved(engine::Touch* touch) {
  // A finger outside the rectangle leaves the label where it is. Once back inside, the label jumps
  // to the full distance from the touch-down, since no step is added up.
  if (!clipContains(touch)) return;
  // A finger going from 100 up to 130 gives -30, and a label that began at 200 lands on 230.
  scrollOffset = touchStartY - touch->location().y;
  setPosition(startX, startY - scrollOffset);
}
