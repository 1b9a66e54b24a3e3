/*
 * Tests the pop-up frame helpers. createPopupFrame makes a frame holding the width, the caption
 * height, a copied title of at most 255 characters and a close-box rectangle placed by the width.
 * paintCaption and drawPopupBorder draw the frame, while onPointerMove, onPointerDown and
 * onPointerUp update its caption and close-box states, redraw at once and report the close box. A
 * test pop-up's window procedure paints through the static frame pointer, which makeFrame sets to
 * a fresh frame whenever a case needs normal states. Pixel checks compare the screen with the
 * caption strip, close-box faces and icons loaded from the ag module.
 */
#include "widgets/popup_frame.h"

#include <string>

#include "popup_fixture.h"
#include "widgets/drawing_helpers.h"
#include "widgets/popup_frame_private.h"  // the tests look at the frame's states and close box

using namespace qvdict::widgets;

namespace {

constexpr int kWidth = 210;
constexpr int kHeight = 90;
constexpr COLORREF kGrey = 0x808080;
// Title colours indexed by caption state, for titlePixels.
const COLORREF kCaptionColours[] = {kGrey, kBlue, kBrightBlue};

class PopupFrameTest : public PopupTest {
 public:
  static inline PopupFrame* frame = nullptr;  // made.get(), for the pop-up's procedure

  static LRESULT CALLBACK popupProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Only paints go through the frame, and only while one exists; every other message, and any
    // paint after TearDown clears frame, goes to DefWindowProcW.
    if (message != WM_PAINT || frame == nullptr)
      return DefWindowProcW(window, message, wParam, lParam);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    // Background first, then the caption and the border over it.
    fillLinedBackground(dc, 2, kPopupCaptionHeight, kWidth - 2, kHeight - 22, true);
    paintCaption(frame, dc);
    drawPopupBorder(window, dc);
    EndPaint(window, &paint);
    return 0;
  }

 protected:
  HWND popup = nullptr;
  OwnedPopupFrame made;
  HBITMAP strip = nullptr;
  HBITMAP closeFaces = nullptr;
  HBITMAP icons = nullptr;

  void SetUp() override {
    PopupTest::SetUp();
    WNDCLASSW popupClass{};
    popupClass.lpfnWndProc = popupProcedure;
    popupClass.hInstance = instance();
    popupClass.lpszClassName = u"TestPopup";
    ASSERT_NE(RegisterClassW(&popupClass), 0);
    // The pop-up is kWidth x kHeight, matching the frame's width, and it is shown only after its
    // frame exists.
    popup = CreateWindowExW(0, u"TestPopup", u"", WS_POPUP, 15, 100, kWidth, kHeight, owner,
                            nullptr, instance(), nullptr);
    makeFrame();
    ShowWindow(popup, SW_SHOW);
    deviceProcessMessages();
    strip = artBitmap(agModule, kCaptionStripBitmap);
    closeFaces = artBitmap(agModule, kCloseBoxBitmap);
    icons = artBitmap(agModule, kCaptionIconBitmap);
  }
  void TearDown() override {
    DestroyWindow(popup);
    made.reset();
    // made.reset() frees the frame, so the static copy is cleared to match.
    frame = nullptr;
    DeleteObject(strip);
    DeleteObject(closeFaces);
    DeleteObject(icons);
  }

  // A new frame for the pop-up, in the normal states.
  void makeFrame() {
    made = createPopupFrame(popup, kWidth, kPopupCaptionHeight, u"Japanese Dictionary");
    frame = made.get();
  }

