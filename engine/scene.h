#pragma once
// The root of what the Director draws. Like a layer, its content size is the
// win size, placed by its corner.

#include "engine/node.h"

namespace engine {

class Scene : public Node {
 public:
  Scene();
  static Scene* create();
  bool init() override;

};

}  // namespace engine
