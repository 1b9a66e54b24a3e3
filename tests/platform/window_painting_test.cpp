// Update regions, BeginPaint clipping, children and sibling clipping, window regions, exposure
// and GDI objects across paint cycles.
#include "tests/platform/window_fixture.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

using WindowPainting = WindowTest;

TEST_F(WindowPainting, DrawingOutsideTheUpdateRegionLeavesPixelsUnchanged) {
  HWND w = make(0, 30, 100, 100);
  paintWith(w, kRed);
  deviceProcessMessages();
  // The window starts at y 30, so screen (50, 80) is client (50, 50).
  ASSERT_EQ(screenAt(50, 80), kRed);
  paintWith(w, kGreen);
  RECT part{10, 10, 20, 20};
  InvalidateRect(w, &part, FALSE);
  deviceProcessMessages();
  // Screen (15, 45) is client (15, 15), inside the invalid rectangle; (25, 45) is client (25, 15)
  // and (9, 40) is client (9, 10), both just outside it.
  EXPECT_EQ(screenAt(15, 45), kGreen) << "inside the update region";
  EXPECT_EQ(screenAt(25, 45), kRed) << "outside it";
  EXPECT_EQ(screenAt(9, 40), kRed);
}

TEST_F(WindowPainting, PaintStructGivesTheUpdateRectangleAndEraseUsesTheClassBrush) {
  WNDCLASSW white{};
  white.lpfnWndProc = loggingProc;
  // Erasing fills with the class background brush, which is black here.
  white.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  white.lpszClassName = u"Black";
  ASSERT_NE(RegisterClassW(&white), 0);
  // The window is visible from creation, so its whole client area starts out invalid.
  HWND w = CreateWindowExW(0, u"Black", u"", WS_POPUP | WS_VISIBLE, 0, 30, 50, 50, nullptr, nullptr,
                           nullptr, nullptr);
  RECT seen{};
  handlers[w] = [&seen](HWND h, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message != WM_PAINT) return std::nullopt;
    PAINTSTRUCT paint;
    BeginPaint(h, &paint);
    seen = paint.rcPaint;
    EndPaint(h, &paint);
    return 0;
  };
  deviceProcessMessages();
  // The first paint covers the whole 50 by 50 client area.
  EXPECT_EQ(seen, (RECT{0, 0, 50, 50}));
  // Screen (25, 55) is client (25, 25).
  EXPECT_EQ(screenAt(25, 55), RGB(0, 0, 0)) << "erased with the class brush";
  RECT part{5, 6, 7, 8};
  // With bErase FALSE the paint is not preceded by a WM_ERASEBKGND.
  InvalidateRect(w, &part, FALSE);
  log.clear();
  deviceProcessMessages();
  EXPECT_EQ(seen, part);
  EXPECT_TRUE(logged(WM_ERASEBKGND).empty()) << "no erase asked for";
}

TEST_F(WindowPainting, UpdateWindowPaintsAtOnceAndOnlyWhenSomethingIsInvalid) {
  HWND w = make(0, 30, 10, 10);
  log.clear();
  // A new window is wholly invalid, so UpdateWindow sends WM_PAINT at once, outside the queue.
  UpdateWindow(w);
  EXPECT_EQ(logged(WM_PAINT).size(), 1u);
  UpdateWindow(w);
  EXPECT_EQ(logged(WM_PAINT).size(), 1u) << "validated by the first paint";
  InvalidateRect(w, nullptr, TRUE);
  // Validating right away leaves nothing invalid, so the next UpdateWindow does not paint.
  ValidateRect(w, nullptr);
  UpdateWindow(w);
  EXPECT_EQ(logged(WM_PAINT).size(), 1u);
}

TEST_F(WindowPainting, AParentNeverDrawsOverItsChildrenNorASiblingOverTheOneAbove) {
  HWND parent = make(0, 30, 100, 100);
  HWND below = make(10, 10, 50, 50, parent);
  HWND above = make(30, 30, 50, 50, parent);  // created later: above
  paintWith(parent, kRed);
  paintWith(below, kGreen);
  paintWith(above, kBlue);
  deviceProcessMessages();
  // Paint them all again, in the "wrong" order.
  for (HWND h : {above, below, parent}) {
    InvalidateRect(h, nullptr, FALSE);
    UpdateWindow(h);
  }
  // Client (5, 5) is outside both children; (15, 15) is inside below only; (45, 35) is in both,
  // where above wins.
  EXPECT_EQ(screenAt(5, 35), kRed);
  EXPECT_EQ(screenAt(15, 45), kGreen);
  EXPECT_EQ(screenAt(45, 65), kBlue) << "the overlap belongs to the sibling above";
  EXPECT_EQ(screenAt(85, 115), kRed) << "the part of `above` outside the parent is clipped";
  EXPECT_EQ(screenAt(95, 129), kRed);
}

