// The report-style "SysListView32" as a result list uses it: callback rows, taps, keys, the
// scroll bar, custom draw and suspended drawing.
#include <string>

#include "tests/platform/controls_fixture.h"

namespace {

// Report view with no column header, and the selection stays drawn while the list lacks focus.
constexpr DWORD kResultListStyle =
    LVS_REPORT | LVS_SHOWSELALWAYS | LVS_NOCOLUMNHEADER | LVS_NOSORTHEADER;
constexpr int kListWidth = 228;
constexpr int kListHeight = 200;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kNavy = RGB(0, 0, 128);

class ListViewTest : public ControlsTest {
 protected:
  // Builds a list of callback rows, then processes the messages that set-up caused and clears the
  // host's notifications and display-info count, so each test counts only what it does itself.
  HWND makeList(int rows, DWORD extraStyle = 0) {
    HWND list =
        child(u"SysListView32", kResultListStyle | extraStyle, 5, 6, kListWidth, kListHeight, 0);
    SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(font(u"Tahoma", 11)), FALSE);
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    SendMessageW(list, LVM_SETBKCOLOR, 0, kWhite);
    SendMessageW(list, LVM_SETTEXTBKCOLOR, 0, kWhite);
    insertColumn(list, 0, 80);
    // The second column takes the width left beside the vertical scroll bar and the 80-pixel first
    // column, so the two columns fill the row.
    insertColumn(list, 1, kListWidth - GetSystemMetrics(SM_CXVSCROLL) - 80);
    // Drawing is off while the rows go in and comes back on afterwards, so inserting many rows
    // does not repaint after each one.
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    for (int i = 0; i < rows; ++i) insertCallbackRow(list, i);
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    deviceProcessMessages();
    host.notifications.clear();
    host.displayInfoRequests = 0;
    return list;
  }
  static void insertColumn(HWND list, int index, int width) {
    LVCOLUMNW column{};
    column.mask = LVCF_FMT | LVCF_WIDTH;
    column.fmt = LVCFMT_LEFT;
    column.cx = width;
    SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&column));
  }
  // LPSTR_TEXTCALLBACKW stores no text: the list asks its parent for each cell's text when it
  // needs it.
  static void insertCallbackRow(HWND list, int index) {
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_STATE;
    item.iItem = index;
    item.pszText = LPSTR_TEXTCALLBACKW;
    SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  }
  // Only the selected and focused bits are asked for, so other state bits never change the result.
  static UINT state(HWND list, int index) {
    return static_cast<UINT>(SendMessageW(list, LVM_GETITEMSTATE, static_cast<WPARAM>(index),
                                          LVIS_SELECTED | LVIS_FOCUSED));
  }
  static void setState(HWND list, int index, UINT bits, UINT mask) {
    LVITEMW item{};
    item.state = bits;
    item.stateMask = mask;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&item));
  }
  // Each LVM_GETNEXTITEM call searches after the index it is given, and -1 starts at the first
  // row; the loop ends when the list answers -1. With rows 1 and 3 selected: -1 gives 1, 1 gives
  // 3, 3 gives -1.
  static std::vector<int> selectedRows(HWND list) {
    std::vector<int> rows;
    for (int i = -1; (i = static_cast<int>(SendMessageW(
                          list, LVM_GETNEXTITEM, static_cast<WPARAM>(i), LVNI_SELECTED))) >= 0;) {
      rows.push_back(i);
    }
    return rows;
  }
  static RECT itemRect(HWND list, int index) {
    // LVIR_BOUNDS goes in the left field on input and asks for the whole row's rectangle.
    RECT rect{LVIR_BOUNDS, 0, 0, 0};
    SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&rect));
    return rect;
  }
  static int topIndex(HWND list) {
    return static_cast<int>(SendMessageW(list, LVM_GETTOPINDEX, 0, 0));
  }
  static int perPage(HWND list) {
    return static_cast<int>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0));
  }
};

// Paints a list far longer than its page and checks that the text is asked for only around one
// page of rows.
TEST_F(ListViewTest, PaintingTwentyThousandRowsAsksOnlyForTheVisibleOnes) {
  HWND list = makeList(20000);
  EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 20000);
  int page = perPage(list);
  ASSERT_GT(page, 5);
  repaint(list);
  // Two columns per row; the partly shown row at the bottom counts too.
  EXPECT_GE(host.displayInfoRequests, 2 * page);
  EXPECT_LE(host.displayInfoRequests, 2 * (page + 1));
}

