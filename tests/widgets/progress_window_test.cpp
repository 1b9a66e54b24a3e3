/*
 * Tests the progress popup through its public calls: where it opens over its owner, the bar, frame
 * and text it builds, how reports move the bar, which calls repaint, and how closing or destroying
 * the owner frees its windows, memory and GDI objects. The fixture loads the common-control
 * classes before registering the popup's class, because the bar's class comes from there. `open`
 * creates the popup into `progress`, and TearDown closes it only while `progress` is non-null. A
 * test that closes the popup itself must therefore null the pointer, or the popup is closed twice.
 */
#include "widgets/progress_window.h"

#include <functional>
#include <string>

#include "freed_blocks.h"
#include "popup_fixture.h"
#include "widgets/drawing_helpers.h"
#include "widgets/popup_frame_private.h"      // the close box's state
#include "widgets/progress_window_private.h"  // the tests look at the panel, bar and frame

using namespace qvdict::widgets;

namespace {

class ProgressWindowTest : public PopupTest {
 public:
  // Null whenever no popup is open; TearDown reads it to decide whether to close.
  ProgressWindow* progress = nullptr;

  void SetUp() override {
    PopupTest::SetUp();
    // As the main window does at its creation: the bar's class comes with the list view's.
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    registerProgressWindowClass(instance());
  }
  void TearDown() override {
    if (progress != nullptr) closeProgressWindow(progress);
  }
  // Total defaults to 100, so a report of n sets the bar to n.
  void open(int total = 100) { progress = createProgressWindow(owner, u"Searching....", total); }
  int barPosition() const {
    return static_cast<int>(SendMessageW(progress->bar, PBM_GETPOS, 0, 0));
  }
  // Takes panel-client coordinates and reads the screen, so it checks what was really shown, not
  // only what the panel's window holds.
  COLORREF panelAt(int x, int y) const {
    const POINT at = onScreen(progress->panel, x, y);
    return screenAt(at.x, at.y);
  }
  // Paints the panel black behind its own back (no invalidation).
  void blacken() const {
    HDC dc = GetDC(progress->panel);
    // Covers the panel's whole size, so any later white or blue pixel proves a repaint.
    PatBlt(dc, 0, 0, kProgressWindowWidth, kProgressWindowHeight, BLACKNESS);
    ReleaseDC(progress->panel, dc);
  }
};

// The expected corners follow half the difference of owner and panel widths: going from 240 to 150
// moves the panel left by 45, from 20 to −25, and 201 gives 0 because the half is rounded down.
TEST_F(ProgressWindowTest, ThePanelIsCentredOverItsOwnersClientArea) {
  const struct {
    int ownerWidth, ownerHeight;
    int x, y;
  } cases[] = {
      {240, 268, 20, 89},
      {240, 294, 20, 102},
      {201, 90, 0, 0},
      {150, 60, -25, -15},  // a half rounded down, also below zero
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ownerWidth << " x " << c.ownerHeight);
    // The owner's top stays at 26 and only its size changes, so each case differs only in the
    // centring.
    MoveWindow(owner, 0, 26, c.ownerWidth, c.ownerHeight, TRUE);
    open();
    EXPECT_EQ(GetParent(progress->panel), owner);
    EXPECT_TRUE(IsWindowVisible(progress->panel));
    // The popup must leave its owner enabled.
    EXPECT_TRUE(IsWindowEnabled(owner)) << "not modal";
    RECT rect{};
    GetWindowRect(progress->panel, &rect);
    POINT corner{rect.left, rect.top};
    ScreenToClient(owner, &corner);
    EXPECT_EQ(corner.x, c.x);
    EXPECT_EQ(corner.y, c.y);
    EXPECT_EQ(rect.right - rect.left, kProgressWindowWidth);
    EXPECT_EQ(rect.bottom - rect.top, kProgressWindowHeight);
    // Each case opens a new popup, so the old one is closed and the pointer nulled to keep
    // TearDown from closing it again.
    closeProgressWindow(progress);
    progress = nullptr;
  }
}