TEST_F(WindowPainting, WindowRegionClipsPaintingAndPassesTapsThroughItsHole) {
  HWND back = make(0, 30, 100, 100);
  HWND frame = make(0, 0, 100, 100, back);
  paintWith(back, kRed);
  paintWith(frame, kBlue);
  HRGN outer = CreateRectRgn(0, 0, 100, 100);
  HRGN inner = CreateRectRgn(10, 10, 90, 90);
  // XOR of the 100-square with the inner 80-square leaves a ring 10 pixels wide around a hole.
  CombineRgn(outer, outer, inner, RGN_XOR);
  DeleteObject(inner);
  int live = deviceLiveGdiObjects();
  ASSERT_EQ(SetWindowRgn(frame, outer, TRUE), 1);
  EXPECT_EQ(deviceLiveGdiObjects(), live - 1) << "the device took the region over";
  deviceProcessMessages();
  // Screen (5, 35) is client (5, 5), on the ring; (50, 80) is client (50, 50), in the hole.
  EXPECT_EQ(screenAt(5, 35), kBlue);
  EXPECT_EQ(screenAt(50, 80), kRed) << "the hole shows the parent";

  log.clear();
  devicePenDown(50, 80);
  // Client (5, 50) is on the ring's left side, so this second tap reaches frame.
  devicePenDown(5, 80);
  deviceProcessMessages();
  std::vector<LoggedMessage> downs = logged(WM_LBUTTONDOWN);
  ASSERT_EQ(downs.size(), 2u);
  EXPECT_EQ(downs[0].hwnd, back) << "a tap in the hole reaches the window beneath";
  EXPECT_EQ(downs[1].hwnd, frame);
  EXPECT_EQ(WindowFromPoint(POINT{50, 80}), back);
}

TEST_F(WindowPainting, HidingOrMovingAWindowRepaintsWhatItUncovers) {
  HWND back = make(0, 30, 100, 100);
  // front covers screen x 20 to 60 and y 50 to 90, so (30, 60) is inside it until it moves to x
  // 140.
  HWND front = make(20, 50, 40, 40);
  paintWith(back, kRed);
  paintWith(front, kBlue);
  deviceProcessMessages();
  ASSERT_EQ(screenAt(30, 60), kBlue);
  MoveWindow(front, 140, 50, 40, 40, TRUE);
  deviceProcessMessages();
  EXPECT_EQ(screenAt(30, 60), kRed) << "the window beneath painted the uncovered part";
  EXPECT_EQ(screenAt(150, 60), kBlue);
  ShowWindow(front, SW_HIDE);
  deviceProcessMessages();
  // Once front is hidden nothing covers (150, 60).
  EXPECT_EQ(screenAt(150, 60), kDesktopColor) << "no window beneath: the desktop";
}

TEST_F(WindowPainting, RedrawOffSuppressesPaintingUntilTurnedOnAndInvalidated) {
  HWND w = make(0, 30, 50, 50);
  paintWith(w, kRed);
  deviceProcessMessages();
  // With redraw off the window keeps its invalid region but gets no WM_PAINT.
  SendMessageW(w, WM_SETREDRAW, FALSE, 0);
  paintWith(w, kGreen);
  InvalidateRect(w, nullptr, FALSE);
  log.clear();
  deviceProcessMessages();
  EXPECT_TRUE(logged(WM_PAINT).empty());
  HDC dc = GetDC(w);
  SetPixel(dc, 1, 1, kBlue);
  ReleaseDC(w, dc);
  EXPECT_EQ(screenAt(1, 31), kRed) << "a DC draws nothing while redraw is off";
  SendMessageW(w, WM_SETREDRAW, TRUE, 0);
  EXPECT_EQ(screenAt(1, 31), kRed) << "turning it on repaints nothing by itself";
  deviceProcessMessages();
  EXPECT_EQ(screenAt(1, 31), kGreen) << "the update region kept meanwhile is painted";
}