TEST_F(ListViewTest, RowsShowTheirCallbackTexts) {
  HWND list = makeList(3);
  WCHAR buffer[32] = {};
  LVITEMW item{};
  item.iSubItem = 1;
  item.pszText = buffer;
  item.cchTextMax = 32;
  // The callback text of row 2, column 1 is seven characters long.
  EXPECT_EQ(SendMessageW(list, LVM_GETITEMTEXTW, 2, reinterpret_cast<LPARAM>(&item)), 7);
  EXPECT_EQ(std::u16string(buffer), u"Gloss 2");
  // Drawn in the default black on white.
  repaint(list);
  RECT row = itemRect(list, 0);
  // The strip is the first column alone, from the row's left edge to x 80.
  EXPECT_GT(countPixels(list, {row.left, row.top, 80, row.bottom}, RGB(0, 0, 0)), 10);
}

struct ClickCase {
  const char* name;
  int rows;
  int tappedRow;  // the row whose place is tapped (may be past the last row)
  // The row that should be reported, or -1 when the tap hits no row.
  int expectedItem;
};
void PrintTo(const ClickCase& c, std::ostream* out) { *out << c.name; }

class ListViewClickTest : public ListViewTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ListViewClickTest, ReportsTheTappedRow) {
  const ClickCase& c = GetParam();
  HWND list = makeList(c.rows);
  RECT first = itemRect(list, 0);
  int rowHeight = first.bottom - first.top;
  // Taps the middle of the tapped row's slot, counted down from the first row's top; x 100 lies in
  // the second column, which full-row select makes part of the row.
  tap(list, 100, first.top + c.tappedRow * rowHeight + rowHeight / 2);
  // Exactly one click is reported per tap, including -1 for a tap that hits no row.
  EXPECT_EQ(host.clickedItems, std::vector<int>{c.expectedItem});
  EXPECT_EQ(GetFocus(), list);
  if (c.expectedItem >= 0) {
    EXPECT_EQ(state(list, c.expectedItem), LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(selectedRows(list), std::vector<int>{c.expectedItem});
  } else {
    EXPECT_TRUE(selectedRows(list).empty());
  }
}

// BelowTheLastRow taps the slot of row 6 in a five-row list, one slot past the end.
INSTANTIATE_TEST_SUITE_P(
    Clicks, ListViewClickTest,
    ::testing::Values(ClickCase{"FirstRow", 5, 0, 0}, ClickCase{"MiddleRow", 5, 3, 3},
                      ClickCase{"LastRow", 5, 4, 4}, ClickCase{"BelowTheLastRow", 5, 6, -1},
                      ClickCase{"EmptyList", 0, 0, -1}),
    [](const ::testing::TestParamInfo<ClickCase>& info) { return std::string(info.param.name); });

// Rows 1 and 2 are selected beforehand; a tap on row 4 must clear them both, so at least three
// item changes are notified (two rows cleared, one selected).
TEST_F(ListViewTest, TapMovesTheSelectionToTheTappedRowAlone) {
  HWND list = makeList(5);
  setState(list, 1, LVIS_SELECTED, LVIS_SELECTED);
  setState(list, 2, LVIS_SELECTED, LVIS_SELECTED);
  RECT row = itemRect(list, 4);
  // x 10 lies in the first column.
  tap(list, 10, (row.top + row.bottom) / 2);
  EXPECT_EQ(selectedRows(list), std::vector<int>{4});
  EXPECT_GE(host.countNotifications(LVN_ITEMCHANGED), 3);
}

struct KeyCase {
  const char* name;
  int startRow;
  std::vector<WPARAM> keys;
  int expectedRow;
};
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

class ListViewKeyTest : public ListViewTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ListViewKeyTest, UpAndDownMoveSelectionAndFocus) {
  const KeyCase& c = GetParam();
  HWND list = makeList(6);
  RECT row = itemRect(list, c.startRow);
  // The tap puts selection and focus on the start row before the keys are pressed.
  tap(list, 10, (row.top + row.bottom) / 2);
  for (WPARAM key : c.keys) pressKey(key);
  deviceProcessMessages();
  EXPECT_EQ(selectedRows(list), std::vector<int>{c.expectedRow});
  EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED),
            c.expectedRow);
}

