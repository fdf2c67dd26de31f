#pragma once
// Makes the node object for one record of a scene file. The reader then sets
// the record's properties on it: those of Node on every node, and those of a
// kind (frame, text, ...) when the made node is of that engine class, so a
// game class derived from Node or Sprite gets what applies to it.

#include <memory>

#include "engine/scene/scene_document.h"

namespace engine {

class Node;

class NodeLoader {
 public:
  virtual ~NodeLoader() = default;
  // A new node, autoreleased like create(); null fails the whole file.
  virtual Node* createNode(const SceneDocument& document, const SceneNodeRecord& record) = 0;
};

// The loader of a class with a static create().
template <class T>
class ClassNodeLoader : public NodeLoader {
 public:
  Node* createNode(const SceneDocument&, const SceneNodeRecord&) override { return T::create(); }
};

// The engine's own loader for each built-in kind (node, layer, colour layer,
// sprite, the two labels, button). Nested files have no loader: the reader
// builds them.
std::shared_ptr<NodeLoader> defaultNodeLoader(SceneNodeKind kind);

}  // namespace engine
