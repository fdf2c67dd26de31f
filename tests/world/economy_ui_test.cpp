/*
 * Checks how the gold, food and military displays follow the economy's values. The fixture builds
 * the node tree that the updates search: a label under number 1 and a bar nested two levels deep
 * under number 2. Each test sets a value first and then calls the matching update, which writes
 * into that tree.
 */
#include <gtest/gtest.h>

#include "engine/label_bmfont.h"
#include "engine/node.h"
#include "engine/ref.h"
#include "world/economy.h"
#include "world/economy_ui.h"
#include "world_test_support.h"

namespace {

class EconomyUITest : public ::testing::Test, public WorldTest {
protected:
    EconomyUITest() {
        display = engine::Node::create();
        display->retain();
        // Made with new, so the fixture owns a reference until the release below; after that
        // display keeps the label alive and this pointer only borrows it.
        label = new engine::LabelBMFont();
        display->addChild(label, 0, 1);
        label->release();
        engine::Node* holder = engine::Node::create();
        display->addChild(holder, 0, 2);
        bar = engine::Node::create();
        holder->addChild(bar, 0, 2);
    }
    ~EconomyUITest() override {
        display->release();
        // No director runs here to drain the pool of created nodes.
        engine::AutoreleasePool::drain();
    }
    engine::Node* display = nullptr;
    engine::LabelBMFont* label = nullptr;
    engine::Node* bar = nullptr;
};

}  // namespace

TEST_F(EconomyUITest, DisplaysShowTheValuesAndTheFoodBar) {
    SetGold(12345);
    UpdateGoldUI(display, 0);
    EXPECT_EQ(label->string(), "12345");
    SetFood(150);
    // 150 of 100 would give a scale of 1.5, but the bar stops at 1 while the label still shows
    // 150.
    SetMaxFood(100);
    UpdateFoodUI(display, 0);
    EXPECT_EQ(label->string(), "150");
    EXPECT_FLOAT_EQ(bar->scaleX(), 1.0f);
    SetFood(25);
    UpdateFoodUI(display, 0);
    EXPECT_FLOAT_EQ(bar->scaleX(), 0.25f);
    // A maximum of 0 must give an empty bar instead of a division by zero.
    SetMaxFood(0);
    UpdateFoodUI(display, 0);
    EXPECT_FLOAT_EQ(bar->scaleX(), 0.0f);
}

TEST_F(EconomyUITest, MilitaryDisplayHasThreeForms) {
    SetMilitary(7);
    UpdateMilitaryUI(display, -1, 0);
    EXPECT_EQ(label->string(), "7");
    UpdateMilitaryUI(display, 3, 9);
    EXPECT_EQ(label->string(), "3/9");
    UpdateMilitaryUI(display, 4, 0);
    EXPECT_EQ(label->string(), "4");
    engine::Node* empty = engine::Node::create();
    empty->retain();
    UpdateMilitaryUI(empty, 4, 0);
    UpdateMilitaryUI(nullptr, 4, 0);
    empty->release();
}
