#pragma once
// Builds node trees from scene files (".ccbi", see docs/SCENE_FORMAT.md).
//
//   SceneReader reader;                       // the shared loader library
//   reader.setOwner(unit);                    // optional: callbacks bound to "owner"
//   Node* root = reader.readNodeGraphFromFile("ccbi_unit/knight.ccbi");
//   AnimationManager::of(root)->runAnimations("walk");
//
// A file is read through FileUtils and decoded once; later reads of the same
// name reuse the decoded document (SceneDocumentCache), so building the same
// picture many times costs only the node objects. The returned root is
// autoreleased (retain or add it), its user object is the file's
// AnimationManager, and the auto-play timeline, if any, has been started.
//
// Names are resolved while building: a button's selector and a timeline's
// callback are asked first of their target (the root node, or the owner)
// when it is a SelectorResolver, then of the reader's resolver, always with
// that target; a name nobody resolves is logged once per file and stays
// unbound. Member variables go the same way through MemberVariableAssigner.
//
// A damaged or missing file gives null and one log line ">> Fail! scene file
// <name>: <what>". A nested file that cannot be built (missing, damaged, more
// than kSceneMaxNesting deep, or including itself) leaves an empty node in its
// place, with the log line, so the screen around it still works.

#include <memory>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/scene/animation_manager.h"
#include "engine/scene/member_variable_assigner.h"
#include "engine/scene/node_loader_library.h"
#include "engine/scene/node_loader_listener.h"
#include "engine/scene/scene_document.h"
#include "engine/scene/selector_resolver.h"
#include "engine/scene/scene_document_cache.h"
#include "engine/scene/scene_layout.h"

namespace engine {

class Node;
class Ref;

class SceneReader {
 public:
  explicit SceneReader(std::shared_ptr<NodeLoaderLibrary> library = NodeLoaderLibrary::shared());

  // What "owner" means in the file; not retained.
  void setOwner(Ref* owner) { owner_ = owner; }
  Ref* owner() const { return owner_; }
  // Asked after the target itself; not retained.
  void setSelectorResolver(SelectorResolver* resolver) { resolver_ = resolver; }
  void setMemberVariableAssigner(MemberVariableAssigner* assigner) { assigner_ = assigner; }
  // Told about the root once it is complete (nodes that are listeners
  // themselves are told in any case).
  void setNodeLoaderListener(NodeLoaderListener* listener) { listener_ = listener; }
  // The box the root's position and size percentages refer to. Default: the
  // Director's win size, or the file's design size without a Director.
  void setRootContainerSize(const Size& size) { containerSize_ = size; hasContainerSize_ = true; }

  Node* readNodeGraphFromFile(const std::string& fileName);
  // From bytes already in memory; `name` is for log lines (not cached).
  Node* readNodeGraphFromData(const uint8_t* bytes, size_t size, const std::string& name);
  Node* readNodeGraphFromDocument(std::shared_ptr<const SceneDocument> document, const std::string& name);

  // The manager of the last root this reader built (null after a failure);
  // not retained: valid while that root lives.
  AnimationManager* animationManager() const { return lastManager_; }
  const std::shared_ptr<NodeLoaderLibrary>& library() const { return library_; }

 private:
  struct Build;
  Node* buildFile(std::shared_ptr<const SceneDocument> document, const std::string& name, int depth,
                  std::vector<std::string>& openFiles, const Size& containerSize);
  Node* buildNode(Build& build, uint32_t index, const Size& parentSize);
  void applyProperties(Build& build, Node* node, const SceneNodeRecord& record, const Size& parentSize);
  void applyButton(Build& build, Node* node, const SceneNodeRecord& record);
  void assignMember(Build& build, Node* node, const SceneNodeRecord& record);
  void assignCustomProperties(Build& build, Node* node, const SceneNodeRecord& record);
  SceneHandler resolve(Build& build, SceneTarget target, SceneSelectorKind kind, bool callFunc,
                       const std::string& name, const char* what);
  Size defaultContainerSize(const SceneDocument& document) const;

  std::shared_ptr<NodeLoaderLibrary> library_;
  Ref* owner_ = nullptr;
  SelectorResolver* resolver_ = nullptr;
  MemberVariableAssigner* assigner_ = nullptr;
  NodeLoaderListener* listener_ = nullptr;
  Size containerSize_;
  bool hasContainerSize_ = false;
  AnimationManager* lastManager_ = nullptr;
};

}  // namespace engine
