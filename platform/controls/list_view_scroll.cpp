// The list view's vertical scroll bar: arrows, track and thumb, drawn in the control and
// driven by the pen (arrows and track repeat while held; the thumb follows the pen).
#include <algorithm>

#include "platform/controls/list_view_state.h"

namespace controls {

namespace {

// Shortest thumb in pixels; scrollBarParts still caps the thumb at the track's length, so a track
// under 8 pixels gets a thumb as long as the track.
constexpr int kMinimumThumb = 8;
// Delay before the first repeat of a held arrow or track; scrollBarTimer then re-arms the same
// timer at kRepeatIntervalMs.
constexpr UINT kRepeatDelayMs = 400;
constexpr UINT kRepeatIntervalMs = 50;

void drawArrow(HDC dc, const RECT& box, bool up) {
  fillSolid(dc, box, kFaceColor);
  frameSolid(dc, box, kBorderColor);
  // A small solid triangle, one row per step.
  int centerX = (box.left + box.right) / 2;
  // The triangle is a third of the box's width tall, at least 1 row. For example, a 15-pixel-wide
  // box gives 5 rows, and the widest row is 9 pixels (half 4 on each side of the centre column).
  int height = std::max<int>(1, (box.right - box.left) / 3);
  int top = (box.top + box.bottom - height) / 2;
  for (int row = 0; row < height; ++row) {
    // For the up arrow, row 0 is the one-pixel tip and rows widen downwards; the down arrow
    // reverses this, so its tip is the last row.
    int half = up ? row : height - 1 - row;
    fillSolid(dc, {centerX - half, top + row, centerX + half + 1, top + row + 1}, kWindowTextColor);
  }
}

// The rows one step of an action scrolls by.
int stepOf(ScrollAction action, int page) {
  // Thumb and None give 0, so a step during a thumb drag or with no action leaves the top row
  // where it is.
  switch (action) {
    case ScrollAction::LineUp: return -1;
    case ScrollAction::LineDown: return 1;
    case ScrollAction::PageUp: return -page;
    case ScrollAction::PageDown: return page;
    default: return 0;
  }
}

// Whether the pen still holds the part its action started on (a page action stops once the
// thumb reaches the pen).
bool penStillOnPart(const ScrollBarParts& parts, ScrollAction action, POINT point) {
  switch (action) {
    case ScrollAction::LineUp: return PtInRect(&parts.upArrow, point);
    case ScrollAction::LineDown: return PtInRect(&parts.downArrow, point);
    // Page up holds only while the pen is above the thumb. Each repeat moves the thumb toward the
    // pen, so repeating stops by itself once the thumb covers the pen, without a pen-up.
    case ScrollAction::PageUp: return PtInRect(&parts.track, point) && point.y < parts.thumb.top;
    case ScrollAction::PageDown:
      return PtInRect(&parts.track, point) && point.y >= parts.thumb.bottom;
    default: return false;
  }
}

void step(HWND hwnd, ListViewState& state) {
  // The layout is taken afresh at every step, so a repeat uses the current row count and page
  // size.
  ListLayout layout = listLayout(hwnd, state);
  setTopIndex(hwnd, state,
              state.topIndex + stepOf(state.scrollAction, std::max(1, layout.visibleRows)));
}

}  // namespace

ScrollBarParts scrollBarParts(const ListLayout& layout, const ListViewState& state) {
  const RECT& bar = layout.bar;
  int width = bar.right - bar.left;
  // Arrows are square (as tall as the bar is wide) unless the bar is shorter than two widths; then
  // each takes half its height, and the track is empty.
  int arrow = std::min(width, static_cast<int>(bar.bottom - bar.top) / 2);
  ScrollBarParts parts{};
  parts.upArrow = {bar.left, bar.top, bar.right, bar.top + arrow};
  parts.downArrow = {bar.left, bar.bottom - arrow, bar.right, bar.bottom};
  parts.track = {bar.left, parts.upArrow.bottom, bar.right, parts.downArrow.top};
  int trackLength = std::max<int>(0, parts.track.bottom - parts.track.top);
  // At least 1, so an empty list divides safely.
  auto total = std::max<int>(1, static_cast<int>(state.items.size()));
  int page = std::max(1, layout.visibleRows);
  // The thumb's share of the track is page/total. For example, a 200-pixel track, 10 visible rows
  // and 100 items give 20 pixels; the result is raised to kMinimumThumb and capped at the track.
  int thumbLength = std::min(trackLength, std::max(kMinimumThumb, trackLength * page / total));
  int range = maxTopIndex(layout, state);
  int travel = trackLength - thumbLength;
  int thumbTop =
      parts.track.top +
      (range > 0 ? static_cast<int>(static_cast<long long>(travel) * state.topIndex / range) : 0);
  parts.thumb = {bar.left, thumbTop, bar.right, thumbTop + thumbLength};
  return parts;
}

void paintScrollBar(HDC dc, const ListLayout& layout, const ListViewState& state) {
  ScrollBarParts parts = scrollBarParts(layout, state);
  // The track is filled first so the thumb, drawn last, lies over it.
  fillSolid(dc, parts.track, kTrackColor);
  drawArrow(dc, parts.upArrow, true);
  drawArrow(dc, parts.downArrow, false);
  fillSolid(dc, parts.thumb, kFaceColor);
  frameSolid(dc, parts.thumb, kBorderColor);
}

bool scrollBarPenDown(HWND hwnd, ListViewState& state, POINT point) {
  ListLayout layout = listLayout(hwnd, state);
  // False leaves the point to the rows' own pen handling; true means the scroll bar keeps the pen
  // until pen-up.
  if (!layout.scrollBar || !PtInRect(&layout.bar, point)) return false;
  ScrollBarParts parts = scrollBarParts(layout, state);
  state.lastPenPoint = point;
  // The arrows are tested before the thumb, and the thumb before the track, so a point is classed
  // by the first part it falls in; track points above the thumb page up, all others page down.
  if (PtInRect(&parts.upArrow, point))
    state.scrollAction = ScrollAction::LineUp;
  else if (PtInRect(&parts.downArrow, point))
    state.scrollAction = ScrollAction::LineDown;
  else if (PtInRect(&parts.thumb, point))
    state.scrollAction = ScrollAction::Thumb;
  else if (point.y < parts.thumb.top)
    state.scrollAction = ScrollAction::PageUp;
  else
    state.scrollAction = ScrollAction::PageDown;
  // With the capture, moves and the pen-up still reach this window when the pen leaves the bar.
  SetCapture(hwnd);
  if (state.scrollAction == ScrollAction::Thumb) {
    // Where in the thumb the pen grabbed it, so that dragging keeps that spot under the pen.
    state.thumbGrabOffset = point.y - parts.thumb.top;
  } else {
    // One step at once; repeats follow only after the longer first delay.
    step(hwnd, state);
    SetTimer(hwnd, kScrollRepeatTimer, kRepeatDelayMs, nullptr);
  }
  return true;
}

void scrollBarPenMove(HWND hwnd, ListViewState& state, POINT point) {
  // Kept for every action, so the repeat timer can check whether the pen still holds its part.
  state.lastPenPoint = point;
  if (state.scrollAction != ScrollAction::Thumb) return;
  ListLayout layout = listLayout(hwnd, state);
  ScrollBarParts parts = scrollBarParts(layout, state);
  int travel = (parts.track.bottom - parts.track.top) - (parts.thumb.bottom - parts.thumb.top);
  // A thumb that fills the track cannot move.
  if (travel <= 0) return;
  int offset = std::clamp<int>(point.y - state.thumbGrabOffset - parts.track.top, 0, travel);
  int range = maxTopIndex(layout, state);
  // The pixel offset maps to a row, rounded to the nearest. For example, offset 91, range 90 and
  // travel 180 give (8190 + 90) / 180 = 46.
  setTopIndex(hwnd, state,
              static_cast<int>((static_cast<long long>(offset) * range + travel / 2) / travel));
}

void scrollBarPenUp(HWND hwnd, ListViewState& state) {
  // A pen-up with no scroll bar action changes nothing here.
  if (state.scrollAction == ScrollAction::None) return;
  state.scrollAction = ScrollAction::None;
  KillTimer(hwnd, kScrollRepeatTimer);
  // The capture is released only when this window holds it.
  if (GetCapture() == hwnd) ReleaseCapture();
}

void scrollBarTimer(HWND hwnd, ListViewState& state) {
  ListLayout layout = listLayout(hwnd, state);
  // The timer stops itself once the action has ended, during a thumb drag, or when the scroll bar
  // is no longer shown.
  if (state.scrollAction == ScrollAction::None || state.scrollAction == ScrollAction::Thumb ||
      !layout.scrollBar) {
    KillTimer(hwnd, kScrollRepeatTimer);
    return;
  }
  if (penStillOnPart(scrollBarParts(layout, state), state.scrollAction, state.lastPenPoint))
    step(hwnd, state);
  // The timer is re-armed even when the pen has left its part, so steps resume if the pen comes
  // back while still held. The same timer id replaces the 400 ms delay with the 50 ms repeat.
  SetTimer(hwnd, kScrollRepeatTimer, kRepeatIntervalMs, nullptr);
}

}  // namespace controls
