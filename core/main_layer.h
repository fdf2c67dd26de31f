#pragma once
// The main layer: the one scene layer that receives touches, owns the game's
// three timers (every frame, every 0.2 s, every second) and draws the game.

#include <vector>

#include "core/touch_gestures.h"
#include "engine/layer.h"

namespace engine {
class Scene;
class Touch;
}  // namespace engine

extern engine::Scene* thisScene;

class MainLayer : public engine::Layer {
 public:
  static engine::Scene* scene();
  static MainLayer* create();

  bool init() override;
  void update(float dt) override;
  void visit(engine::Renderer& renderer, const engine::AffineTransform& parentWorld, uint8_t parentOpacity,
             const engine::Color3B& parentColor) override;

  void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
  void onTouchesMoved(const std::vector<engine::Touch*>& touches) override;
  void onTouchesEnded(const std::vector<engine::Touch*>& touches) override;
  void onTouchesCancelled(const std::vector<engine::Touch*>& touches) override;

  void gameUpdate(float dt);
  void gameLogic(float dt);
  void gameSec(float dt);

  // Timeline completion callback named by scene files.
  void finishAnimation();

  // Desktop mouse wheel: zoom as a pinch of the given number of points would.
  void zoomByPinchPoints(float points);

  float pinchStartDistance() const { return pinch_.pinchStartDistance; }
  float pinchLastExcess() const { return pinch_.pinchLastExcess; }

 private:
  PinchState pinch_{};
};

void AddLayerToScene(engine::Node* node, int z);
