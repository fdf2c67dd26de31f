#pragma once
// Loading scene files (".ccbi") into the game's layers, running their
// timelines and removing them. Every loader prepares the texts of the scene
// for the current language (text_fonts.h).
//
// Ownership: the M_Make... functions hand the caller one reference to the
// root (retained, added nowhere); M_Add... functions give the root to the
// layer. Null when the file cannot be read.

#include <memory>
#include <vector>

#include "engine/ref.h"

namespace engine {
class AnimationManagerDelegate;
class Node;
class NodeLoader;
}  // namespace engine

// The list M_MakeCCBILayer creates; nothing adds to it.
extern std::vector<engine::RefPtr<engine::Node>>* __ccbiLayerArray;

// At (x, y) in engine coordinates, with the shared loader library.
engine::Node* M_MakeCCBI(float x, float y, const char* name, float scale);
// At (x, y) in game coordinates, added to the current layer with the current z order.
engine::Node* M_AddCCBI(float x, float y, const char* name, float scale);
engine::Node* M_MakeLayer(const char* name);
engine::Node* M_AddLayer(const char* name);
// A file whose root is an "MNode": its buttons and callbacks reach the key
// dispatch, and the root hears when its timelines end.
engine::Node* M_MakeCCBILayer(const char* name);
engine::Node* M_AddCCBILayer(const char* name);
// With `className` made by `loader` (a new library) or the shared library;
// `delegate` hears the file's timelines end. Added to `parent`.
engine::Node* M_AddClassCCBI(engine::Node* parent, const char* name, const char* className,
                             std::shared_ptr<engine::NodeLoader> loader, engine::AnimationManagerDelegate* delegate);

// Runs a timeline of a loaded file's root.
void M_RunCCBI(engine::Node* node, const char* timeline);
// Removes the node's children and the node itself, with clean-up.
void M_RemoveCCBI(engine::Node* node);
void M_UpdateAllCCBILayer();
void M_RemoveAllCCBILayer();
