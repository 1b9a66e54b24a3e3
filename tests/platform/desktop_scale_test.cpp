// The desktop window's scale and place: the largest whole factor that fits the usable desktop
// (at most 3 by default), a requested scale reduced with a note when it does not fit, and a place
// that keeps the window and its frame wholly on the desktop.
#include "platform/device/desktop_scale.h"

#include <gtest/gtest.h>

namespace {

struct ScaleCase {
  const char* name;
  int requested;
  DesktopArea usable;
  int expected;
  bool noted;
};
void PrintTo(const ScaleCase& c, std::ostream* out) { *out << c.name; }

class DesktopScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(DesktopScale, IsTheLargestThatFits) {
  const ScaleCase& c = GetParam();
  std::string note;
  // A 240 x 320 screen in a frame 8 pixels wider and 36 taller.
  EXPECT_EQ(fitDesktopScale(240, 320, c.requested, c.usable, 8, 36, &note), c.expected);
  EXPECT_EQ(!note.empty(), c.noted) << note;
  if (c.noted) {
    EXPECT_NE(note.find(std::to_string(c.expected)), std::string::npos) << note;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopScale,
    ::testing::Values(ScaleCase{"SmallLaptopTakesTwo", 0, {0, 0, 1366, 728}, 2, false},
                      ScaleCase{"FullHdTakesThree", 0, {0, 0, 1920, 1040}, 3, false},
                      ScaleCase{"NeverMoreThanThreeByDefault", 0, {0, 0, 5000, 5000}, 3, false},
                      ScaleCase{"TinyDesktopStillOne", 0, {0, 0, 200, 200}, 1, false},
                      ScaleCase{"RequestThatFitsIsKept", 4, {0, 0, 5000, 5000}, 4, false},
                      ScaleCase{"RequestTooBigIsReduced", 3, {0, 0, 1366, 728}, 2, true},
                      ScaleCase{"FrameCountsToo", 2, {0, 0, 480, 640}, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DesktopPlace, CentredInTheUsableAreaAndNeverPartlyOffIt) {
  DesktopArea usable{100, 30, 1000, 700};
  DesktopArea centred = placeDesktopWindow(480, 640, usable, 4, 32, 4, 4);
  EXPECT_EQ(centred.x, 100 + (1000 - 488) / 2 + 4);
  EXPECT_EQ(centred.y, 30 + (700 - 676) / 2 + 32);
  EXPECT_EQ(centred.width, 480);
  EXPECT_EQ(centred.height, 640);

  // Larger than the area: the top-left corner of the frame stays on it.
  DesktopArea tooBig = placeDesktopWindow(1200, 900, usable, 4, 32, 4, 4);
  EXPECT_EQ(tooBig.x, 104);
  EXPECT_EQ(tooBig.y, 62);
}

}  // namespace
