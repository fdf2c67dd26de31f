#pragma once
// A full-screen node that can receive touches. Its content size is the
// Director's win size; it is placed by its bottom-left corner and scales and
// rotates about its middle.

#include <vector>

#include "engine/node.h"

namespace engine {

class Touch;

class Layer : public Node {
 public:
  Layer();
  static Layer* create();
  bool init() override;

  // A touch-enabled layer of the running scene receives every touch event.
  void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
  bool isTouchEnabled() const { return touchEnabled_; }

  virtual void onTouchesBegan(const std::vector<Touch*>& touches) { (void)touches; }
  virtual void onTouchesMoved(const std::vector<Touch*>& touches) { (void)touches; }
  virtual void onTouchesEnded(const std::vector<Touch*>& touches) { (void)touches; }
  virtual void onTouchesCancelled(const std::vector<Touch*>& touches) { (void)touches; }


 private:
  bool touchEnabled_ = false;
};

}  // namespace engine
