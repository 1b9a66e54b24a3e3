/*
 * Tests the frame window placed at (8, 8), 224 by 127, inside a parent painted green. The frame
 * reports paints, buttons and pen moves to callbacks given at creation. The tests check when
 * setState repaints, which pixels show the ruled ground and the border, how input is forwarded,
 * that its GDI objects are freed on destruction, and how it answers edit-colour and command
 * messages.
 */
#include "definition/frame_window.h"

#include <gtest/gtest.h>

#include <vector>

#include "window_fixture.h"

namespace {

using namespace qvdict::definition;

// The callbacks are free functions with no context argument, so they record into globals that
// SetUp resets.
int gPaints;
std::vector<int> gButtons;
std::vector<int> gMoves;

int countPaint(HDC, int) { return ++gPaints; }
int recordButton(int button) {
  gButtons.push_back(button);
  return button;
}
int recordMove(int position) {
  gMoves.push_back(position);
  return position;
}

class FrameWindowTest : public WindowTest {
 protected:
  HWND parent = nullptr;
  FrameWindow* frame = nullptr;

  void SetUp() override {
    WindowTest::SetUp();
    gPaints = 0;
    gButtons.clear();
    gMoves.clear();
    // The parent's top is at screen row 26, which puts the frame's corner at screen (8, 34).
    parent = make(0, 26, 240, 268);
    paintWith(parent, 0x00FF00);
    frame = createFrameWindow(parent, 8, 8, 224, 127, countPaint, recordButton, recordMove);
    deviceProcessMessages();
  }
  void TearDown() override {
    DestroyWindow(parent);
    WindowTest::TearDown();
  }

  // Counts paint callbacks caused by one setState once the queued messages have run.
  int paintsAfter(int value) {
    gPaints = 0;
    setState(frame, value);
    deviceProcessMessages();
    return gPaints;
  }
};

}  // namespace

TEST_F(FrameWindowTest, RepaintsOnMinusOneAlwaysAndOnOtherValuesWhenTheyChange) {
  EXPECT_EQ(frame->state, 1);
  const struct {
    int value;
    int paints;
  } steps[] = {{1, 0}, {-1, 1}, {-1, 1}, {1, 1}, {1, 0}, {5, 1}};
  for (const auto& step : steps)
    EXPECT_EQ(paintsAfter(step.value), step.paints) << "setState " << step.value;
}

TEST_F(FrameWindowTest, ShowsTheRuledGroundOnlyOutsideTheRoundedBorder) {
  // The frame's top-left corner is at (8, 34) on the screen.
  EXPECT_EQ(screenAt(8, 34), 0xDCDCDCu);             // corner, row 0: a ruling line
  EXPECT_EQ(screenAt(9, 35), 0xFFFFFFu);             // corner, odd row
  EXPECT_EQ(screenAt(8 + 112, 34 + 64), 0xFFFFFFu);  // inside, even row: plain white
  EXPECT_EQ(screenAt(8 + 112, 34), 0xC2C2C2u);       // the border along the top
  EXPECT_EQ(screenAt(8 + 224, 34 + 60), 0x00FF00u);  // the parent beside it
}

TEST_F(FrameWindowTest, PassesTapsRightButtonAndMovesToItsCallbacks) {
  devicePenDown(20, 60);
  devicePenUp(20, 60);
  deviceRightDown(30, 70);
  deviceRightUp(30, 70);
  devicePenMove(40, 80);
  deviceProcessMessages();
  // A tap is reported as button 1 and the right button as 2.
  EXPECT_EQ(gButtons, (std::vector<int>{1, 2}));
  ASSERT_FALSE(gMoves.empty());
  // The move is packed as y << 16 | x in frame coordinates: screen (40, 80) minus the corner (8,
  // 34) gives 46 << 16 | 32.
  EXPECT_EQ(gMoves.back(), (80 - 34) << 16 | (40 - 8));
}

TEST_F(FrameWindowTest, ReleasesItsBitmapAndDCWithItsWindowOrTheParent) {
  // Covers both orders, the frame destroyed alone and destroyed along with its parent.
  for (const bool destroyParent : {false, true}) {
    SCOPED_TRACE(destroyParent ? "the parent destroyed" : "the frame destroyed");
    const HWND holder = make(0, 26, 240, 100);
    deviceProcessMessages();
    const int gdiObjects = deviceLiveGdiObjects();
    const FrameWindow* made =
        createFrameWindow(holder, 8, 8, 100, 50, countPaint, recordButton, recordMove);
    deviceProcessMessages();
    // Creation must raise the count, or an equal count after destruction would prove nothing.
    ASSERT_GT(deviceLiveGdiObjects(), gdiObjects);
    DestroyWindow(destroyParent ? holder : made->window);
    deviceProcessMessages();
    EXPECT_EQ(deviceLiveGdiObjects(), gdiObjects);
    DestroyWindow(holder);
  }
}

TEST_F(FrameWindowTest, ColoursTypedTextAndSwallowsChildNotifications) {
  HDC dc = GetDC(frame->window);
  // For an edit child, the frame answers with the white stock brush and sets blue text, since
  // COLORREF 0xFF0000 sets only blue.
  EXPECT_EQ(SendMessageW(frame->window, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), 0),
            reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH)));
  EXPECT_EQ(GetTextColor(dc), 0xFF0000u);
  ReleaseDC(frame->window, dc);

  // The log is cleared so that only what this send causes is seen.
  log.clear();
  EXPECT_EQ(SendMessageW(frame->window, WM_COMMAND, 1, 0), 0);
  EXPECT_TRUE(logged(WM_COMMAND).empty());  // nothing reaches the parent
}
