/*
 * Connects the names a scene file gives its buttons and timeline callbacks to methods of the
 * file's root node. The resolvers look a name up and return a handler bound to this node; a key
 * handler, when called, passes its own name to TouchButton. Closing goes through M_RemoveCCBI,
 * reached from the remove callback or from the end of the timeline of that name.
 */
#include "presentation/mnode.h"

#include <cstring>

#include "core/key_dispatch.h"
#include "framework/log.h"
#include "presentation/scene_files.h"

namespace {

using KeyMember = void (MNode::*)();

struct KeySelector {
  const char* name;
  KeyMember member;
};

// Makes the string and the method pointer from one token, so the two cannot drift apart: KEY_OK
// becomes {"KEY_OK", &MNode::KEY_OK}. A new key also needs its declaration in the class and its
// body further down.
#define MNODE_KEY(name) {#name, &MNode::name}
const KeySelector kKeySelectors[] = {
    MNODE_KEY(KEY_OK),           MNODE_KEY(KEY_OPTION),        MNODE_KEY(KEY_BACK),
    MNODE_KEY(KEY_YES),          MNODE_KEY(KEY_NO),            MNODE_KEY(KEY_NEXT),
    MNODE_KEY(KEY_PREV),         MNODE_KEY(KEY_NORMAL),        MNODE_KEY(KEY_KING),
    MNODE_KEY(KEY_ATTACK),       MNODE_KEY(KEY_DEFENSE),       MNODE_KEY(KEY_ALL_ATTACK),
    MNODE_KEY(KEY_ALL_FORMATION), MNODE_KEY(KEY_SELECT_TROOP), MNODE_KEY(KEY_ADD_TROOP),
    MNODE_KEY(KEY_ADD_TROOP_CLOSE), MNODE_KEY(KEY_SHOP),       MNODE_KEY(KEY_CASH_SHOP),
    MNODE_KEY(KEY_TROOP),        MNODE_KEY(KEY_RANK),          MNODE_KEY(KEY_VOK),
    MNODE_KEY(KEY_VOK_LOGOUT),   MNODE_KEY(KEY_FACEBOOK_ILIKE), MNODE_KEY(KEY_PLUS_FOOD),
    MNODE_KEY(KEY_PLUS_GOLD),    MNODE_KEY(KEY_PLUS_CRISTAL),  MNODE_KEY(KEY_PLUS_MILLITARY),
    MNODE_KEY(KEY_AGREE),
};
#undef MNODE_KEY

// The handler keeps a plain pointer and takes no reference, so it must not be called once the node
// is gone. The sender argument is ignored.
engine::SceneHandler bind(MNode* node, KeyMember member) {
  return [node, member](engine::Node*) { (node->*member)(); };
}

}  // namespace

MNode* MNode::create() {
  return engine::createAutoreleased<MNode>([](MNode* node) { return node->init(); });
}

MNode::~MNode() {
  // The manager goes with this node; make sure it cannot call back into it.
  if (engine::AnimationManager* manager = engine::AnimationManager::of(this)) {
    // A delegate set to some other object is left in place.
    if (manager->delegate() == this) manager->setDelegate(nullptr);
  }
}

bool MNode::assignMemberVariable(engine::Ref*, const std::string&, engine::Node*) { return false; }

bool MNode::assignCustomProperty(engine::Ref*, const std::string&, const engine::SceneCustomValue&) { return false; }

engine::SceneHandler MNode::resolveMenuItemSelector(engine::Ref*, const std::string&) { return nullptr; }

engine::SceneHandler MNode::resolveControlSelector(engine::Ref* target, const std::string& name) {
  // The cast yields the Ref part of this object, so like is compared with like. Any other target
  // gets null, even for a known key name.
  if (target != static_cast<engine::Ref*>(this)) return nullptr;
  for (const KeySelector& key : kKeySelectors) {
    if (name == key.name) return bind(this, key.member);
  }
  return nullptr;
}

engine::SceneHandler MNode::resolveCallFuncSelector(engine::Ref* target, const std::string& name) {
  if (target != static_cast<engine::Ref*>(this)) return nullptr;
  if (name == "Remove" || name == "remove") return bind(this, &MNode::remove);
  if (name == "StopSound") return bind(this, &MNode::stopSound);
  // The one key a timeline can fire; the others resolve only for controls.
  if (name == "KEY_BACK") return bind(this, &MNode::KEY_BACK);
  return nullptr;
}

void MNode::onNodeLoaded(engine::Node*, engine::NodeLoader*) { MLog(">> MNode loaded..."); }

void MNode::completedAnimationSequenceNamed(const std::string& name) {
  MLog(">> MNode Complete Animation!!");
  // Only the lower-case name counts here, whereas the callback resolver also accepts "Remove".
  if (name == "remove") M_RemoveCCBI(this);
}

void MNode::remove() { M_RemoveCCBI(this); }

void MNode::stopSound() {}

// Each body fires the method's own name: KEY_OK() calls TouchButton("KEY_OK").
#define MNODE_KEY_BODY(name) \
  void MNode::name() { TouchButton(#name); }
MNODE_KEY_BODY(KEY_OK)
MNODE_KEY_BODY(KEY_OPTION)
MNODE_KEY_BODY(KEY_BACK)
MNODE_KEY_BODY(KEY_YES)
MNODE_KEY_BODY(KEY_NO)
MNODE_KEY_BODY(KEY_NEXT)
MNODE_KEY_BODY(KEY_PREV)
MNODE_KEY_BODY(KEY_NORMAL)
MNODE_KEY_BODY(KEY_KING)
MNODE_KEY_BODY(KEY_ATTACK)
MNODE_KEY_BODY(KEY_DEFENSE)
MNODE_KEY_BODY(KEY_ALL_ATTACK)
MNODE_KEY_BODY(KEY_ALL_FORMATION)
MNODE_KEY_BODY(KEY_SELECT_TROOP)
MNODE_KEY_BODY(KEY_ADD_TROOP)
MNODE_KEY_BODY(KEY_ADD_TROOP_CLOSE)
MNODE_KEY_BODY(KEY_SHOP)
MNODE_KEY_BODY(KEY_CASH_SHOP)
MNODE_KEY_BODY(KEY_TROOP)
MNODE_KEY_BODY(KEY_RANK)
MNODE_KEY_BODY(KEY_VOK)
MNODE_KEY_BODY(KEY_VOK_LOGOUT)
MNODE_KEY_BODY(KEY_FACEBOOK_ILIKE)
MNODE_KEY_BODY(KEY_PLUS_FOOD)
MNODE_KEY_BODY(KEY_PLUS_GOLD)
MNODE_KEY_BODY(KEY_PLUS_CRISTAL)
MNODE_KEY_BODY(KEY_PLUS_MILLITARY)
MNODE_KEY_BODY(KEY_AGREE)
#undef MNODE_KEY_BODY
