#pragma once
// The root class of the game's screens and popups in scene files ("MNode").
// It resolves its own file's button and timeline callbacks: a button named
// after a key ("KEY_OK", ...) fires that key through TouchButton, and the
// timeline callbacks "remove"/"Remove", "StopSound" and "KEY_BACK" are its
// own. Names bound to any other node (a child, a nested file's root, the
// owner) are not its business. When its "remove" timeline ends it removes
// itself, so a popup closes by running that timeline.

#include <string>

#include "engine/node.h"
#include "engine/scene/animation_manager.h"
#include "engine/scene/member_variable_assigner.h"
#include "engine/scene/node_loader.h"
#include "engine/scene/node_loader_listener.h"
#include "engine/scene/selector_resolver.h"

class MNode : public engine::Node,
              public engine::MemberVariableAssigner,
              public engine::NodeLoaderListener,
              public engine::SelectorResolver,
              public engine::AnimationManagerDelegate {
 public:
  static MNode* create();

  bool assignMemberVariable(engine::Ref* target, const std::string& name, engine::Node* node) override;
  bool assignCustomProperty(engine::Ref* target, const std::string& name,
                            const engine::SceneCustomValue& value) override;
  engine::SceneHandler resolveMenuItemSelector(engine::Ref* target, const std::string& name) override;
  engine::SceneHandler resolveControlSelector(engine::Ref* target, const std::string& name) override;
  engine::SceneHandler resolveCallFuncSelector(engine::Ref* target, const std::string& name) override;
  void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
  void completedAnimationSequenceNamed(const std::string& name) override;

  void remove();
  void stopSound();

  // One per key name of the scene files; each fires its own name.
  void KEY_OK();
  void KEY_OPTION();
  void KEY_BACK();
  void KEY_YES();
  void KEY_NO();
  void KEY_NEXT();
  void KEY_PREV();
  void KEY_NORMAL();
  void KEY_KING();
  void KEY_ATTACK();
  void KEY_DEFENSE();
  void KEY_ALL_ATTACK();
  void KEY_ALL_FORMATION();
  void KEY_SELECT_TROOP();
  void KEY_ADD_TROOP();
  void KEY_ADD_TROOP_CLOSE();
  void KEY_SHOP();
  void KEY_CASH_SHOP();
  void KEY_TROOP();
  void KEY_RANK();
  void KEY_VOK();
  void KEY_VOK_LOGOUT();
  void KEY_FACEBOOK_ILIKE();
  void KEY_PLUS_FOOD();
  void KEY_PLUS_GOLD();
  void KEY_PLUS_CRISTAL();
  void KEY_PLUS_MILLITARY();
  void KEY_AGREE();

 protected:
  ~MNode() override;
};

class MNodeLoader : public engine::ClassNodeLoader<MNode> {};
