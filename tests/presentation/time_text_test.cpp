// Time texts as the screens show them.

#include <gtest/gtest.h>

#include <string>

#include "presentation/time_text.h"

namespace {

// 3599 is the last value with two fields and 3600 the first with three. Hours are not cut at two
// digits, and a negative time shows as zero.
TEST(TimeText, MinutesAndSecondsUntilAnHourThenHours) {
  struct Case {
    int seconds;
    const char* text;
  } cases[] = {{0, "00:00"},       {9, "00:09"},          {59, "00:59"},         {61, "01:01"},
               {600, "10:00"},     {3599, "59:59"},       {3600, "01:00:00"},    {36000, "10:00:00"},
               {359999, "99:59:59"}, {360000, "100:00:00"}, {-5, "00:00"}};
  for (const Case& c : cases) EXPECT_STREQ(GetTimeStr(c.seconds), c.text) << c.seconds;
}

// GetTimeStr returns a shared buffer, so a text must be used or copied before the next call.
// SetTimeStr writes to the caller's own buffer.
TEST(TimeText, EachCallOverwritesTheLast) {
  const char* first = GetTimeStr(5);
  GetTimeStr(70);
  EXPECT_STREQ(first, "01:10");
  char buffer[48];
  SetTimeStr(buffer, 3661);
  EXPECT_STREQ(buffer, "01:01:01");
}

}  // namespace
