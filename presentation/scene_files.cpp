/*
 * Reads scene files into node trees and either hands the root to the caller or attaches it to a
 * layer. A read goes through readScene, which also localizes the texts; the makers then retain and
 * place the root, and addRetained turns that reference into the layer's. Timelines and
 * end-of-timeline delegates are reached through the AnimationManager looked up from the root.
 */
#include "presentation/scene_files.h"

#include "engine/node.h"
#include "engine/scene/animation_manager.h"
#include "engine/scene/node_loader_library.h"
#include "engine/scene/scene_reader.h"
#include "framework/log.h"
#include "presentation/mnode.h"
#include "presentation/stage.h"
#include "presentation/text_fonts.h"

// Null until the first M_MakeCCBILayer call, which creates it even if its file then fails to load.
std::vector<engine::RefPtr<engine::Node>>* __ccbiLayerArray = nullptr;

namespace {

// An empty name gives null silently, a failed read gives null with a log line. No reference is
// taken here, so the caller has to retain the root or add it to a parent.
engine::Node* readScene(const std::shared_ptr<engine::NodeLoaderLibrary>& library, const char* name) {
  if (!name || !*name) return nullptr;
  engine::SceneReader reader(library);
  engine::Node* root = reader.readNodeGraphFromFile(name);
  if (!root) {
    MLog1(">> Fail! scene file not loaded: %s", name);
    return nullptr;
  }
  M_LocalizeNodeTree(root);
  return root;
}

engine::Node* addRetained(engine::Node* root, bool withOrder) {
  if (!root) return nullptr;
  if (engine::Node* layer = M_GetCurrentLayer()) {
    if (withOrder) {
      layer->addChild(root, M_GetZOrder());
    } else {
      layer->addChild(root);
    }
  }
  // The layer holds its own reference after addChild, so the maker's one is given up here. Callers
  // of the M_Add functions must not release the returned pointer.
  root->release();
  return root;
}

}  // namespace

engine::Node* M_MakeCCBI(float x, float y, const char* name, float scale) {
  engine::Node* root = readScene(engine::NodeLoaderLibrary::shared(), name);
  if (!root) return nullptr;
  root->retain();
  root->setPosition(x, y);
  root->setScale(scale);
  return root;
}

engine::Node* M_AddCCBI(float x, float y, const char* name, float scale) {
  // Game y is flipped before the maker sees it: on a screen 320 high, y 100 becomes 220.
  return addRetained(M_MakeCCBI(x, mg.screenHeight - y, name, scale), true);
}

engine::Node* M_MakeLayer(const char* name) { return M_MakeCCBI(0, 0, name, 1.0f); }

engine::Node* M_AddLayer(const char* name) { return addRetained(M_MakeLayer(name), false); }

engine::Node* M_MakeCCBILayer(const char* name) {
  auto library = engine::NodeLoaderLibrary::shared();
  // Has to come before readScene, which builds the nodes through this library. The registration
  // goes into the shared library, so it outlasts this call.
  library->registerLoader("MNode", std::make_shared<MNodeLoader>());
  if (!__ccbiLayerArray) __ccbiLayerArray = new std::vector<engine::RefPtr<engine::Node>>();
  engine::Node* root = readScene(library, name);
  if (!root) return nullptr;
  root->retain();
  root->setPosition(0, 0);
  // A root of another class is still returned, but it gets no delegate and so hears no timeline
  // end.
  auto* node = dynamic_cast<MNode*>(root);
  engine::AnimationManager* manager = engine::AnimationManager::of(root);
  if (node && manager) {
    manager->setDelegate(node);
  } else if (!node) {
    MLog1(">> !ERROR : M_MakeCCBILayer - the root of %s is not an MNode", name);
  }
  return root;
}

engine::Node* M_AddCCBILayer(const char* name) { return addRetained(M_MakeCCBILayer(name), false); }

engine::Node* M_AddClassCCBI(engine::Node* parent, const char* name, const char* className,
                             std::shared_ptr<engine::NodeLoader> loader, engine::AnimationManagerDelegate* delegate) {
  std::shared_ptr<engine::NodeLoaderLibrary> library = engine::NodeLoaderLibrary::shared();
  // Both a class name and a loader are needed, otherwise the shared library is used. The separate
  // library keeps this registration out of other loads.
  if (className && *className && loader) {
    library = engine::NodeLoaderLibrary::newDefaultLibrary();
    library->registerLoader(className, std::move(loader));
  }
  engine::Node* root = readScene(library, name);
  if (!root) return nullptr;
  if (delegate) {
    if (engine::AnimationManager* manager = engine::AnimationManager::of(root)) manager->setDelegate(delegate);
  }
  if (parent) {
    parent->addChild(root);
  } else {
    MLog1(">> !ERROR : M_AddClassCCBI - no parent for %s", name);
  }
  return root;
}

void M_RunCCBI(engine::Node* node, const char* timeline) {
  if (!node || !timeline) return;
  if (engine::AnimationManager* manager = engine::AnimationManager::of(node)) manager->runAnimations(timeline);
}

void M_RemoveCCBI(engine::Node* node) {
  MLog(">> Remove Node!!");
  if (!node) return;
  // This reference keeps the node alive through both removals, even if the parent held the last
  // other one.
  engine::RefPtr<engine::Node> keep(node);
  node->removeAllChildren(true);
  node->removeFromParent(true);
}

// Nothing marks entries for removal, so there is nothing to take away.
void M_UpdateAllCCBILayer() {}

void M_RemoveAllCCBILayer() {
  if (!__ccbiLayerArray) return;
  for (auto& node : *__ccbiLayerArray) node->removeFromParent(true);
  delete __ccbiLayerArray;
  // Back to null so that the next M_MakeCCBILayer creates a new list instead of using the deleted
  // one.
  __ccbiLayerArray = nullptr;
}
