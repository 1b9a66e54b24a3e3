// The "msctls_progress32" bar: range, position and step messages, and the bar drawn.
#include "tests/platform/controls_fixture.h"

namespace {

constexpr COLORREF kBar = RGB(0, 0, 128);
constexpr COLORREF kGround = RGB(255, 255, 255);
// A one-pixel border leaves 156 inner columns.
constexpr int kWidth = 158;
constexpr int kHeight = 21;

class ProgressTest : public ControlsTest {
 protected:
  // Every bar starts with range 0 to 100, step 1 and position 0.
  HWND makeBar(DWORD style) {
    HWND bar = child(u"msctls_progress32", style, 20, 45, kWidth, kHeight, 0);
    SendMessageW(bar, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    SendMessageW(bar, PBM_SETSTEP, 1, 0);
    SendMessageW(bar, PBM_SETPOS, 0, 0);
    return bar;
  }
  // How many columns inside the border show the bar on the middle row.
  static int barColumns(HWND bar) {
    // Counts bar-coloured pixels in a one-pixel-high strip of the middle row, between the borders.
    return countPixels(bar, {1, kHeight / 2, kWidth - 1, kHeight / 2 + 1}, kBar);
  }
};

struct SmoothCase {
  int position;
  int expectedColumns;  // of the 156 inside the border
};
void PrintTo(const SmoothCase& c, std::ostream* out) { *out << "position " << c.position; }

class ProgressSmoothTest : public ProgressTest, public ::testing::WithParamInterface<SmoothCase> {};

TEST_P(ProgressSmoothTest, FillsThePositionsShareOfTheBar) {
  HWND bar = makeBar(PBS_SMOOTH);
  SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(GetParam().position), 0);
  deviceProcessMessages();
  // Inner columns start at x 1, so the last filled column is at x filled and the next one shows
  // the background.
  EXPECT_EQ(barColumns(bar), GetParam().expectedColumns);
  int filled = GetParam().expectedColumns;
  if (filled > 0) {
    EXPECT_EQ(pixel(bar, filled, kHeight / 2), kBar);
  }
  if (filled < kWidth - 2) {
    EXPECT_EQ(pixel(bar, filled + 1, kHeight / 2), kGround);
  }
  // The left border is grey.
  EXPECT_EQ(pixel(bar, 0, kHeight / 2), RGB(128, 128, 128));
}

// The filled width is 156 × position / 100, rounded down: 37 gives 57.72, so 57; 50 gives 78. A
// position of 250 fills no more than 100 does.
INSTANTIATE_TEST_SUITE_P(Positions, ProgressSmoothTest,
                         ::testing::Values(SmoothCase{0, 0}, SmoothCase{37, 57}, SmoothCase{50, 78},
                                           SmoothCase{100, 156}, SmoothCase{250, 156}));

TEST_F(ProgressTest, DefaultLookDrawsSegmentsWithGaps) {
  HWND bar = makeBar(0);
  SendMessageW(bar, PBM_SETPOS, 50, 0);
  deviceProcessMessages();
  int columns = barColumns(bar);
  // Half the bar, less the gaps between segments.
  EXPECT_GT(columns, 50);
  EXPECT_LT(columns, 78);
  // Segments are 2/3 of the inner height wide, 2 pixels apart.
  int segment = (kHeight - 2) * 2 / 3;
  EXPECT_EQ(pixel(bar, 1 + segment - 1, kHeight / 2), kBar);
  EXPECT_EQ(pixel(bar, 1 + segment, kHeight / 2), kGround);
  EXPECT_EQ(pixel(bar, 1 + segment + 2, kHeight / 2), kBar);
}

struct MessageCase {
  const char* name;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  LRESULT expectedResult;
  int expectedPosition;
};
void PrintTo(const MessageCase& c, std::ostream* out) { *out << c.name; }

class ProgressMessageTest : public ProgressTest,
                            public ::testing::WithParamInterface<MessageCase> {};

// Each case starts from range 0-100, step 1, position 40.
TEST_P(ProgressMessageTest, AnswersWithThePreviousValue) {
  const MessageCase& c = GetParam();
  // Every case starts from range 0 to 100, step 1 and position 40.
  HWND bar = makeBar(PBS_SMOOTH);
  SendMessageW(bar, PBM_SETPOS, 40, 0);
  EXPECT_EQ(SendMessageW(bar, c.message, c.wParam, c.lParam), c.expectedResult);
  EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), c.expectedPosition);
}

// SetPos, StepIt and DeltaPos return the old position 40; SetStep returns the old step 1 and
// leaves the position alone. The range messages return the old range packed as low 0, high 100;
// shrinking to 20 pulls 40 down to 20, and a range starting at 50 lifts it to 50.
INSTANTIATE_TEST_SUITE_P(
    Messages, ProgressMessageTest,
    ::testing::Values(MessageCase{"SetPos", PBM_SETPOS, 70, 0, 40, 70},
                      MessageCase{"SetPosClampsLow", PBM_SETPOS, static_cast<WPARAM>(-5), 0, 40, 0},
                      MessageCase{"StepIt", PBM_STEPIT, 0, 0, 40, 41},
                      MessageCase{"SetStep", PBM_SETSTEP, 30, 0, 1, 40},
                      MessageCase{"DeltaPos", PBM_DELTAPOS, 15, 0, 40, 55},
                      MessageCase{"SetRangeClampsPosition", PBM_SETRANGE, 0, MAKELPARAM(0, 20),
                                  MAKELRESULT(0, 100), 20},
                      MessageCase{"SetRange32", PBM_SETRANGE32, 50, 1000, MAKELRESULT(0, 100), 50}),
    [](const ::testing::TestParamInfo<MessageCase>& info) { return std::string(info.param.name); });

// 90 + 30 = 120 passes the top of 100, and the position wraps to 120 - 100 = 20.
TEST_F(ProgressTest, StepItStartsAgainPastTheTop) {
  HWND bar = makeBar(PBS_SMOOTH);
  SendMessageW(bar, PBM_SETSTEP, 30, 0);
  SendMessageW(bar, PBM_SETPOS, 90, 0);
  SendMessageW(bar, PBM_STEPIT, 0, 0);
  EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 20);
}

TEST_F(ProgressTest, CommonControlsRegisterTheClasses) {
  // A dwSize of 4 must be refused; the real structure is two DWORDs, 8 bytes.
  INITCOMMONCONTROLSEX wrongSize{4, ICC_LISTVIEW_CLASSES};
  EXPECT_FALSE(InitCommonControlsEx(&wrongSize));
  INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_LISTVIEW_CLASSES};
  EXPECT_EQ(init.dwSize, 8u);
  EXPECT_TRUE(InitCommonControlsEx(&init));
  // Registering the classes a second time must succeed too.
  EXPECT_TRUE(InitCommonControlsEx(&init));
  // Class names are matched without regard to case, so "edit" and "Edit" both create windows.
  for (LPCWSTR name : {u"edit", u"Edit", u"SysListView32", u"msctls_progress32"}) {
    HWND hwnd = CreateWindowExW(0, name, u"", WS_CHILD, 0, 0, 10, 10, hostWindow, nullptr, nullptr,
                                nullptr);
    EXPECT_NE(hwnd, nullptr);
    DestroyWindow(hwnd);
  }
}

}  // namespace
