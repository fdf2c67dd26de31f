/*
 * Declares actions that differ in what they store. The "To" classes keep an end value and the "By"
 * classes a change or factor, applied to whatever the node has when the action starts. Start
 * values are filled in by startWithTarget() and mean nothing before it, so one action object
 * serves one running target at a time.
 */
#pragma once
// Timed changes of one node property, linear in time.

#include "engine/action.h"
#include "engine/geometry.h"

namespace engine {

// Ends at the given position wherever the node starts.
class MoveTo : public ActionInterval {
 public:
  static MoveTo* create(float duration, const Vec2& position);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  MoveTo* clone() const override;

 private:
  // end_ comes from create(), start_ from the target.
  Vec2 start_, end_;
};

// Ends at the start position plus the delta.
class MoveBy : public ActionInterval {
 public:
  static MoveBy* create(float duration, const Vec2& delta);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  MoveBy* clone() const override;

 private:
  Vec2 start_, delta_;
};

class ScaleTo : public ActionInterval {
 public:
  static ScaleTo* create(float duration, float scale);
  static ScaleTo* create(float duration, float scaleX, float scaleY);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  ScaleTo* clone() const override;

 protected:
  // Protected because ScaleBy computes the end values itself and reuses update().
  float startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1;
};

// Multiplies the scale the node has when the action starts.
class ScaleBy : public ScaleTo {
 public:
  static ScaleBy* create(float duration, float scale);
  static ScaleBy* create(float duration, float scaleX, float scaleY);
  void startWithTarget(Node* target) override;
  ScaleBy* clone() const override;

 private:
  // The factors are kept apart from endX_ and endY_, which are recomputed at each start.
  float byX_ = 1, byY_ = 1;
};

// Turns the shorter way to an angle (degrees, clockwise).
class RotateTo : public ActionInterval {
 public:
  static RotateTo* create(float duration, float degrees);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  RotateTo* clone() const override;

 private:
  // delta_ is the signed turn from start_, at most 180 degrees either way.
  float start_ = 0, end_ = 0, delta_ = 0;
};

// Turns by the signed amount given, clockwise when positive, with no shortening.
class RotateBy : public ActionInterval {
 public:
  static RotateBy* create(float duration, float deltaDegrees);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  RotateBy* clone() const override;

 private:
  float start_ = 0, delta_ = 0;
};

class FadeTo : public ActionInterval {
 public:
  static FadeTo* create(float duration, uint8_t opacity);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  FadeTo* clone() const override;

 protected:
  // Shared with FadeIn and FadeOut, which only preset end_ in their create().
  uint8_t start_ = 255, end_ = 255;
};

// To full opacity.
class FadeIn : public FadeTo {
 public:
  static FadeIn* create(float duration);
  FadeIn* clone() const override;
};

// To full transparency.
class FadeOut : public FadeTo {
 public:
  static FadeOut* create(float duration);
  FadeOut* clone() const override;
};

// Changes the node's colour; its opacity is left alone.
class TintTo : public ActionInterval {
 public:
  static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  TintTo* clone() const override;

 private:
  Color3B start_, end_;
};

// Waits.
class DelayTime : public ActionInterval {
 public:
  static DelayTime* create(float duration);
  DelayTime* clone() const override;
};

}  // namespace engine
