// The second tick runs the economy on every screen but the logo and the title.

#include <gtest/gtest.h>

#include "core/game_state.h"
#include "tests/world/world_test_support.h"

TEST(EconomySecond, RunsOnEveryScreenButTheLogoAndTheTitle) {
  WorldTest world;
  CastleRule* capital = world.addTerritory(2, KIND_CAPITAL, 1);
  capital->state.damage = 10;
  struct Case {
    int state;
    int damageAfter;
  } cases[] = {{GAME_STATE_LOGO, 10}, {GAME_STATE_TITLE, 10}, {GAME_STATE_STATUS, 9}, {GAME_STATE_SHOP, 8}};
  for (const Case& c : cases) {
    SetGameState(c.state);
    RunSec();
    // A damaged territory is repaired by one point each economy second.
    EXPECT_EQ(capital->state.damage, c.damageAfter) << "state " << c.state;
  }
}