// Six rows, so Up stops at row 0 and Down stops at row 5.
INSTANTIATE_TEST_SUITE_P(
    Keys, ListViewKeyTest,
    ::testing::Values(KeyCase{"DownTwice", 2, {VK_DOWN, VK_DOWN}, 4}, KeyCase{"Up", 2, {VK_UP}, 1},
                      KeyCase{"UpAtTheTopStays", 0, {VK_UP}, 0},
                      KeyCase{"DownAtTheBottomStays", 5, {VK_DOWN, VK_DOWN}, 5},
                      KeyCase{"DownThenUp", 3, {VK_DOWN, VK_UP, VK_UP}, 2}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// Row page - 1 is the last row that fits, so Down moves to row page, which is out of view; the
// list then scrolls by exactly one row.
TEST_F(ListViewTest, DownKeyPastThePageScrollsTheRowIntoView) {
  HWND list = makeList(100);
  int page = perPage(list);
  RECT row = itemRect(list, page - 1);
  tap(list, 10, (row.top + row.bottom) / 2);
  EXPECT_EQ(topIndex(list), 0);
  pressKey(VK_DOWN);
  deviceProcessMessages();
  EXPECT_EQ(topIndex(list), 1);
  EXPECT_EQ(selectedRows(list), std::vector<int>{page});
}

// Each notch moves the top by three rows. Two notches down give 6, one up gives 3, ten up would go
// to -27 and stop at 0, and a hundred down stop at 100 - perPage, the last top row that still
// fills the page.
TEST_F(ListViewTest, TheWheelOverTheListScrollsThreeRowsANotchAndKeepsTheSelection) {
  HWND list = makeList(100);
  RECT row = itemRect(list, 1);
  tap(list, 10, (row.top + row.bottom) / 2);
  // The clicks from the selecting tap are cleared, so any click left at the end came from the
  // wheel.
  host.clickedItems.clear();
  POINT centre{kListWidth / 2, kListHeight / 2};
  // The wheel is given in screen coordinates, so the list's centre is converted.
  ClientToScreen(list, &centre);
  struct Turn {
    int delta;
    int top;
  };
  // Down two notches, up one, then up far past the first row; down far past the last.
  const Turn turns[] = {{-2 * WHEEL_DELTA, 6},
                        {WHEEL_DELTA, 3},
                        {10 * WHEEL_DELTA, 0},
                        {-100 * WHEEL_DELTA, 100 - perPage(list)}};
  for (const Turn& turn : turns) {
    deviceWheel(centre.x, centre.y, turn.delta);
    deviceProcessMessages();
    EXPECT_EQ(topIndex(list), turn.top) << turn.delta;
  }
  EXPECT_EQ(selectedRows(list), std::vector<int>{1});
  EXPECT_TRUE(host.clickedItems.empty());
}

class ListViewScrollBarTest : public ListViewTest {};

TEST_F(ListViewScrollBarTest, DraggingTheThumbMovesTheTopRow) {
  HWND list = makeList(20000);
  // The middle of the scroll bar, which takes the rightmost SM_CXVSCROLL pixels of the list.
  int x = kListWidth - GetSystemMetrics(SM_CXVSCROLL) / 2 - 1;
  int arrow = GetSystemMetrics(SM_CXVSCROLL);
  // The highest top row, the one that leaves a full page at the end.
  int maxTop = 20000 - perPage(list);
  // The thumb sits at the top of the track; drag it to the bottom.
  penDown(list, x, arrow + 2);
  // A drag to half the height must land the top row in the middle third of its range.
  penMove(list, x, kListHeight / 2);
  deviceProcessMessages();
  int middle = topIndex(list);
  EXPECT_GT(middle, maxTop / 3);
  EXPECT_LT(middle, 2 * maxTop / 3);
  penMove(list, x, kListHeight - 1);
  penUp(list, x, kListHeight - 1);
  deviceProcessMessages();
  EXPECT_EQ(topIndex(list), maxTop);
  // Lifting the pen must release the capture taken for the drag.
  EXPECT_EQ(GetCapture(), nullptr);
  // Back to the top.
  int thumbY = kListHeight - arrow - 3;
  penDown(list, x, thumbY);
  penMove(list, x, 0);
  penUp(list, x, 0);
  deviceProcessMessages();
  EXPECT_EQ(topIndex(list), 0);
}

TEST_F(ListViewScrollBarTest, ArrowsStepARowAndTheTrackAPage) {
  HWND list = makeList(20000);
  // Three pixels from the right edge lies on the scroll bar.
  int x = kListWidth - 3;
  int page = perPage(list);
  tap(list, x, kListHeight - 3);  // the down arrow
  EXPECT_EQ(topIndex(list), 1);
  // The thumb is still near the top of the track, so this point is on the track below it, and the
  // top row moves down by one page.
  tap(list, x, kListHeight - 30);  // the track below the thumb
  EXPECT_EQ(topIndex(list), 1 + page);
  tap(list, x, 3);  // the up arrow
  // The up arrow takes back one row: 1 + page - 1.
  EXPECT_EQ(topIndex(list), page);
  // Holding the arrow repeats.
  penDown(list, x, kListHeight - 3);
  // Holding for a second must repeat the step well beyond a single row.
  deviceWait(1000);
  penUp(list, x, kListHeight - 3);
  deviceProcessMessages();
  EXPECT_GT(topIndex(list), page + 5);
  // Taps on the scroll bar are not clicks on rows.
  EXPECT_TRUE(host.clickedItems.empty());
}

// Three rows fit, so the top right corner shows the white background; with 300 rows the scroll bar
// is drawn there.
TEST_F(ListViewScrollBarTest, ShowsOnlyWhenTheRowsDoNotFit) {
  HWND list = makeList(3);
  repaint(list);
  EXPECT_EQ(pixel(list, kListWidth - 3, 3), kWhite);
  for (int i = 3; i < 300; ++i) insertCallbackRow(list, i);
  deviceProcessMessages();
  EXPECT_NE(pixel(list, kListWidth - 3, 3), kWhite);
}

TEST_F(ListViewTest, CustomDrawFontAndColourTakeEffect) {
  HWND list = makeList(3);
  RECT row = itemRect(list, 0);
  RECT firstCell{row.left, row.top, 80, row.bottom};
  repaint(list);
  // The rightmost black pixel of the plain first cell, to compare with the larger custom font.
  int plainRight = rightmostPixel(list, firstCell, RGB(0, 0, 0));
  ASSERT_GT(plainRight, 0);

  const COLORREF red = RGB(255, 0, 0);
  HFONT wide = font(u"Tahoma", 15);
  int subItemCalls = 0;
  // Asks for item and then sub-item notifications; column 0 gets a larger font and red text, and
  // CDRF_NEWFONT makes the list use them.
  host.customDraw = [&](NMLVCUSTOMDRAW& draw) -> LRESULT {
    switch (draw.nmcd.dwDrawStage) {
      case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW;
      case CDDS_ITEMPREPAINT: return CDRF_NOTIFYSUBITEMDRAW;
      case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
        ++subItemCalls;
        if (draw.iSubItem != 0) return CDRF_DODEFAULT;
        SelectObject(draw.nmcd.hdc, wide);
        SetTextColor(draw.nmcd.hdc, red);
        return CDRF_NEWFONT;
      default: return CDRF_DODEFAULT;
    }
  };
  repaint(list);
  // Three rows times two columns.
  EXPECT_EQ(subItemCalls, 6);
  EXPECT_EQ(countPixels(list, firstCell, RGB(0, 0, 0)), 0);
  EXPECT_GT(rightmostPixel(list, firstCell, red), plainRight);
  // The second column keeps the default look.
  EXPECT_GT(countPixels(list, {80, row.top, 200, row.bottom}, RGB(0, 0, 0)), 10);
}

TEST_F(ListViewTest, SelectedRowsShowInTheHighlightUnlessCustomDrawClearsIt) {
  HWND list = makeList(3);
  setState(list, 1, LVIS_SELECTED, LVIS_SELECTED);
  RECT row = itemRect(list, 1);
  repaint(list);
  // x 200 lies in the second column, so with full-row select this point shows the navy highlight,
  // while the first cell's text is drawn in white.
  EXPECT_EQ(pixel(list, 200, row.top + 1), kNavy);
  EXPECT_GT(countPixels(list, {row.left, row.top, 80, row.bottom}, kWhite), 10);
  // Clearing CDIS_SELECTED makes the selected row draw as unselected, with the yellow text
  // background given here.
  host.customDraw = [](NMLVCUSTOMDRAW& draw) -> LRESULT {
    if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
    if (draw.nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
      draw.nmcd.uItemState &= ~CDIS_SELECTED;
      draw.clrTextBk = RGB(255, 255, 0);
      return CDRF_NEWFONT;
    }
    return CDRF_DODEFAULT;
  };
  repaint(list);
  EXPECT_EQ(pixel(list, 200, row.top + 1), RGB(255, 255, 0));
}

TEST_F(ListViewTest, SuspendedDrawingPaintsNothingUntilResumedThenOnce) {
  int prepaints = 0;
  // Set before the list is made, so its own set-up paints are counted and then reset below.
  host.customDraw = [&](NMLVCUSTOMDRAW& draw) -> LRESULT {
    if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) ++prepaints;
    return CDRF_DODEFAULT;
  };
  HWND list = makeList(0);
  prepaints = 0;
  // With redraw off, neither the inserts nor an explicit repaint may paint or ask for text.
  SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  for (int i = 0; i < 50; ++i) insertCallbackRow(list, i);
  repaint(list);
  deviceProcessMessages();
  EXPECT_EQ(prepaints, 0);
  EXPECT_EQ(host.displayInfoRequests, 0);
  SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  // After redraw is back on, one invalidation must give exactly one paint.
  InvalidateRect(list, nullptr, TRUE);
  deviceProcessMessages();
  EXPECT_EQ(prepaints, 1);
  EXPECT_GT(host.displayInfoRequests, 0);
}

struct StateCase {
  const char* name;
  DWORD extraStyle;
  std::vector<int> selectedInOrder;
  std::vector<int> expectedSelected;
};
void PrintTo(const StateCase& c, std::ostream* out) { *out << c.name; }

class ListViewStateTest : public ListViewTest, public ::testing::WithParamInterface<StateCase> {};

// Each row is marked selected and focused in turn; LVS_SINGLESEL clears the earlier rows, leaving
// only the last, while in both styles only the last row keeps the focus.
TEST_P(ListViewStateTest, SelectionFollowsTheStyle) {
  const StateCase& c = GetParam();
  HWND list = makeList(6, c.extraStyle);
  for (int row : c.selectedInOrder)
    setState(list, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  EXPECT_EQ(selectedRows(list), c.expectedSelected);
  // One focused row: the last one marked.
  EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED),
            c.selectedInOrder.back());
  EXPECT_EQ(SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0),
            static_cast<LRESULT>(c.expectedSelected.size()));
}