TEST_F(ProgressWindowTest, CreationBuildsTheBarFrameAndText) {
  open();
  // The panel's ID slot carries the ProgressWindow pointer, which is how the panel finds its
  // record.
  EXPECT_EQ(reinterpret_cast<ProgressWindow*>(GetWindowLongW(progress->panel, GWL_ID)), progress);
  EXPECT_EQ(GetParent(progress->bar), progress->panel);
  EXPECT_TRUE(IsWindowVisible(progress->bar));
  EXPECT_EQ(GetWindowLongW(progress->bar, GWL_STYLE) & PBS_SMOOTH,
            static_cast<LONG_PTR>(PBS_SMOOTH));
  RECT bar{};
  GetWindowRect(progress->bar, &bar);
  POINT corner{bar.left, bar.top};
  ScreenToClient(progress->panel, &corner);
  EXPECT_EQ(corner.x, 20);
  EXPECT_EQ(corner.y, 45);
  EXPECT_EQ(bar.right - bar.left, 158);
  EXPECT_EQ(bar.bottom - bar.top, 21);
  // The range stays 0 to 100 whatever the total, because reports are turned into percentages.
  EXPECT_EQ(barPosition(), 0);
  PBRANGE range{};
  SendMessageW(progress->bar, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
  EXPECT_EQ(range.iLow, 0);
  EXPECT_EQ(range.iHigh, 100);
  EXPECT_EQ(std::u16string(progress->frame->title), u"Japanese Dictionary Search");
  EXPECT_EQ(progress->frame->width, kProgressWindowWidth);
  EXPECT_EQ(progress->total, 100);
  EXPECT_EQ(std::u16string(progress->text), u"Searching....");

  // Painted: the caption strip, the ruled ground, the shadowed text and the border.
  EXPECT_EQ(panelAt(0, 0), kBlue);
  EXPECT_EQ(panelAt(1, 50), kWhite);
  EXPECT_EQ(panelAt(kProgressWindowWidth - 1, kProgressWindowHeight - 1), kBlue);
  EXPECT_EQ(panelAt(10, 80), kDarkLineGrey);
  EXPECT_EQ(panelAt(10, 81), kWhite);
  // Navy and silver in one text box show the text and its shadow, which are drawn in two colours.
  EXPECT_GT(countPixels(progress->panel, RECT{22, 26, 120, 42}, kNavy), 0);
  EXPECT_GT(countPixels(progress->panel, RECT{22, 26, 120, 42}, kSilver), 0);
  EXPECT_GT(countPixels(progress->panel, RECT{22, 4, 170, 18}, 0x808080), 0) << "the title";
}

// The position is count × 100 / total, cut down to a whole number: 99 of 200 gives 9900 / 200 =
// 49.5, which becomes 49, and 1000 of 19974 gives 5. In the 30000000 of 40000000 case the product
// of 3000000000 needs more than 32 bits and must still give 75. A total of 0 must give 0 without a
// division.
TEST_F(ProgressWindowTest, ReportsMoveTheBarByTheTotal) {
  const struct {
    int total;
    int count;
    int position;
  } cases[] = {
      {100, 37, 37}, {100, 0, 0}, {100, 100, 100},          {19974, 1000, 5},
      {200, 99, 49}, {3, 2, 66},  {40000000, 30000000, 75},  // the product passes 2^31
      {0, 10, 0},                                            // nothing to measure against
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " of " << c.total);
    open(c.total);
    setProgress(progress, c.count);
    EXPECT_EQ(barPosition(), c.position);
    closeProgressWindow(progress);
    progress = nullptr;
  }
}

TEST_F(ProgressWindowTest, OnlyTheFirstReportAfterACreationRepaintsThePanel) {
  // Two rounds show that the first-report rule starts again with each new popup.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    open();
    blacken();
    setProgress(progress, 10);
    EXPECT_EQ(panelAt(100, 81), kWhite) << "the first report repaints";
    EXPECT_EQ(panelAt(0, 0), kBlue);
    blacken();
    setProgress(progress, 20);
    // The bar still moves, but the panel around it is left black.
    EXPECT_EQ(panelAt(100, 81), 0x000000) << "later reports do not";
    EXPECT_EQ(panelAt(0, 0), 0x000000);
    EXPECT_EQ(barPosition(), 20);
    closeProgressWindow(progress);
    progress = nullptr;
  }
}

