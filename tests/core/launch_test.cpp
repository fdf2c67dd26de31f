// The design size follows the screen's aspect ratio.

#include <gtest/gtest.h>

#include "core/app_delegate.h"

// Feeds five screen sizes to DesignSizeForFrame. The 480x320 base grows along one axis at most:
// 1280x720 gives 320 * 1280 / 720 = 568.9 wide, 2048x1536 gives 480 * 1536 / 2048 = 360 high.
TEST(Launch, DesignSizeStretchesToTheAspectRatio) {
  struct Case {
    float w, h, dw, dh;
  } cases[] = {{1280, 720, 568.888889f, 320},
               {2048, 1536, 480, 360},
               {960, 640, 480, 320},
               {800, 480, 533.333333f, 320},
               {1024, 768, 480, 360}};
  for (const Case& c : cases) {
    engine::Size size = DesignSizeForFrame(c.w, c.h);
    EXPECT_NEAR(size.width, c.dw, 1e-3) << c.w << "x" << c.h;
    EXPECT_NEAR(size.height, c.dh, 1e-3) << c.w << "x" << c.h;
  }
}