TEST_F(WindowPainting, AWindowWithRedrawOffIsPassedOverSoWhatIsBeneathPaintsItsArea) {
  HWND parent = make(0, 30, 100, 100);
  HWND below = make(0, 0, 60, 60, parent, WS_CHILD | WS_VISIBLE);
  HWND off = make(40, 40, 40, 40, parent, WS_CHILD | WS_VISIBLE);
  // HWND_TOP puts off above below in the z-order; the size and position are left as they are.
  SetWindowPos(off, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  // In client terms overBoth is (45, 45), in both below (0 to 60) and off (40 to 80);
  // overParentOnly is (70, 70), in off alone.
  const POINT overBoth{45, 75};
  const POINT overParentOnly{70, 100};
  paintWith(parent, kRed);
  paintWith(below, kGreen);
  paintWith(off, kBlue);
  deviceProcessMessages();
  ASSERT_EQ(screenAt(overBoth.x, overBoth.y), kBlue);
  ASSERT_EQ(screenAt(overParentOnly.x, overParentOnly.y), kBlue);
  SendMessageW(off, WM_SETREDRAW, FALSE, 0);
  InvalidateRect(parent, nullptr, FALSE);
  InvalidateRect(below, nullptr, FALSE);
  deviceProcessMessages();
  EXPECT_EQ(screenAt(overBoth.x, overBoth.y), kGreen) << "the sibling beneath paints the overlap";
  EXPECT_EQ(screenAt(overParentOnly.x, overParentOnly.y), kRed) << "the parent paints the rest";
  SendMessageW(off, WM_SETREDRAW, TRUE, 0);
  // The parent repaints black, but the point stays red: off's area is clipped out of the parent
  // again, and off has not repainted yet.
  paintWith(parent, kBlack);
  InvalidateRect(parent, nullptr, FALSE);
  deviceProcessMessages();
  EXPECT_EQ(screenAt(overParentOnly.x, overParentOnly.y), kRed)
      << "turned on: the parent is clipped out again";
  // Only after off itself is invalidated does its own color come back.
  InvalidateRect(off, nullptr, FALSE);
  deviceProcessMessages();
  EXPECT_EQ(screenAt(overBoth.x, overBoth.y), kBlue);
}

TEST_F(WindowPainting, TheNavigationBarIsNeverPaintedByWindows) {
  // The window starts at y 0, yet the rows above kNavigationBarHeight must keep whatever color the
  // bar has.
  HWND w = make(0, 0, 100, 100);
  paintWith(w, kRed);
  deviceProcessMessages();
  EXPECT_NE(screenAt(5, kNavigationBarHeight - 1), kRed);
  EXPECT_EQ(screenAt(5, kNavigationBarHeight), kRed);
  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_EQ(work, (RECT{0, kNavigationBarHeight, 240, 320}));
  // With CW_USEDEFAULT for every coordinate, the window fills exactly the work area below the bar.
  HWND main = CreateWindowExW(0, u"Test", u"", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance(), nullptr);
  RECT r;
  GetWindowRect(main, &r);
  EXPECT_EQ(r, work);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 240);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 320);
  HDC screen = GetDC(nullptr);
  EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 240);
  ReleaseDC(nullptr, screen);
}

TEST_F(WindowPainting, PaintCyclesLeaveNoGdiObjectBehind) {
  HWND parent = make(0, 30, 100, 100);
  HWND child = make(10, 10, 20, 20, parent);
  paintWith(parent, kRed);
  paintWith(child, kBlue);
  deviceProcessMessages();
  int live = deviceLiveGdiObjects();
  // Each pass erases and paints both windows, then takes and returns a DC, so any object a cycle
  // leaks would add up over the five passes.
  for (int i = 0; i < 5; ++i) {
    InvalidateRect(parent, nullptr, TRUE);
    InvalidateRect(child, nullptr, TRUE);
    deviceProcessMessages();
    ReleaseDC(child, GetDC(child));
  }
  EXPECT_EQ(deviceLiveGdiObjects(), live);
  // This DC is never released by the test; destroying the parent must release it along with the
  // child.
  HDC held = GetDC(child);
  ASSERT_NE(held, nullptr);
  DestroyWindow(parent);
  EXPECT_EQ(deviceLiveGdiObjects(), live) << "a DC still held is released with its window";
}

}  // namespace