// The cases run in order on one popup, from creation to closing, so the last case leaves
// `progress` null for TearDown.
TEST_F(ProgressWindowTest, EveryOperationRunsThePendingMessages) {
  const struct {
    const char* name;
    std::function<void(ProgressWindowTest&)> operation;
  } cases[] = {
      {"create", [](ProgressWindowTest& t) { t.open(); }},
      {"first report", [](ProgressWindowTest& t) { setProgress(t.progress, 5); }},
      {"later report", [](ProgressWindowTest& t) { setProgress(t.progress, 10); }},
      {"close",
       [](ProgressWindowTest& t) {
         closeProgressWindow(t.progress);
         t.progress = nullptr;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Marks the whole owner for painting; an empty update region afterwards shows that the
    // operation ran the pending paint.
    InvalidateRect(owner, nullptr, FALSE);
    c.operation(*this);
    RECT update{};
    EXPECT_FALSE(GetUpdateRect(owner, &update, FALSE)) << "the owner's paint ran";
  }
}

TEST_F(ProgressWindowTest, ClosingDestroysThePanelAndShowsTheOwnerAgain) {
  open();
  HWND panel = progress->panel;
  HWND bar = progress->bar;
  setProgress(progress, 50);
  // The watch keeps the freed block's bytes, so `freed` can be asked after closing.
  const FreedBlockWatch watch;
  watch.track(progress);
  closeProgressWindow(progress);
  EXPECT_FALSE(IsWindow(panel));
  EXPECT_FALSE(IsWindow(bar));
  EXPECT_TRUE(watch.freed(progress)) << "the window with its frame and text";
  progress = nullptr;
  // The owner's repaint is still pending after closing, so it is run before the screen is read.
  deviceProcessMessages();
  EXPECT_EQ(screenAt(120, 26 + 134), 0x000000) << "the owner painted where the panel was";
}

TEST_F(ProgressWindowTest, TheCloseBoxReactsButThePanelStays) {
  open();
  HBITMAP faces = artBitmap(agModule, kCloseBoxBitmap);
  const RECT box = progress->frame->closeBox;
  tap(onScreen(progress->panel, box.left + 5, box.top + 5));
  deviceProcessMessages();
  EXPECT_TRUE(IsWindowVisible(progress->panel));
  EXPECT_EQ(progress->frame->closeBoxState, kPopupPressed);
  // The pressed face is taken from column 2 × kCloseBoxWidth of the close-box bitmap.
  EXPECT_TRUE(screenShows(progress->panel, box.left, box.top, kCloseBoxWidth, kCloseBoxHeight,
                          faces, 2 * kCloseBoxWidth, 0));
  const POINT below = onScreen(progress->panel, 100, 30);  // over the text, not the bar
  // Moving the pen off the box returns it to the normal face at column 0.
  devicePenMove(below.x, below.y);
  deviceProcessMessages();
  EXPECT_EQ(progress->frame->closeBoxState, kPopupNormal);
  EXPECT_TRUE(screenShows(progress->panel, box.left, box.top, kCloseBoxWidth, kCloseBoxHeight,
                          faces, 0, 0));
  // The bitmap was loaded by the test, so the test deletes it.
  DeleteObject(faces);
}

TEST_F(ProgressWindowTest, OpeningAndClosingAHundredTimesLeavesNoGdiObjects) {
  // One open, report and close runs before the baseline, so anything created only on first use is
  // already counted.
  open();
  setProgress(progress, 1);
  closeProgressWindow(progress);
  progress = nullptr;
  const int before = deviceLiveGdiObjects();
  for (int i = 0; i < 100; ++i) {
    open();
    setProgress(progress, 30);
    setProgress(progress, 60);
    closeProgressWindow(progress);
    progress = nullptr;
  }
  EXPECT_EQ(deviceLiveGdiObjects(), before);
}

TEST_F(ProgressWindowTest, DestroyingTheOwnerFreesTheWindow) {
  const int gdiObjects = deviceLiveGdiObjects();
  open();
  setProgress(progress, 50);
  const HWND panel = progress->panel;
  const PopupFrame* frame = progress->frame.get();
  const FreedBlockWatch watch;
  watch.track(progress);
  watch.track(frame);
  // Destroying the owner takes the panel with it, and the panel's own destruction must free the
  // record, the frame and the GDI objects. Once freed, `progress` must not reach TearDown, so it
  // is nulled.
  DestroyWindow(owner);
  EXPECT_FALSE(IsWindow(panel));
  EXPECT_TRUE(watch.freed(progress));
  EXPECT_TRUE(watch.freed(frame));
  EXPECT_EQ(deviceLiveGdiObjects(), gdiObjects);
  progress = nullptr;
}

}  // namespace
