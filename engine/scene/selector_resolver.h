#pragma once
// How a scene file's buttons and timeline callbacks find the game's code: the
// reader asks by name, with the object the file binds the name to (the file's
// root node or the reader's owner). An empty function means "not mine".

#include <functional>
#include <string>

namespace engine {

class Node;
class Ref;

// Called with the button (control and menu selectors) or with the root node
// of the file whose timeline reached the callback (call-function selectors).
using SceneHandler = std::function<void(Node* sender)>;

class SelectorResolver {
 public:
  virtual ~SelectorResolver() = default;

  // A button of kind "menu_item".
  virtual SceneHandler resolveMenuItemSelector(Ref* target, const std::string& name) {
    (void)target;
    (void)name;
    return nullptr;
  }
  // A button of kind "button": fired on touch up inside.
  virtual SceneHandler resolveControlSelector(Ref* target, const std::string& name) {
    (void)target;
    (void)name;
    return nullptr;
  }
  // A timeline's callback keyframe.
  virtual SceneHandler resolveCallFuncSelector(Ref* target, const std::string& name) {
    (void)target;
    (void)name;
    return nullptr;
  }
};

}  // namespace engine
