// The desktop window's scale and place: by default the largest factor in half steps whose window
// takes a comfortable share of the usable desktop (no cap below the device's most), a requested
// factor (fractional too, and as large as the command line can write) reduced with a note when it
// does not fit, and a place that keeps the window and its frame wholly on the desktop.
#include "platform/device/desktop_scale.h"

#include <gtest/gtest.h>

namespace {

struct ScaleCase {
  const char* name;
  double requested;
  DesktopArea usable;
  double expected;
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
    EXPECT_NE(note.find("using " + scaleText(c.expected) + "."), std::string::npos) << note;
    EXPECT_NE(note.find("--scale " + scaleText(c.requested) + " does not fit"), std::string::npos)
        << note;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopScale,
    ::testing::Values(
        ScaleCase{"SmallLaptopTakesOneAndAHalf", 0, {0, 0, 1366, 728}, 1.5, false},
        ScaleCase{"FullHdTakesTwoAndAHalf", 0, {0, 0, 1920, 1040}, 2.5, false},
        ScaleCase{"FourKIsNotCappedAtThree", 0, {0, 0, 3840, 2120}, 5.5, false},
        ScaleCase{"HugeDesktopStopsAtTheMost", 0, {0, 0, 40000, 40000}, kMostScale, false},
        ScaleCase{"TinyDesktopStillOne", 0, {0, 0, 200, 200}, 1, false},
        ScaleCase{"RequestThatFitsIsKept", 4, {0, 0, 5000, 5000}, 4, false},
        ScaleCase{"FractionalRequestIsKept", 2.5, {0, 0, 1920, 1040}, 2.5, false},
        ScaleCase{"RequestTooBigIsReduced", 3, {0, 0, 1366, 728}, 2, true},
        ScaleCase{"FractionalRequestReducedToAHalfStep", 2.75, {0, 0, 1366, 728}, 2, true},
        ScaleCase{"FrameCountsToo", 2, {0, 0, 480, 640}, 1.5, true},
        ScaleCase{"LargestIntegerDoesNotOverflow", 2147483647, {0, 0, 1920, 1040}, 3, true},
        ScaleCase{"BeyondTheMostIsTheMost", 50, {0, 0, 40000, 40000}, kMostScale, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct BoundCase {
  const char* name;
  int width;
  int height;
  double requested;
  double expected;
};
void PrintTo(const BoundCase& c, std::ostream* out) { *out << c.name; }

class HeadlessScale : public ::testing::TestWithParam<BoundCase> {};

TEST_P(HeadlessScale, IsHeldToTheMostWithANote) {
  const BoundCase& c = GetParam();
  std::string note;
  EXPECT_EQ(boundScale(c.width, c.height, c.requested, &note), c.expected);
  EXPECT_EQ(!note.empty(), c.expected < c.requested) << note;
  if (!note.empty()) {
    EXPECT_NE(note.find("does not fit (at most " + scaleText(c.expected) + " for a " +
                        std::to_string(c.width) + "x" + std::to_string(c.height) +
                        " screen); using " + scaleText(c.expected) + "."),
              std::string::npos)
        << note;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeadlessScale,
    ::testing::Values(BoundCase{"Kept", 240, 320, 2.5, 2.5},
                      BoundCase{"TheMostIsKept", 240, 320, kMostScale, kMostScale},
                      BoundCase{"LargestInteger", 240, 320, 2147483647, kMostScale},
                      BoundCase{"LargeScreenGetsLess", 4000, 4000, 3, 2},
                      BoundCase{"HugeScreenStaysAtOne", 8192, 8192, 2, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScaleText, WritesWholeFactorsWithoutAPoint) {
  EXPECT_EQ(scaleText(3), "3");
  EXPECT_EQ(scaleText(2.5), "2.5");
  EXPECT_EQ(scaleText(1.25), "1.25");
  EXPECT_EQ(scaleText(2147483647), "2147483647");
}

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
