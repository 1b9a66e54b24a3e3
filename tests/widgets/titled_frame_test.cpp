/*
 * Tests a titled frame window that sits over an owner window: its stored geometry and title, how
 * taps pass through its inner hole, how it paints its corners, edges and title, and that it frees
 * its memory and GDI objects. The fixture loads the frame art in SetUp. Each case builds a frame
 * with make() and removes it with drop(). Both pump messages, so painting and destruction are done
 * before the screen or the owner's input is read.
 */
#include "widgets/titled_frame.h"

#include <string>

#include "freed_blocks.h"
#include "popup_fixture.h"
#include "widgets/drawing_helpers.h"
#include "widgets/titled_frame_private.h"  // the tests look at the frame's geometry and title

using namespace qvdict::widgets;

namespace {

constexpr COLORREF kEdgeLight = 0xE6BAAA;  // the middle row of the horizontal edge piece
constexpr int kFrameX = 10;
constexpr int kFrameY = 6;
constexpr int kFrameWidth = 220;
constexpr int kFrameHeight = 200;

// The pieces bitmap is loaded after the base fixture's SetUp, so the module is ready. screenShows
// compares screen rectangles against it, and TearDown deletes it.
class TitledFrameTest : public PopupTest {
 protected:
  HBITMAP pieces = nullptr;

  void SetUp() override {
    PopupTest::SetUp();
    pieces = artBitmap(agModule, kTitledFrameBitmap);
  }
  void TearDown() override { DeleteObject(pieces); }

  TitledFrame* make(LPCWSTR title) {
    TitledFrame* frame =
        createTitledFrame(owner, kFrameX, kFrameY, kFrameWidth, kFrameHeight, title);
    deviceProcessMessages();
    return frame;
  }
  void drop(TitledFrame* frame) {
    destroyTitledFrame(frame);
    deviceProcessMessages();
  }
  // The point is relative to the frame's window, but the pixel is read from the screen. Inside the
  // hole it therefore shows the owner's paint, not the frame's.
  COLORREF frameAt(const TitledFrame* frame, int x, int y) const {
    const POINT at = onScreen(frame->window, x, y);
    return screenAt(at.x, at.y);
  }
  // Measures the title with a Tahoma 12 library font on the screen DC. The stock font is selected
  // back before the created font is deleted, so the font is never deleted while selected.
  static int titleTextWidth(LPCWSTR title) {
    HDC dc = GetDC(nullptr);
    HFONT font = createLibraryFont(u"Tahoma", 12, true, ANTIALIASED_QUALITY);
    SelectObject(dc, font);
    SIZE size{};
    GetTextExtentExPointW(dc, title, lstrlenW(title), 0, nullptr, nullptr, &size);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
    ReleaseDC(nullptr, dc);
    return size.cx;
  }
};

TEST_F(TitledFrameTest, CreationStoresTheGeometryAndShowsTheWindow) {
  const struct {
    LPCWSTR title;
    int topInset;
  } cases[] = {{u"Brisol's Japanese Dictionary", 6}, {nullptr, 0}};
  for (const auto& c : cases) {
    TitledFrame* frame = make(c.title);
    EXPECT_EQ(frame->topInset, c.topInset);
    // The stored width is the text extent plus 8. A title 150 pixels wide gives 158, and no title
    // gives 0.
    EXPECT_EQ(frame->titleWidth, c.title ? titleTextWidth(c.title) + 8 : 0);
    if (c.title) {
      // Different pointers show that the frame holds its own copy of the string, not the caller's.
      EXPECT_NE(frame->title->c_str(), c.title) << "a copy";
      EXPECT_EQ(frame->title.value(), std::u16string(c.title));
    } else {
      EXPECT_EQ(frame->title, std::nullopt);
    }
    EXPECT_TRUE(IsWindowVisible(frame->window));
    // Both the user data and the control ID carry the frame pointer.
    EXPECT_EQ(GetWindowLongW(frame->window, GWL_USERDATA), reinterpret_cast<LONG_PTR>(frame));
    EXPECT_EQ(GetWindowLongW(frame->window, GWL_ID), reinterpret_cast<LONG_PTR>(frame));
    RECT rect{};
    GetWindowRect(frame->window, &rect);
    EXPECT_EQ(rect.left, kFrameX);
    // The top is expected 26 rows below kFrameY (26 + 6 = 32), while the left edge is not shifted.
    EXPECT_EQ(rect.top, 26 + kFrameY);
    EXPECT_EQ(rect.right - rect.left, kFrameWidth);
    EXPECT_EQ(rect.bottom - rect.top, kFrameHeight);
    HWND window = frame->window;
    drop(frame);
    EXPECT_FALSE(IsWindow(window));
  }
}

TEST_F(TitledFrameTest, TapsInTheHoleReachTheWindowBeneathTapsOnTheBorderDoNot) {
  const struct {
    LPCWSTR title;
    int x, y;
    bool reachesOwner;
  } cases[] = {
      {nullptr, 100, 9, false},
      {nullptr, 100, 10, true},  // the top band is 10 rows without a title
      {u"Title", 100, 15, false},
      {u"Title", 100, 16, true},  // and 16 with one
      {nullptr, 5, 100, false},
      {nullptr, 6, 100, true},
      {nullptr, kFrameWidth - 6, 100, false},
      {nullptr, kFrameWidth - 7, 100, true},
      {nullptr, 100, kFrameHeight - 6, false},
      {nullptr, 100, kFrameHeight - 7, true},
      {u"Title", 0, 0, false},
      {u"Title", kFrameWidth - 1, kFrameHeight - 1, false},
  };
  // Each case builds a fresh frame and clears the owner's input, so one tap cannot affect the next
  // case.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << (c.title ? "titled" : "untitled") << " at " << c.x << "," << c.y);
    TitledFrame* frame = make(c.title);
    ownerInput.clear();
    tap(onScreen(frame->window, c.x, c.y));
    deviceProcessMessages();
    // A tap that reaches the owner leaves two entries in its input log; a tap on the border leaves
    // none.
    EXPECT_EQ(ownerInput.size(), c.reachesOwner ? 2u : 0u);
    // What the owner paints shows through the hole, and only there.
    EXPECT_EQ(frameAt(frame, c.x, c.y) == 0x000000, c.reachesOwner);
    drop(frame);
  }
}

