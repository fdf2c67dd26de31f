#pragma once
// Hands nodes and custom values of a scene file to the game by name: a node
// marked as a member variable of the root or the owner, and the root's custom
// properties. True when the name was taken.

#include <string>

namespace engine {

class Node;
class Ref;

struct SceneCustomValue {
  enum class Type { Int, Float, Bool, String };
  Type type = Type::Int;
  int intValue = 0;
  float floatValue = 0;
  bool boolValue = false;
  std::string stringValue;
};

class MemberVariableAssigner {
 public:
  virtual ~MemberVariableAssigner() = default;
  virtual bool assignMemberVariable(Ref* target, const std::string& name, Node* node) = 0;
  virtual bool assignCustomProperty(Ref* target, const std::string& name, const SceneCustomValue& value) {
    (void)target;
    (void)name;
    (void)value;
    return false;
  }
};

}  // namespace engine
