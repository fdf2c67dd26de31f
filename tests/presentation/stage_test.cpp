// The framework's layer table and drawing state.

#include <gtest/gtest.h>

#include "engine/node.h"
#include "engine/ref.h"
#include "presentation/stage.h"

namespace {

// Choosing the empty entry 12 splits the state: the index becomes 12 and M_GetCurrentLayer gives
// layer 0, while __pDrawLayer stays on layer 3.
TEST(Stage, EmptyLayerEntryFallsBackToLayerZero) {
  engine::Node* zero = engine::Node::create();
  engine::Node* three = engine::Node::create();
  InitLayerAll();
  CreateLayer(0, zero);
  CreateLayer(3, three);
  M_SetLayer(3, 40);
  EXPECT_EQ(__pDrawLayer, three);
  M_SetLayer(12, -1);
  EXPECT_EQ(__pDrawLayer, three) << "an empty entry keeps the draw layer";
  EXPECT_EQ(M_GetZOrder(), 40) << "a negative z keeps the order";
  EXPECT_EQ(M_GetCurrentLayer(), zero);
  EXPECT_EQ(M_GetCurrentLayerIndex(), 12);
  // The table is emptied before the drain, or its entries would point to freed nodes.
  InitLayerAll();
  // The table only borrowed them; the pool owns the two new nodes.
  engine::AutoreleasePool::drain();
}

// The ends are moved inwards, 255 to 254 and 0 to 1, and 128 passes unchanged. Only
// M_SetImageColor(0) stores a real 0.
TEST(Stage, ImageTintNeverHoldsZeroOrFullWhite) {
  M_SetImageColorRGB(255, 0, 128);
  EXPECT_EQ(mg.imageR, 254);
  EXPECT_EQ(mg.imageG, 1);
  EXPECT_EQ(mg.imageB, 128);
  M_SetImageColor(0);
  EXPECT_EQ(mg.imageR, 0) << "0 switches tinting off";
}

TEST(Stage, AlphaSettersAreTransparencies) {
  M_SetAlpha(55);
  EXPECT_EQ(M_GetAlpha(), 200);
  // Each step takes off 64: 255 - 2 * 64 = 127 for n = 2.
  int expected[] = {255, 191, 127, 63};
  for (int n = 0; n < 4; ++n) {
    M_SetImageAlpha(n);
    EXPECT_EQ(M_GetAlpha(), expected[n]);
    EXPECT_EQ(M_GetImageAlpha(), n);
  }
}

}  // namespace