TEST_F(TitledFrameTest, PaintsCornersEdgesAndTheTitleInTheTopEdge) {
  for (LPCWSTR title : {static_cast<LPCWSTR>(u"Japanese"), static_cast<LPCWSTR>(nullptr)}) {
    SCOPED_TRACE(title ? "titled" : "untitled");
    TitledFrame* frame = make(title);
    // The corners and the top edge are drawn from row t, below the band kept for the title text.
    const int t = frame->topInset;
    HWND w = frame->window;
    // Corners: the parts inside the window's band.
    EXPECT_TRUE(screenShows(w, 0, t, 6, 13, pieces, 0, 0));
    EXPECT_TRUE(screenShows(w, kFrameWidth - 13, t, 13, 10, pieces, 0, 14));
    EXPECT_TRUE(screenShows(w, 0, kFrameHeight - 6, 13, 6, pieces, 0, 35));
    EXPECT_TRUE(screenShows(w, kFrameWidth - 6, kFrameHeight - 13, 6, 13, pieces, 7, 42));
    // Side edges every second row between the corners.
    for (int y : {t + 13, t + 15, 101, kFrameHeight - 15}) {
      EXPECT_TRUE(screenShows(w, 0, y, 3, 2, pieces, 3, 56)) << y;
      EXPECT_TRUE(screenShows(w, kFrameWidth - 3, y, 3, 2, pieces, 3, 56)) << y;
    }
    // The bottom edge and, right of the title, the top edge.
    EXPECT_EQ(frameAt(frame, 150, kFrameHeight - 3), kNavy);
    EXPECT_EQ(frameAt(frame, 150, kFrameHeight - 2), kEdgeLight);
    EXPECT_EQ(frameAt(frame, 200, t), kNavy);
    EXPECT_EQ(frameAt(frame, 200, t + 1), kEdgeLight);
    EXPECT_EQ(frameAt(frame, 200, t + 2), kNavy);
    if (title) {
      // The ruled patch behind the title ends where the top edge starts again.
      const int patchEnd = 12 + frame->titleWidth;
      EXPECT_EQ(frameAt(frame, patchEnd - 1, t + 1), kWhite);
      EXPECT_EQ(frameAt(frame, patchEnd - 1, t), kDarkLineGrey);
      EXPECT_EQ(frameAt(frame, patchEnd, t + 1), kEdgeLight);
      EXPECT_EQ(frameAt(frame, 13, t + 1), kWhite);
      EXPECT_EQ(frameAt(frame, 15, 3), kWhite) << "the text starts at x 16";
      EXPECT_GT(countPixels(w, RECT{16, 1, 16 + titleTextWidth(title), 14}, kNavy), 0);
    } else {
      EXPECT_EQ(frameAt(frame, 13, 1), kEdgeLight) << "an unbroken top edge along y = 0";
    }
    drop(frame);
  }
}

