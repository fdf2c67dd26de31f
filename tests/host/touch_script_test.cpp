// Scripted input: parsing, expansion of gestures, and clear errors.

#include <gtest/gtest.h>

#include "host/touch_script.h"

namespace {

// Parses short input scripts and checks the timed events they become. Each line is a time, a
// command and its arguments; a gesture turns into a press, moves at 60 per second and a release,
// while a key or a screenshot is a single event. Errors carry the script's name and line number.
TEST(TouchScript, ExpandsGesturesIntoTimedEvents) {
  std::vector<ScriptEvent> events;
  std::string error;
  ASSERT_TRUE(ParseTouchScript("# demo\n1 tap 10 20\n2 drag 0 0 60 0 0.05\n3 key back\n4 screenshot shot_1\n",
                               "demo.txt", events, error))
      << error;
  ASSERT_GE(events.size(), 7u);
  EXPECT_EQ(events[0].kind, ScriptEvent::TouchDown);
  EXPECT_EQ(events[1].kind, ScriptEvent::TouchUp);
  // A tap is held for one frame, 1/60 of a second.
  EXPECT_NEAR(events[1].time, 1 + 1.0 / 60, 1e-9);
  // The drag: down, three moves (0.05 s at 60 Hz), up at the end point.
  EXPECT_EQ(events[2].kind, ScriptEvent::TouchDown);
  EXPECT_EQ(events[3].kind, ScriptEvent::TouchMove);
  // The third and last move already reaches the end point, so the release adds no further
  // movement.
  EXPECT_FLOAT_EQ(events[5].points[0].x, 60);
  EXPECT_EQ(events[6].kind, ScriptEvent::TouchUp);
  EXPECT_EQ(events[7].kind, ScriptEvent::BackKey);
  EXPECT_EQ(events.back().name, "shot_1");
}

TEST(TouchScript, PinchMovesTwoFingersApart) {
  std::vector<ScriptEvent> events;
  std::string error;
  // The arguments are the centre, the starting and final distance between the fingers, and the
  // duration. Both fingers are in the same event from the first one on.
  ASSERT_TRUE(ParseTouchScript("0 pinch 240 160 40 100 0.1\n", "p", events, error)) << error;
  ASSERT_EQ(events.front().points.size(), 2u);
  const auto& last = events.back().points;
  EXPECT_FLOAT_EQ(last[1].x - last[0].x, 100);
}

TEST(TouchScript, ReportsTheLineOfTheFirstError) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {{"1 tap 1\n", "s:1:"},
               {"1 tap 1 2\n0.5 tap 1 2\n", "s:2: times must not go backwards"},
               {"1 fly 1 2\n", "unknown command fly"},
               {"tap 1 2\n", "s:1: a line starts with its time"},
               {"1 screenshot ../x\n", "letters, digits"},
               {"1 key home\n", "key back"}};
  for (const Case& c : cases) {
    std::vector<ScriptEvent> events;
    std::string error;
    EXPECT_FALSE(ParseTouchScript(c.text, "s", events, error)) << c.text;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

TEST(TouchScript, MissingFileIsAnError) {
  std::vector<ScriptEvent> events;
  std::string error;
  EXPECT_FALSE(LoadTouchScript("/nonexistent/script.txt", events, error));
  EXPECT_NE(error.find("cannot read"), std::string::npos);
}

}  // namespace