  bool showsCloseFace(int state) const {
    // Face state of the close-face bitmap starts at x = kCloseBoxWidth * state and is compared at
    // the frame's close-box corner.
    return screenShows(popup, frame->closeBox.left, frame->closeBox.top, kCloseBoxWidth,
                       kCloseBoxHeight, closeFaces, kCloseBoxWidth * state, 0);
  }
  bool showsIconCell(int cell) const {
    return screenShows(popup, 5, 5, kCaptionIconSize, kCaptionIconSize, icons,
                       kCaptionIconSize * cell, 0);
  }
  // Pixels of the title's colour for a caption state, between the icon and the close box.
  int titlePixels(int captionState) const {
    return countPixels(popup, RECT{22, 4, frame->closeBox.left, 18}, kCaptionColours[captionState]);
  }
  // The close box shows face `state` and neither of the other two.
  void expectCloseFace(int state) const {
    for (int face = 0; face < 3; ++face)
      EXPECT_EQ(showsCloseFace(face), face == state) << "close-box face " << face;
  }
  void expectCaptionLook(int captionState) const {
    // The Normal caption shows icon cell 0; Over and Pressed both show cell 1.
    const int cell = captionState == kPopupNormal ? 0 : 1;
    EXPECT_TRUE(showsIconCell(cell)) << "icon cell " << cell;
    EXPECT_FALSE(showsIconCell(1 - cell)) << "icon cell " << 1 - cell;
    EXPECT_GT(titlePixels(captionState), 0) << "title colour of caption state " << captionState;
  }
};

TEST(PopupFrame, CreationCopiesTheTitleAndPlacesTheCloseBoxByTheWidth) {
  const std::u16string longest(255, u'x');
  const std::u16string tooLong(300, u'y');
  const struct {
    int width;
    std::u16string title;
    std::u16string kept;
    RECT closeBox;
  } cases[] = {
      {210, u"Japanese Dictionary", u"Japanese Dictionary", {185, 4, 204, 18}},
      {200, u"Japanese Dictionary Search", u"Japanese Dictionary Search", {175, 4, 194, 18}},
      {210, longest, longest, {185, 4, 204, 18}},
      {210, tooLong, tooLong.substr(0, 255), {185, 4, 204, 18}},
  };
  // The close box keeps its size and sits by the right edge: width 210 gives 185 to 204, width 200
  // gives 175 to 194, each from y 4 to 18, and a 300-character title keeps 255.
  for (const auto& c : cases) {
    const OwnedPopupFrame frame = createPopupFrame(nullptr, c.width, 20, c.title.c_str());
    EXPECT_EQ(frame->width, c.width);
    EXPECT_EQ(frame->captionHeight, 20);
    EXPECT_EQ(std::u16string(frame->title), c.kept);
    EXPECT_EQ(frame->captionState, kPopupNormal);
    EXPECT_EQ(frame->closeBoxState, kPopupNormal);
    EXPECT_EQ(frame->closeBox.left, c.closeBox.left);
    EXPECT_EQ(frame->closeBox.top, c.closeBox.top);
    EXPECT_EQ(frame->closeBox.right, c.closeBox.right);
    EXPECT_EQ(frame->closeBox.bottom, c.closeBox.bottom);
  }
}

TEST_F(PopupFrameTest, PaintsTheStripTheNormalCaptionAndTheBorder) {
  // Left end, stretched middle column and right end of the strip where the border's two rows,
  // the icon, the title and the close box leave them.
  constexpr int kRows = kPopupCaptionHeight - 2;
  // Checks the strip's left end (3 columns from x 2), a middle column (x 5) stretched across the
  // free span and seen at x 150 and 184, and the right end (4 columns from x 3) at kWidth - 6.
  EXPECT_TRUE(screenShows(popup, 2, 2, 3, kRows, strip, 2, 2));
  for (int x : {150, 184}) EXPECT_TRUE(screenShows(popup, x, 2, 1, kRows, strip, 5, 2)) << x;
  EXPECT_TRUE(screenShows(popup, kWidth - 6, 2, 4, kRows, strip, 3, 2));
  expectCaptionLook(kPopupNormal);
  expectCloseFace(kPopupNormal);
  // The outline in 0xC00000 with a white line inside it.
  const struct {
    int x, y;
    COLORREF colour;
  } border[] = {
      {0, 0, kBlue},
      {kWidth - 1, 0, kBlue},
      {0, kHeight - 1, kBlue},
      {kWidth - 1, kHeight - 1, kBlue},
      {100, kHeight - 1, kBlue},
      {kWidth - 1, 50, kBlue},
      {1, 50, kWhite},
      {100, kHeight - 2, kWhite},
      {kWidth - 2, 50, kWhite},
      {kWidth - 2, kHeight - 2, kWhite},
      {2, 50, kDarkLineGrey},
  };
  // Corners and edges show the outline, the next pixel in shows white, and the one after that
  // shows the lined background's colour.
  for (const auto& b : border) {
    const POINT at = onScreen(popup, b.x, b.y);
    EXPECT_EQ(screenAt(at.x, at.y), b.colour) << b.x << "," << b.y;
  }
}

