#pragma once
// Told when a node of a scene file is complete: its properties are set and its
// children added. A root node hears it after the whole file is built and its
// animation manager is attached, before the auto-play timeline first steps.

namespace engine {

class Node;
class NodeLoader;

class NodeLoaderListener {
 public:
  virtual ~NodeLoaderListener() = default;
  virtual void onNodeLoaded(Node* node, NodeLoader* loader) = 0;
};

}  // namespace engine
