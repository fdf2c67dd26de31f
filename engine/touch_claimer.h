#pragma once
// A node that can take a touch for itself (a button). When a finger goes
// down, the Director asks the claimers of the running scene first, top-most
// (last drawn) first, skipping hidden subtrees; the first that claims it gets
// that finger's moves and its end, and no layer sees the finger at all.

namespace engine {

class Touch;

class TouchClaimer {
 public:
  virtual ~TouchClaimer() = default;
  // True to own this finger until it ends.
  virtual bool claimTouchBegan(Touch* touch) = 0;
  virtual void claimedTouchMoved(Touch* touch) = 0;
  virtual void claimedTouchEnded(Touch* touch) = 0;
  virtual void claimedTouchCancelled(Touch* touch) = 0;
};

}  // namespace engine