// Stylus operations on the frame, in client coordinates of the pop-up.
enum class Pen { Move, Down, Up };
struct PenStep {
  Pen kind;
  int x, y;
};

TEST_F(PopupFrameTest, StylusSequencesSetTheCaptionAndCloseBoxAndReportCloseRequests) {
  constexpr PenStep kOnCaption{Pen::Move, 100, 10};
  constexpr PenStep kOnBox{Pen::Move, 190, 10};
  constexpr PenStep kBelow{Pen::Move, 100, 50};
  const struct {
    const char* name;
    std::vector<PenStep> steps;
    int captionState;
    int closeBoxState;
    int closeRequests;
    int lastMoveResult;  // -1: no move
  } cases[] = {
      {"move onto the caption row", {kOnCaption}, kPopupOver, kPopupNormal, 0, 0},
      {"move into the close box", {kOnBox}, kPopupOver, kPopupOver, 0, 1},
      {"move on the box's last pixel", {{Pen::Move, 203, 17}}, kPopupOver, kPopupOver, 0, 1},
      {"move just right of the box", {{Pen::Move, 204, 10}}, kPopupOver, kPopupNormal, 0, 0},
      {"move just below the box", {{Pen::Move, 190, 18}}, kPopupOver, kPopupNormal, 0, 0},
      {"move below the caption", {kOnBox, kBelow}, kPopupNormal, kPopupNormal, 0, 0},
      {"move from the box onto the caption", {kOnBox, kOnCaption}, kPopupOver, kPopupNormal, 0, 0},
      {"press and release in the box",
       {{Pen::Down, 190, 10}, {Pen::Up, 190, 10}},
       kPopupOver,
       kPopupPressed,
       1,
       -1},
      {"press in the box, move within it",
       {{Pen::Down, 190, 10}, {Pen::Move, 195, 12}},
       kPopupOver,
       kPopupPressed,
       0,
       1},
      {"press in the box, release outside",
       {{Pen::Down, 190, 10}, {Pen::Up, 100, 50}},
       kPopupNormal,
       kPopupNormal,
       0,
       -1},
      {"press elsewhere, release in the box",
       {{Pen::Down, 100, 50}, {Pen::Up, 190, 10}},
       kPopupOver,
       kPopupNormal,
       1,
       -1},
      {"press on the caption row", {{Pen::Down, 100, 10}}, kPopupPressed, kPopupNormal, 0, -1},
      {"press on the caption, release on it",
       {{Pen::Down, 100, 10}, {Pen::Up, 60, 12}},
       kPopupOver,
       kPopupNormal,
       0,
       -1},
      {"press on the caption, release below",
       {{Pen::Down, 100, 10}, {Pen::Up, 60, 40}},
       kPopupNormal,
       kPopupNormal,
       0,
       -1},
      {"press below the caption", {{Pen::Down, 100, 50}}, kPopupNormal, kPopupNormal, 0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new frame in normal states and a repaint, so no case inherits the previous
    // one's states or pixels.
    makeFrame();
    InvalidateRect(popup, nullptr, FALSE);
    deviceProcessMessages();
    int closeRequests = 0;
    int lastMove = -1;
    for (const PenStep& step : c.steps) {
      const LPARAM position = positionWord(step.x, step.y);
      // onPointerMove returns 1 while the point is in the close box and 0 elsewhere; right and
      // bottom are exclusive, so (203, 17) counts while (204, 10) and (190, 18) do not.
      if (step.kind == Pen::Move) lastMove = onPointerMove(frame, position);
      if (step.kind == Pen::Down) onPointerDown(frame, position);
      // onPointerUp returns the number of close requests: 1 for a release in the close box, even
      // after a press elsewhere, and 0 when a press in the box is released outside it.
      if (step.kind == Pen::Up) closeRequests += onPointerUp(frame, position);
    }
    EXPECT_EQ(frame->captionState, c.captionState);
    EXPECT_EQ(frame->closeBoxState, c.closeBoxState);
    EXPECT_EQ(closeRequests, c.closeRequests);
    EXPECT_EQ(lastMove, c.lastMoveResult);
    // The operations redraw what changed at once, without a paint message.
    expectCaptionLook(c.captionState);
    expectCloseFace(c.closeBoxState);
  }
}

TEST_F(PopupFrameTest, APressOnTheCaptionReleasesTheCaptureAndRunsPendingMessages) {
  SetCapture(popup);
  ASSERT_EQ(GetCapture(), popup);
  // Invalidating the owner queues a WM_PAINT, which serves as the pending message the press on the
  // caption must run.
  InvalidateRect(owner, nullptr, FALSE);  // a paint waits for the owner
  onPointerDown(frame, positionWord(100, 10));
  EXPECT_EQ(GetCapture(), nullptr);
  RECT update{};
  // GetUpdateRect returns false once the owner's paint has validated it.
  EXPECT_FALSE(GetUpdateRect(owner, &update, FALSE)) << "the owner's paint ran inside the press";

  SetCapture(popup);
  onPointerDown(frame, positionWord(190, 10));  // in the close box: the capture stays
  EXPECT_EQ(GetCapture(), popup);
}

TEST_F(PopupFrameTest, PaintingMakesNoLastingGdiObjects) {
  HDC dc = GetDC(popup);
  // Counting starts after GetDC, so the window DC is not counted; the calls below, including a
  // paint with a null DC, must leave the count unchanged.
  const int before = deviceLiveGdiObjects();
  paintCaption(frame, dc);
  paintCaption(frame, nullptr);
  drawPopupBorder(popup, dc);
  onPointerMove(frame, positionWord(190, 10));
  onPointerDown(frame, positionWord(100, 10));
  onPointerUp(frame, positionWord(190, 10));
  EXPECT_EQ(deviceLiveGdiObjects(), before);
  ReleaseDC(popup, dc);
}

TEST_F(PopupFrameTest, WithoutTheArtTheCaptionDrawsOnlyItsTitle) {
  // Loading with a null module leaves the caption without its strip, icon and close-box images for
  // the rest of this test.
  loadPopupFrameImages(owner, nullptr);
  HDC dc = GetDC(popup);
  PatBlt(dc, 0, 0, kWidth, kPopupCaptionHeight, BLACKNESS);
  paintCaption(frame, dc);
  ReleaseDC(popup, dc);
  // The first 20 columns, where the strip's end and the icon would be, stay black from the PatBlt.
  EXPECT_EQ(countPixels(popup, RECT{0, 0, 20, kPopupCaptionHeight}, 0x000000),
            20 * kPopupCaptionHeight)
      << "no strip, no icon";
  EXPECT_EQ(countPixels(popup, frame->closeBox, 0x000000), kCloseBoxWidth * kCloseBoxHeight)
      << "no close box";
  // The title is still drawn in the normal colour.
  EXPECT_GT(titlePixels(kPopupNormal), 0);
}

}  // namespace
