#pragma once
// The resource displays of the top bar and the shops: each is given the scene
// node of one display and writes the value into its child tag 1 (a label).

namespace engine {
class Node;
}

// Gold, crystals and score through GetStrFromInt; the int arguments are kept
// for the callers and not used.
void UpdateGoldUI(engine::Node* node, int unused);
void UpdateCristalUI(engine::Node* node);
void UpdateScoreUI(engine::Node* node);
// Food, and the bar (child 2 -> child 2) scaled to food / capacity.
void UpdateFoodUI(engine::Node* node, int unused);
// a < 0: the military value; b > 0: "a/b"; else a.
void UpdateMilitaryUI(engine::Node* node, int a, int b);
