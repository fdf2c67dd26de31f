/*
 * Shows the player's resources: each call reads the value through the accessors of world/economy.h
 * and writes it as text into one display's label. Nothing is remembered here, so a display keeps
 * its old text until its function is called again.
 */
#include "world/economy_ui.h"

#include <algorithm>
#include <cstdio>

#include "engine/node.h"
#include "framework/geometry.h"
#include "presentation/text_fonts.h"
#include "world/economy.h"

namespace {

void ShowNumber(engine::Node* node, int value) {
    if (!node) return;
    M_SetNodeText(node->getChildByTag(1), GetStrFromInt(value));
}

}  // namespace

void UpdateGoldUI(engine::Node* node, int) { ShowNumber(node, GetGold()); }
void UpdateCristalUI(engine::Node* node) { ShowNumber(node, GetCristal()); }
void UpdateScoreUI(engine::Node* node) { ShowNumber(node, GetScore()); }

void UpdateFoodUI(engine::Node* node, int) {
    if (!node) return;
    ShowNumber(node, GetFood());
    engine::Node* holder = node->getChildByTag(2);
    engine::Node* bar = holder ? holder->getChildByTag(2) : nullptr;
    if (!bar) return;
    int capacity = GetMaxFood();
    // Food 150 at capacity 100 gives 1.5, clamped below to a full bar; capacity 0 gives an empty
    // bar and avoids the division.
    float fill = capacity > 0 ? static_cast<float>(GetFood()) / static_cast<float>(capacity) : 0.0f;
    bar->setScaleX(std::min(1.0f, std::max(0.0f, fill)));
}

void UpdateMilitaryUI(engine::Node* node, int a, int b) {
    if (!node || !node->getChildByTag(1)) return;
    char text[32];
    if (a < 0) {
        std::snprintf(text, sizeof text, "%d", GetMilitary());
    } else if (b > 0) {
        std::snprintf(text, sizeof text, "%d/%d", a, b);
    } else {
        std::snprintf(text, sizeof text, "%d", a);
    }
    M_SetNodeText(node->getChildByTag(1), text);
}