INSTANTIATE_TEST_SUITE_P(States, ListViewStateTest,
                         ::testing::Values(StateCase{"Multiple", 0, {1, 3, 4}, {1, 3, 4}},
                                           StateCase{"Single", LVS_SINGLESEL, {1, 3, 4}, {4}}),
                         [](const ::testing::TestParamInfo<StateCase>& info) {
                           return std::string(info.param.name);
                         });

// Focus goes to the list and then away to the edit, which must give one set-focus and one
// kill-focus notification.
TEST_F(ListViewTest, FocusChangesAreNotified) {
  HWND list = makeList(3);
  HWND other = child(u"edit", 0, 0, 250, 50, 20, 9);
  SetFocus(list);
  SetFocus(other);
  EXPECT_EQ(host.countNotifications(NM_SETFOCUS), 1);
  EXPECT_EQ(host.countNotifications(NM_KILLFOCUS), 1);
}

TEST_F(ListViewTest, DeletingAllRowsEmptiesAndScrollsBackToTheTop) {
  HWND list = makeList(500);
  // Scrolling to row 400 of 500 puts the top row past 300; deleting every row must bring it back
  // to 0.
  SendMessageW(list, LVM_ENSUREVISIBLE, 400, FALSE);
  EXPECT_GT(topIndex(list), 300);
  SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
  EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 0);
  EXPECT_EQ(topIndex(list), 0);
}

// Texts stored in the list are returned and drawn without asking the parent for them.
TEST_F(ListViewTest, StoredTextsNeedNoCallback) {
  HWND list = makeList(0);
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  item.iItem = 0;
  item.pszText = const_cast<LPWSTR>(u"stored");
  SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  item.iSubItem = 1;
  item.pszText = const_cast<LPWSTR>(u"second");
  SendMessageW(list, LVM_SETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&item));
  WCHAR buffer[16] = {};
  item.pszText = buffer;
  // A four-character buffer holds three characters and the terminator, so "second" comes back as
  // "sec" with a length of 3.
  item.cchTextMax = 4;
  EXPECT_EQ(SendMessageW(list, LVM_GETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&item)), 3);
  EXPECT_EQ(std::u16string(buffer), u"sec");
  repaint(list);
  EXPECT_EQ(host.displayInfoRequests, 0);
}

}  // namespace
