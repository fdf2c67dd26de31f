/*
 * Runs effect scenes from creation to removal through the shared list __FXArray. M_AddFX loads a
 * scene, makes its clFX root the delegate of its animation manager and stores a reference. The end
 * of a timeline only sets a flag, which M_UpdateFX looks for later; M_RemoveFX empties the list
 * whatever the flags say.
 */
#include "presentation/fx.h"

#include <memory>

#include "framework/log.h"
#include "presentation/scene_files.h"
#include "presentation/stage.h"

std::vector<engine::RefPtr<engine::Node>>* __FXArray = nullptr;

clFX* clFX::create() {
  return engine::createAutoreleased<clFX>([](clFX* fx) { return fx->init(); });
}

bool clFX::init() {
  MLog("clFX::init()");
  finished = 0;
  return Node::init();
}

clFX::~clFX() {
  // The manager must not keep a pointer to a destroyed delegate; the comparison leaves a delegate
  // set by someone else in place.
  if (engine::AnimationManager* manager = engine::AnimationManager::of(this)) {
    if (manager->delegate() == this) manager->setDelegate(nullptr);
  }
}

void clFX::onNodeLoaded(engine::Node*, engine::NodeLoader*) {}

void clFX::completedAnimationSequenceNamed(const std::string&) { finished = 1; }

void clFX::onExit() {
  MLog("clFX::onExit()");
  Node::onExit();
}

namespace {

void removeEffect(engine::Node* effect) {
  effect->removeAllChildren(true);
  effect->removeFromParent(true);
}

}  // namespace

engine::Node* M_AddFX(const char* name, float x, float y) {
  if (!__FXArray) __FXArray = new std::vector<engine::RefPtr<engine::Node>>();
  engine::Node* root = M_AddClassCCBI(M_GetCurrentLayer(), name, "clFX", std::make_shared<clFXLoader>(), nullptr);
  if (!root) return nullptr;
  // A root that is not a clFX is still placed and listed, but M_UpdateFX passes over it, so it
  // stays listed until M_RemoveFX.
  auto* fx = dynamic_cast<clFX*>(root);
  engine::AnimationManager* manager = engine::AnimationManager::of(root);
  if (fx && manager) {
    manager->setDelegate(fx);
  } else if (!fx) {
    MLog1(">> !ERROR : M_AddFX - the root of %s is not a clFX", name);
  }
  // Game y grows downwards and the node's upwards: with a screen height of 640, y 100 becomes 540.
  root->setPosition(x, mg.screenHeight - y);
  if (engine::Node* parent = root->parent()) {
    parent->reorderChild(root, static_cast<int>(y));
  } else {
    root->setLocalZOrder(static_cast<int>(y));
  }
  __FXArray->push_back(root);
  return root;
}

void M_UpdateFX() {
  if (!__FXArray) return;
  std::vector<engine::RefPtr<engine::Node>> done;
  for (auto it = __FXArray->begin(); it != __FXArray->end();) {
    auto* fx = dynamic_cast<clFX*>(it->get());
    if (fx && fx->finished) {
      done.push_back(*it);
      it = __FXArray->erase(it);
    } else {
      ++it;
    }
  }
  // Removal waits until the loop is over, so nothing it triggers can disturb the iterator; `done`
  // keeps the nodes alive meanwhile.
  for (auto& effect : done) removeEffect(effect.get());
}

void M_RemoveFX() {
  if (!__FXArray) return;
  std::vector<engine::RefPtr<engine::Node>> all;
  // The list is detached and the global cleared before any node goes, so an effect added during
  // removal would start a new list.
  all.swap(*__FXArray);
  delete __FXArray;
  __FXArray = nullptr;
  for (auto& effect : all) removeEffect(effect.get());
}