TEST_F(TitledFrameTest, WithoutTheArtOnlyTheGroundAndTitleAreDrawn) {
  // Registering the class again with no art makes frames created afterwards skip the pieces. Ruled
  // ground then shows where the corner would be.
  registerTitledFrameClass(instance(), owner, nullptr);
  TitledFrame* frame = make(u"Title");
  EXPECT_EQ(frameAt(frame, 0, 6), kDarkLineGrey) << "ruled ground where the corner would be";
  EXPECT_EQ(frameAt(frame, 200, 7), kWhite);
  EXPECT_GT(countPixels(frame->window, RECT{16, 1, 16 + titleTextWidth(u"Title"), 14}, kNavy), 0);
  drop(frame);
}

TEST_F(TitledFrameTest, MakingPaintingAndDestroyingLeavesNoGdiObjects) {
  drop(make(u"warm-up"));
  // The warm-up frame comes first, so one-time allocations are not counted against the loop.
  const int before = deviceLiveGdiObjects();
  // The loop alternates titled and untitled frames, so both paint paths are checked for leaks.
  for (int i = 0; i < 20; ++i) drop(make(i % 2 ? u"Title" : nullptr));
  EXPECT_EQ(deviceLiveGdiObjects(), before);
}

TEST_F(TitledFrameTest, DestroyingItsWindowOrTheParentFreesTheFrame) {
  for (const bool destroyParent : {false, true}) {
    SCOPED_TRACE(destroyParent ? "the parent destroyed" : "the frame's window destroyed");
    // A separate child of the owner serves as parent, so destroying it leaves the fixture's owner
    // in place.
    const HWND holder = CreateWindowExW(0, u"Owner", u"", WS_CHILD | WS_VISIBLE, 0, 0, 240, 240,
                                        owner, nullptr, instance(), nullptr);
    const int gdiObjects = deviceLiveGdiObjects();
    const FreedBlockWatch watch;
    TitledFrame* frame = createTitledFrame(holder, kFrameX, kFrameY, kFrameWidth, kFrameHeight,
                                           u"Brisol's Japanese Dictionary");
    watch.track(frame);
    deviceProcessMessages();
    // The frame is freed either by its own window's destruction or by the destruction of its
    // parent.
    DestroyWindow(destroyParent ? holder : windowOf(frame));
    EXPECT_TRUE(watch.freed(frame));
    EXPECT_EQ(deviceLiveGdiObjects(), gdiObjects) << "the window's region is released";
    // Destroys the holder when only the frame's window was destroyed.
    DestroyWindow(holder);
  }
}

}  // namespace
