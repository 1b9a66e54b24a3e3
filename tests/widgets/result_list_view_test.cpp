/*
 * Tests the result list widget on the headless device: a panel window holding a two-column report
 * list control, whose cell texts, row colours and fonts the panel hands out through notifications.
 * SetUp builds a white parent window, registers the platform list view classes and then the
 * widget's class, and empties the file-level logs. create() swaps the panel's window procedure for
 * watchingProcedure, which forwards each message to the panel first and then logs every
 * notification code, each text answered for a cell and each custom-draw answer. recordSelection is
 * the widget's selection callback and appends to the selections log. Tests drive pen taps and keys
 * through the device and compare these logs, the list control's own state and screen pixels with
 * expected values.
 */
#include "widgets/result_list_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "freed_blocks.h"
#include "widgets/drawing_helpers.h"
#include "widgets/result_list_view_private.h"  // the tests look at the rows, colours and font
#include "window_fixture.h"

using namespace qvdict::widgets;

namespace {

// One call of the selection callback: the row number it got and its text, with hasText false when
// the text pointer was null.
struct Selection {
  int row;
  bool hasText;
  std::u16string text;
  bool operator==(const Selection&) const = default;
};

// Lets gtest print selections in failure messages; each UTF-16 unit above 127 is written as '?',
// so u"水" prints as "?".
std::ostream& operator<<(std::ostream& out, const Selection& selection) {
  out << "row " << selection.row;
  if (!selection.hasText) return out << " without text";
  out << " \"";
  for (char16_t c : selection.text) out << (c < 128 ? static_cast<char>(c) : '?');
  return out << "\"";
}

Selection row(int number, const std::u16string& text) { return {number, true, text}; }
// The text stays empty so that two null-text calls for the same row compare equal under the
// defaulted operator==.
Selection noRow(int number) { return {number, false, u""}; }

// What the panel answered the list control, seen from a procedure put in front of its own.
struct GivenText {
  int item;
  int column;
  std::u16string text;
  bool operator==(const GivenText&) const = default;
};

// One NM_CUSTOMDRAW notification as it stood after the panel handled it: the stage, item,
// sub-item, the panel's return value and the text colour it left in the structure.
struct CellDrawAnswer {
  DWORD stage;
  int item;
  int column;
  LRESULT answer;
  COLORREF textColour;
  LOGFONTW font;  // the font selected in the notification's DC after the answer
};

// Logs shared by watchingProcedure, recordSelection and the tests; SetUp clears them, and the
// focus test also clears some of them between steps.
std::vector<Selection> selections;
std::vector<UINT> notifications;
std::vector<GivenText> givenTexts;
std::vector<CellDrawAnswer> drawAnswers;
// The panel's own procedure, saved by create(); watchingProcedure forwards every message to it, so
// it must be set before the hook sees any message.
WNDPROC panelProcedure = nullptr;

int recordSelection(int number, LPCWSTR text) {
  // A null text becomes noRow, so taps below the rows and focus loss are logged with hasText
  // false.
  selections.push_back(text != nullptr ? row(number, text) : noRow(number));
  return 0;
}

// Selecting a stock font returns the font that was selected before it, which is put back at once
// so the notification's DC is left as the panel set it; GetObjectW then describes that font.
LOGFONTW fontIn(HDC dc) {
  HGDIOBJ font = SelectObject(dc, GetStockObject(SYSTEM_FONT));
  SelectObject(dc, font);
  LOGFONTW description{};
  GetObjectW(font, sizeof description, &description);
  return description;
}

LRESULT CALLBACK watchingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The panel runs first, so the logged text, colour and font are the ones it answered, and its
  // result is returned unchanged so the list control sees the same answer.
  const LRESULT result = CallWindowProcW(panelProcedure, window, message, wParam, lParam);
  if (message != WM_NOTIFY) return result;
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  notifications.push_back(header->code);
  if (header->code == LVN_GETDISPINFOW) {
    const auto* info = reinterpret_cast<const NMLVDISPINFOW*>(lParam);
    // pszText points at the text the panel gave for this cell; it is copied into the log straight
    // away.
    givenTexts.push_back({info->item.iItem, info->item.iSubItem, info->item.pszText});
  } else if (header->code == NM_CUSTOMDRAW) {
    const auto* draw = reinterpret_cast<const NMLVCUSTOMDRAW*>(lParam);
    // For item stages dwItemSpec holds the item index, narrowed here to int.
    drawAnswers.push_back({draw->nmcd.dwDrawStage, static_cast<int>(draw->nmcd.dwItemSpec),
                           draw->iSubItem, result, draw->clrText, fontIn(draw->nmcd.hdc)});
  }
  return result;
}

// Counts how often a code occurs, e.g. NM_SETFOCUS in {NM_SETFOCUS, NM_CUSTOMDRAW, NM_SETFOCUS}
// gives 2.
int countOf(const std::vector<UINT>& codes, UINT code) {
  int n = 0;
  for (UINT c : codes) n += c == code ? 1 : 0;
  return n;
}

// Each paint pass of the list control starts with one CDDS_PREPAINT stage, so this counts paint
// passes since the log was last cleared.
int paintsSeen() {
  int n = 0;
  for (const CellDrawAnswer& a : drawAnswers) n += a.stage == CDDS_PREPAINT ? 1 : 0;
  return n;
}

// Appends the decimal digits as UTF-16 units, e.g. (u"word", 12) gives u"word12"; the digits are
// ASCII, so widening each char is exact.
std::u16string numbered(const char16_t* stem, int number) {
  std::u16string text = stem;
  for (char c : std::to_string(number)) text += static_cast<char16_t>(c);
  return text;
}

// The panel's place in the parent's client area; with the parent at kParentTop its screen top is
// 26 + 182 = 208.
constexpr int kViewX = 8;
constexpr int kViewY = 182;
constexpr int kViewWidth = 224;
constexpr int kViewHeight = 77;
constexpr int kParentTop = 26;
// The class is registered under another module than the windows' parent, as start-up does.
const HINSTANCE kResourceModule = reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(0x2000));

// Each test gets a fresh parent and empty logs; view is destroyed in TearDown when a test made it
// through create() or by assigning it directly.
class ResultListViewTest : public WindowTest {
 protected:
  HWND parent = nullptr;
  ResultListView* view = nullptr;

  void SetUp() override {
    WindowTest::SetUp();
    // The parent is painted white, so any non-white pixel in a row's rectangle comes from the
    // list's drawing.
    parent = make(0, kParentTop, 240, 294);
    paintWith(parent, kWhite);
    // As start-up does: the platform's list view classes first, then the widget's class.
    const INITCOMMONCONTROLSEX listViews{sizeof(INITCOMMONCONTROLSEX), ICC_LISTVIEW_CLASSES};
    ASSERT_TRUE(InitCommonControlsEx(&listViews));
    registerResultListViewClass(kResourceModule);
    selections.clear();
    notifications.clear();
    givenTexts.clear();
    drawAnswers.clear();
    // Lets the parent's first paint happen before anything is measured on the screen.
    deviceProcessMessages();
  }
  void TearDown() override {
    // The panel goes before the base fixture tears the device down.
    if (view != nullptr) DestroyWindow(windowOf(view));
    WindowTest::TearDown();
  }

  // The widget as the main window makes it: three colours appended, key tracking on.
  void create() {
    // SetWindowLongW with GWL_WNDPROC returns the procedure it replaces, which is kept in
    // panelProcedure for forwarding.
    view = createResultListView(parent, kViewX, kViewY, kViewWidth, kViewHeight, recordSelection);
    ASSERT_NE(view->containerWindow, nullptr);
    panelProcedure = reinterpret_cast<WNDPROC>(SetWindowLongW(
        view->containerWindow, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(watchingProcedure)));
    // The table starts with one entry (0x800000, index 0), so these three get indices 1, 2 and 3;
    // a later addColour returns 4.
    for (COLORREF colour : {0xA5A5A5u, 0x800000u, 0xDC0000u}) addColour(view, colour);
    enableKeyTracking(view);
    deviceProcessMessages();
  }
  void addRows(int count) {
    for (int i = 0; i < count; ++i)
      addRow(view, numbered(u"word", i).c_str(), numbered(u"gloss", i).c_str(), 0);
    deviceProcessMessages();
  }

  RECT rowRect(int item) const {
    // LVM_GETITEMRECT reads which part to measure from rect.left, hence LVIR_BOUNDS there; the
    // result is in the list's client coordinates.
    RECT rect{LVIR_BOUNDS, 0, 0, 0};
    SendMessageW(view->listWindow, LVM_GETITEMRECT, item, reinterpret_cast<LPARAM>(&rect));
    return rect;
  }
  // The screen point at (x, y) of the list control's client area.
  POINT onScreen(int x, int y) const {
    POINT point{x, y};
    ClientToScreen(view->listWindow, &point);
    return point;
  }
  void tap(POINT point) {
    devicePenDown(point.x, point.y);
    devicePenUp(point.x, point.y);
    deviceProcessMessages();
  }
  void tapRow(int item) {
    RECT rect = rowRect(item);
    // x = 40 lies inside the first column, which is 80 pixels wide; y is the middle of the row.
    tap(onScreen(40, (rect.top + rect.bottom) / 2));
  }
  void pressKey(WPARAM key) {
    deviceKeyDown(key);
    deviceKeyUp(key);
    deviceProcessMessages();
  }
  UINT stateOf(int item) const {
    // Only the selected and focused bits are asked for, so the result is 0, LVIS_SELECTED,
    // LVIS_FOCUSED or both.
    return static_cast<UINT>(
        SendMessageW(view->listWindow, LVM_GETITEMSTATE, item, LVIS_SELECTED | LVIS_FOCUSED));
  }
  void setState(int item, UINT state, UINT mask) {
    LVITEMW change{};
    change.state = state;
    change.stateMask = mask;
    // With item -1 the list control applies the change to every item, as the key test uses to
    // clear all selections.
    SendMessageW(view->listWindow, LVM_SETITEMSTATE, item, reinterpret_cast<LPARAM>(&change));
  }
  std::u16string itemText(int item, int column) const {
    // 300 units is more than the 255 the widget keeps per cell, so a full cell comes back uncut.
    WCHAR buffer[300] = {};
    LVITEMW request{};
    request.iSubItem = column;
    request.pszText = buffer;
    request.cchTextMax = 300;
    SendMessageW(view->listWindow, LVM_GETITEMTEXTW, item, reinterpret_cast<LPARAM>(&request));
    return buffer;
  }
  // Pixels of exactly `colour` on the screen over the list's client rectangle [left, right) of a
  // row.
  int pixelsOf(COLORREF colour, int item, int left, int right) const {
    // Checks every pixel of the row's height between left and right, each mapped from list client
    // coordinates to the screen.
    RECT rect = rowRect(item);
    int n = 0;
    for (int y = rect.top; y < rect.bottom; ++y) {
      for (int x = left; x < right; ++x) {
        POINT at = onScreen(x, y);
        n += screenAt(at.x, at.y) == colour ? 1 : 0;
      }
    }
    return n;
  }
  // Scans the whole row's bounds; the background is white, so a positive count means the row drew
  // something.
  int notWhiteRowPixels(int item) const {
    RECT rect = rowRect(item);
    int n = 0;
    for (int y = rect.top; y < rect.bottom; ++y) {
      for (int x = rect.left; x < rect.right; ++x) {
        POINT at = onScreen(x, y);
        n += screenAt(at.x, at.y) != kWhite ? 1 : 0;
      }
    }
    return n;
  }
  COLORREF panelAt(int x, int y) const {
    POINT point{x, y};
    // Takes panel client coordinates, not list ones.
    ClientToScreen(view->containerWindow, &point);
    return screenAt(point.x, point.y);
  }
};

LOGFONTW describe(HFONT font) {
  LOGFONTW description{};
  GetObjectW(font, sizeof description, &description);
  return description;
}

// Checks a bold (weight 700), antialiased font with the given face, height and character set; the
// message at the height check names the face by its first letter, covering the two faces used
// here.
void expectFont(const LOGFONTW& font, const char16_t* face, LONG height, BYTE charSet) {
  EXPECT_EQ(std::u16string(font.lfFaceName), face);
  EXPECT_EQ(font.lfHeight, height) << "face " << (face[0] == u'A' ? "Arial" : "MS Gothic");
  EXPECT_EQ(font.lfWeight, 700);
  EXPECT_EQ(font.lfCharSet, charSet);
  EXPECT_EQ(font.lfQuality, ANTIALIASED_QUALITY);
  EXPECT_EQ(font.lfWidth, 0);
  EXPECT_EQ(font.lfItalic, 0);
}

// The list sits 5 pixels right and 6 down inside the panel and is 12 pixels smaller each way;
// column 1 fills what is left of the list's 224 - 12 = 212 pixels after column 0's 80 and the
// vertical scroll bar.
TEST_F(ResultListViewTest, CreationBuildsThePanelAndTheReportListInside) {
  view = createResultListView(parent, kViewX, kViewY, kViewWidth, kViewHeight, recordSelection);
  EXPECT_EQ(view->x, kViewX);
  EXPECT_EQ(view->y, kViewY);
  EXPECT_EQ(view->width, kViewWidth);
  EXPECT_EQ(view->height, kViewHeight);
  EXPECT_TRUE(view->redraw);
  EXPECT_EQ(view->previousListProcedure, nullptr);
  // The colour table starts with one entry, so the next two additions return 1 and 2.
  EXPECT_EQ(view->colourTable.count(), 1);
  EXPECT_EQ(view->colourTable.at(0), 0x800000);
  EXPECT_EQ(addColour(view, 0xA5A5A5), 1);
  EXPECT_EQ(addColour(view, 0xDC0000), 2);

  HWND panel = view->containerWindow;
  HWND list = view->listWindow;
  EXPECT_TRUE(IsWindowVisible(panel));
  EXPECT_EQ(GetParent(panel), parent);
  EXPECT_EQ(GetParent(list), panel);
  // Both windows keep the view pointer in GWL_USERDATA, and the panel also uses it as its control
  // id.
  EXPECT_EQ(GetWindowLongW(panel, GWL_USERDATA), reinterpret_cast<LONG_PTR>(view));
  EXPECT_EQ(GetWindowLongW(panel, GWL_ID), reinterpret_cast<LONG_PTR>(view));
  EXPECT_EQ(GetWindowLongW(list, GWL_USERDATA), reinterpret_cast<LONG_PTR>(view));
  EXPECT_EQ(GetWindowLongW(list, GWL_ID), 0);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(list, GWL_STYLE)), 0x5000C009u);
  RECT panelRect{};
  RECT listRect{};
  GetWindowRect(panel, &panelRect);
  GetWindowRect(list, &listRect);
  EXPECT_EQ(panelRect.left, kViewX);
  EXPECT_EQ(panelRect.top, kParentTop + kViewY);
  EXPECT_EQ(panelRect.right - panelRect.left, kViewWidth);
  EXPECT_EQ(panelRect.bottom - panelRect.top, kViewHeight);
  EXPECT_EQ(listRect.left - panelRect.left, 5);
  EXPECT_EQ(listRect.top - panelRect.top, 6);
  EXPECT_EQ(listRect.right - listRect.left, kViewWidth - 12);
  EXPECT_EQ(listRect.bottom - listRect.top, kViewHeight - 12);

  EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0), 80);
  EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 1, 0),
            kViewWidth - GetSystemMetrics(SM_CXVSCROLL) - 80 - 12);
  EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 2, 0), 0) << "two columns only";
  EXPECT_EQ(SendMessageW(list, LVM_GETBKCOLOR, 0, 0), 0xFFFFFF);
  EXPECT_EQ(SendMessageW(list, LVM_GETTEXTBKCOLOR, 0, 0), 0xFFFFFF);
  EXPECT_EQ(SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0),
            LVS_EX_FULLROWSELECT | LVS_EX_ONECLICKACTIVATE);
  const auto listFont = reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0));
  EXPECT_EQ(listFont, view->listFont);
  expectFont(describe(listFont), u"MS Gothic", -12, SHIFTJIS_CHARSET);
}

TEST_F(ResultListViewTest, RowsShowTheTextsTheListAsksFor) {
  create();
  const std::u16string longest(255, u'k');
  // 258 units; the list is expected to show only its first 255.
  const std::u16string tooLong = std::u16string(255, u'g') + u"cut";
  const struct {
    std::u16string first;
    std::u16string second;
  } rows[] = {{u"水", u"water, fluid"}, {u"mizu", u""}, {longest, tooLong}};
  for (const auto& r : rows) addRow(view, r.first.c_str(), r.second.c_str(), 0);
  deviceProcessMessages();
  ASSERT_EQ(SendMessageW(view->listWindow, LVM_GETITEMCOUNT, 0, 0), 3);
  // Two texts are stored per row.
  EXPECT_EQ(view->texts.count(), 6);
  EXPECT_EQ(view->rowColours.count(), 3);

  // Painting asked for every cell of the rows on show, and got that cell's text.
  for (int item = 0; item < 3; ++item) {
    // What each column should show: the second column cut to 255 units, which leaves the shorter
    // texts whole.
    const std::u16string expected[] = {rows[item].first, rows[item].second.substr(0, 255)};
    for (int column = 0; column < 2; ++column) {
      EXPECT_NE(std::find(givenTexts.begin(), givenTexts.end(),
                          GivenText{item, column, expected[column]}),
                givenTexts.end())
          << "row " << item << " column " << column;
      EXPECT_EQ(itemText(item, column), expected[column]) << "row " << item << " column " << column;
    }
    EXPECT_EQ(itemText(item, 2), u"") << "a third column gets nothing";
    EXPECT_GT(notWhiteRowPixels(item), 0) << "row " << item << " shows";
  }
  // No text was asked for beyond the three rows that exist.
  for (const GivenText& given : givenTexts) EXPECT_LT(given.item, 3);
}

// A source of row texts as the search gives them: "word<row>" and "gloss<row>", but 300 units
// for row 2's gloss; it counts the questions.
int sourceQuestions = 0;
// Copies min(length, size - 1) units and terminates, so it never writes past size units; row 2's
// gloss is 300 units and comes back cut to 255.
void numberedRowText(int row, int column, LPWSTR text, int size) {
  ++sourceQuestions;
  std::u16string made = numbered(column == 0 ? u"word" : u"gloss", row);
  if (row == 2 && column == 1) made.assign(300, u'g');
  const int copied = std::min(static_cast<int>(made.size()), size - 1);
  std::copy_n(made.begin(), copied, text);
  text[copied] = 0;
}

// showRowsFrom drops the stored rows and makes the list ask the source for texts, which are then
// cut, coloured, selected and mixed with stored rows as stored ones are.
TEST_F(ResultListViewTest, RowsFromASourceAreAskedForOnlyWhenShownAndActLikeStoredRows) {
  create();
  addRows(2);
  sourceQuestions = 0;
  drawAnswers.clear();
  constexpr int kRows = 20000;
  // The last argument is the colour index for every source row; index 2 is 0x800000.
  showRowsFrom(view, kRows, numberedRowText, 2);
  deviceProcessMessages();
  ASSERT_EQ(SendMessageW(view->listWindow, LVM_GETITEMCOUNT, 0, 0), kRows) << "replaces the rows";
  EXPECT_EQ(view->texts.count(), 0);
  EXPECT_GT(sourceQuestions, 0);
  // 20000 rows answered with fewer than 50 calls means only rows being painted or read were asked
  // for.
  EXPECT_LT(sourceQuestions, 50) << "only the rows on show are asked for";

  EXPECT_EQ(itemText(0, 0), u"word0");
  EXPECT_EQ(itemText(kRows - 1, 1), numbered(u"gloss", kRows - 1));
  EXPECT_EQ(itemText(2, 1), std::u16string(255, u'g')) << "cut to 255 as stored rows are";
  // The first sub-item stage for row 0's second column, where the colour index picks the text
  // colour.
  const auto firstGloss = std::find_if(drawAnswers.begin(), drawAnswers.end(), [](auto& a) {
    return a.stage == (CDDS_ITEMPREPAINT | CDDS_SUBITEM) && a.item == 0 && a.column == 1;
  });
  ASSERT_NE(firstGloss, drawAnswers.end());
  EXPECT_EQ(firstGloss->textColour, 0x800000u) << "colour index 2 for every row";

  tapRow(1);
  pressKey(VK_DOWN);
  // The tap reports row 1 and the released down key reports row 2, with texts from the source.
  EXPECT_EQ(selections, (std::vector<Selection>{row(1, u"word1"), row(2, u"word2")}));

  // The stored row is appended after the source's rows, at index kRows.
  addRow(view, u"after", u"stored", 0);
  deviceProcessMessages();
  EXPECT_EQ(SendMessageW(view->listWindow, LVM_GETITEMCOUNT, 0, 0), kRows + 1);
  EXPECT_EQ(itemText(kRows, 0), u"after");
  EXPECT_EQ(itemText(kRows - 1, 0), numbered(u"word", kRows - 1));

  clearRows(view);
  deviceProcessMessages();
  EXPECT_EQ(SendMessageW(view->listWindow, LVM_GETITEMCOUNT, 0, 0), 0);
  sourceQuestions = 0;
  addRows(1);
  EXPECT_EQ(itemText(0, 0), u"word0");
  // After clearRows the new stored row is answered from storage, and the source gets no call.
  EXPECT_EQ(sourceQuestions, 0) << "the source is forgotten with its rows";
}

TEST_F(ResultListViewTest, TapsReportTheRowOrMinusOne) {
  create();
  addRows(3);
  const RECT last = rowRect(2);
  const struct {
    const char* what;
    POINT point;
    Selection expected;
  } taps[] = {
      {"row 1", onScreen(40, (rowRect(1).top + rowRect(1).bottom) / 2), row(1, u"word1")},
      {"row 1 again", onScreen(150, (rowRect(1).top + rowRect(1).bottom) / 2), row(1, u"word1")},
      {"row 0", onScreen(10, rowRect(0).top + 1), row(0, u"word0")},
      {"below the last row", onScreen(40, last.bottom + 3), noRow(-1)},
      {"row 2", onScreen(100, last.bottom - 1), row(2, u"word2")},
  };
  for (const auto& t : taps) {
    selections.clear();
    tap(t.point);
    EXPECT_EQ(selections, std::vector<Selection>{t.expected}) << t.what;
  }
}

TEST_F(ResultListViewTest, FocusLossReportsMinusTwo) {
  create();
  addRows(2);
  tapRow(1);
  ASSERT_EQ(GetFocus(), view->listWindow);
  selections.clear();
  SetFocus(parent);
  deviceProcessMessages();
  // Moving the focus out of the list reports -2 with a null text.
  EXPECT_EQ(selections, std::vector<Selection>{noRow(-2)});
}

TEST_F(ResultListViewTest, FocusingTheListMarksARowOrLeavesNoFocus) {
  const struct {
    const char* what;
    int rows;
    int selectedBefore;  // -1: none
    int markedRow;       // selected and focused afterwards; -1: nothing to check
    bool passedOn;       // the list control's own focus handling ran (it tells its parent)
  } cases[] = {
      {"empty list", 0, -1, -1, false},
      {"rows, none selected", 3, -1, 0, true},
      {"row 2 selected", 3, 2, 2, false},
  };
  for (const auto& c : cases) {
    // From the second case on, the device is rebuilt; view is set to null so that TearDown is not
    // run twice for the same panel.
    if (view != nullptr) {  // a fresh device for each case
      TearDown();
      view = nullptr;
      SetUp();
    }
    create();
    addRows(c.rows);
    if (c.selectedBefore >= 0) setState(c.selectedBefore, LVIS_SELECTED, LVIS_SELECTED);
    // The focus leaves the list first so the SetFocus below is a real change of focus.
    SetFocus(parent);
    deviceProcessMessages();
    selections.clear();
    notifications.clear();
    SetFocus(view->listWindow);
    deviceProcessMessages();
    // With no rows the list does not keep the focus at all.
    if (c.rows == 0) {
      EXPECT_EQ(GetFocus(), nullptr) << c.what;
    } else {
      EXPECT_EQ(GetFocus(), view->listWindow) << c.what;
      EXPECT_EQ(stateOf(c.markedRow), LVIS_SELECTED | LVIS_FOCUSED) << c.what;
      EXPECT_EQ(SendMessageW(view->listWindow, LVM_GETSELECTEDCOUNT, 0, 0), 1) << c.what;
      EXPECT_TRUE(selections.empty()) << c.what;
    }
    // NM_SETFOCUS reaches the panel only in the case with rows and none selected.
    EXPECT_EQ(countOf(notifications, NM_SETFOCUS), c.passedOn ? 1 : 0) << c.what;
  }
}

TEST_F(ResultListViewTest, ReleasingUpOrDownReportsTheLowestSelectedRow) {
  create();
  addRows(4);
  // Focusing a list with rows and no selection selects and focuses row 0.
  SetFocus(view->listWindow);  // selects row 0
  deviceProcessMessages();
  const struct {
    WPARAM key;
    std::vector<Selection> expected;
  } presses[] = {
      {VK_DOWN, {row(1, u"word1")}},
      {VK_DOWN, {row(2, u"word2")}},
      {VK_UP, {row(1, u"word1")}},
      {VK_LEFT, {}},
      {VK_RETURN, {}},
  };
  for (const auto& p : presses) {
    selections.clear();
    pressKey(p.key);
    EXPECT_EQ(selections, p.expected) << "key " << p.key;
  }
  EXPECT_EQ(stateOf(1), LVIS_SELECTED | LVIS_FOCUSED);

  // Two rows selected, the focus on the higher one: the lower-numbered one is reported and gets
  // the focus.
  setState(3, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  ASSERT_EQ(stateOf(1), LVIS_SELECTED);
  selections.clear();
  // A key release on its own is enough to report: the lowest selected row, 1, is reported and gets
  // the focus back from row 3.
  deviceKeyUp(VK_DOWN);
  deviceProcessMessages();
  EXPECT_EQ(selections, std::vector<Selection>{row(1, u"word1")});
  EXPECT_EQ(stateOf(1), LVIS_SELECTED | LVIS_FOCUSED);
  EXPECT_EQ(stateOf(3), LVIS_SELECTED);

  // No selected row: a release reports nothing.
  setState(-1, 0, LVIS_SELECTED);
  selections.clear();
  deviceKeyUp(VK_UP);
  deviceProcessMessages();
  EXPECT_TRUE(selections.empty());
}

TEST_F(ResultListViewTest, CustomDrawAnswersEachStageWithColoursAndFonts) {
  create();
  // addColour returns the new index, 4 here.
  const int red = addColour(view, 0x0000C0);
  addRow(view, u"one", u"first", 0);
  addRow(view, u"two", u"second", red);
  deviceProcessMessages();

  const struct {
    DWORD stage;
    int item;
    int column;
    LRESULT answer;
    COLORREF colour;  // for the sub-item stage
  } expected[] = {
      {CDDS_PREPAINT, 0, 0, CDRF_NOTIFYITEMDRAW, 0},
      {CDDS_ITEMPREPAINT, 0, 0, CDRF_NOTIFYSUBITEMDRAW, 0},
      {CDDS_ITEMPREPAINT | CDDS_SUBITEM, 0, 0, CDRF_NEWFONT, 0x800000},
      {CDDS_ITEMPREPAINT | CDDS_SUBITEM, 0, 1, CDRF_NEWFONT, 0x808080},
      {CDDS_ITEMPREPAINT, 1, 0, CDRF_NOTIFYSUBITEMDRAW, 0},
      {CDDS_ITEMPREPAINT | CDDS_SUBITEM, 1, 0, CDRF_NEWFONT, 0x0000C0},
      {CDDS_ITEMPREPAINT | CDDS_SUBITEM, 1, 1, CDRF_NEWFONT, 0x0000C0},
  };
  // The last paint, the one after the second row came.
  std::size_t start = drawAnswers.size();
  while (start > 0 && drawAnswers[start - 1].stage != CDDS_PREPAINT) --start;
  ASSERT_GT(start, 0u);
  --start;
  ASSERT_EQ(drawAnswers.size() - start, std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const CellDrawAnswer& got = drawAnswers[start + i];
    const auto& want = expected[i];
    EXPECT_EQ(got.stage, want.stage) << "answer " << i;
    EXPECT_EQ(got.answer, want.answer) << "answer " << i;
    if (want.stage != (CDDS_ITEMPREPAINT | CDDS_SUBITEM)) continue;
    EXPECT_EQ(got.item, want.item) << "answer " << i;
    EXPECT_EQ(got.column, want.column) << "answer " << i;
    EXPECT_EQ(got.textColour, want.colour) << "answer " << i;
    // Column 0 uses a 12-pixel MS Gothic in the Shift-JIS set and column 1 an 11-pixel Arial in
    // character set 0.
    if (want.column == 0)
      expectFont(got.font, u"MS Gothic", -12, SHIFTJIS_CHARSET);
    else
      expectFont(got.font, u"Arial", -11, 0);
  }

  // Stages the list control was not asked to report get 0.
  for (DWORD stage :
       {CDDS_POSTPAINT, CDDS_PREERASE, CDDS_ITEMPOSTPAINT, CDDS_ITEMPOSTPAINT | CDDS_SUBITEM}) {
    // A hand-built notification with only the source, code and stage set, sent straight to the
    // panel.
    NMLVCUSTOMDRAW draw{};
    draw.nmcd.hdr.hwndFrom = view->listWindow;
    draw.nmcd.hdr.code = NM_CUSTOMDRAW;
    draw.nmcd.dwDrawStage = stage;
    EXPECT_EQ(SendMessageW(view->containerWindow, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&draw)), 0)
        << stage;
  }
}

TEST_F(ResultListViewTest, EachColourIndexColoursItsRowOnScreen) {
  create();
  const int red = addColour(view, 0x0000C0);
  const struct {
    int colourIndex;
    COLORREF firstColumn;
    COLORREF secondColumn;
  } cases[] = {
      {0, 0x800000, 0x808080},
      {1, 0xA5A5A5, 0xA5A5A5},
      {3, 0xDC0000, 0xDC0000},
      {red, 0x0000C0, 0x0000C0},
  };
  // Every row has the same texts, so only the colour index differs between them.
  for (const auto& c : cases) addRow(view, u"HHIIMM", u"Illl Hill", c.colourIndex);
  deviceProcessMessages();
  // Column 0 covers list x 0 to 80 and column 1 the rest of the 212-pixel list.
  const int listWidth = kViewWidth - 12;
  for (int item = 0; item < static_cast<int>(std::size(cases)); ++item) {
    const auto& c = cases[item];
    EXPECT_GT(pixelsOf(c.firstColumn, item, 0, 80), 0) << "row " << item << " column 0";
    EXPECT_GT(pixelsOf(c.secondColumn, item, 80, listWidth), 0) << "row " << item << " column 1";
    // Where a row's two columns differ in colour, each colour must also be missing from the other
    // column.
    if (c.firstColumn != c.secondColumn) {
      EXPECT_EQ(pixelsOf(c.secondColumn, item, 0, 80), 0) << "row " << item << " column 0";
      EXPECT_EQ(pixelsOf(c.firstColumn, item, 80, listWidth), 0) << "row " << item << " column 1";
    }
  }
}

TEST_F(ResultListViewTest, PanelPaintsRuledCornersAndASilverRoundedBorder) {
  create();
  // Expected pixels are in panel client coordinates, w and h being the panel's size.
  const int w = kViewWidth;
  const int h = kViewHeight;
  const struct {
    int x;
    int y;
    COLORREF colour;
  } pixels[] = {
      // Ruled corner squares outside the rounded border: lines on every second row of a square.
      {0, 0, 0xDCDCDC},
      {1, 1, kWhite},
      {0, 2, 0xDCDCDC},
      {w - 1, 0, 0xDCDCDC},
      {w - 2, 1, kWhite},
      {w - 1, 2, 0xDCDCDC},
      {0, h - 1, 0xDCDCDC},
      {0, h - 2, kWhite},
      {1, h - 3, 0xDCDCDC},
      {w - 1, h - 1, 0xDCDCDC},
      {w - 1, h - 2, kWhite},
      // The border's straight parts and the white inside.
      {w / 2, 0, 0xC0C0C0},
      {0, h / 2, 0xC0C0C0},
      {w - 1, h / 2, 0xC0C0C0},
      {w / 2, h - 1, 0xC0C0C0},
      {w / 2, 3, kWhite},
      {2, h / 2, kWhite},
      {w - 3, h / 2, kWhite},
      {w / 2, h - 3, kWhite},
      {21, 1, kWhite},
      {w - 22, h - 2, kWhite},
  };
  for (const auto& p : pixels)
    EXPECT_EQ(panelAt(p.x, p.y), p.colour) << "(" << p.x << ", " << p.y << ")";
}

TEST_F(ResultListViewTest, ClearRowsEmptiesEverythingButTheColourTable) {
  create();
  const int red = addColour(view, 0x0000C0);
  addRows(3);
  selections.clear();
  clearRows(view);
  deviceProcessMessages();
  EXPECT_EQ(SendMessageW(view->listWindow, LVM_GETITEMCOUNT, 0, 0), 0);
  EXPECT_EQ(view->texts.count(), 0);
  EXPECT_EQ(view->rowColours.count(), 0);
  // One entry from creation, three from create() and the red one: five entries survive the clear.
  EXPECT_EQ(view->colourTable.count(), 5);
  // Emptying the list reports no selection.
  EXPECT_TRUE(selections.empty());
  RECT listClient{};
  GetClientRect(view->listWindow, &listClient);
  // Every third pixel row at x = 40 must be white once the rows are gone.
  for (int y = 0; y < listClient.bottom; y += 3) {
    POINT at = onScreen(40, y);
    ASSERT_EQ(screenAt(at.x, at.y), kWhite) << "row " << y << " of the list";
  }

  // The index given before the clear still picks its colour.
  addRow(view, u"HHIIMM", u"Illl", red);
  deviceProcessMessages();
  EXPECT_GT(pixelsOf(0x0000C0, 0, 0, 80), 0);
  // The stored texts start again at index 0.
  EXPECT_EQ(std::u16string(view->texts.at(0)), u"HHIIMM");
  EXPECT_EQ(itemText(0, 1), u"Illl");
}

TEST_F(ResultListViewTest, RowsAddedWithDrawingOffAppearInOneRepaint) {
  create();
  addRows(1);
  setRedraw(view, false);
  EXPECT_FALSE(view->redraw);
  drawAnswers.clear();
  for (int i = 1; i <= 3; ++i) addRow(view, numbered(u"word", i).c_str(), u"later", 0);
  deviceProcessMessages();
  // With drawing off, adding rows paints nothing, even after the message loop has run.
  EXPECT_EQ(paintsSeen(), 0);
  EXPECT_EQ(notWhiteRowPixels(2), 0) << "row 2 does not show yet";

  setRedraw(view, true);
  // Turning drawing back on paints straight away, before any message is processed, and processing
  // messages afterwards adds no second paint.
  EXPECT_EQ(paintsSeen(), 1) << "painted at once";
  deviceProcessMessages();
  EXPECT_EQ(paintsSeen(), 1) << "and only once";
  EXPECT_GT(notWhiteRowPixels(2), 0);
}

TEST_F(ResultListViewTest, TwentyThousandRowsPaintOnlyTheRowsOnShow) {
  create();
  constexpr int kRows = 20000;
  // Drawing stays off while the 20000 rows go in, so there is no paint per row.
  setRedraw(view, false);
  for (int i = 0; i < kRows; ++i)
    addRow(view, numbered(u"w", i).c_str(), numbered(u"g", i).c_str(), 0);
  deviceProcessMessages();
  ASSERT_EQ(SendMessageW(view->listWindow, LVM_GETITEMCOUNT, 0, 0), kRows);
  givenTexts.clear();
  setRedraw(view, true);
  deviceProcessMessages();

  const auto perPage = static_cast<int>(SendMessageW(view->listWindow, LVM_GETCOUNTPERPAGE, 0, 0));
  ASSERT_GT(perPage, 0);
  // Two columns per row on the page; the extra row in the upper bound allows for a partly shown
  // row at the bottom.
  EXPECT_GE(static_cast<int>(givenTexts.size()), 2 * perPage);
  EXPECT_LE(static_cast<int>(givenTexts.size()), 2 * (perPage + 1));
  for (const GivenText& given : givenTexts) {
    EXPECT_EQ(given.text, numbered(given.column == 0 ? u"w" : u"g", given.item));
    // Only rows from the top page were asked for.
    EXPECT_LE(given.item, perPage);
  }

  // At the far end the texts are still the right ones.
  givenTexts.clear();
  SendMessageW(view->listWindow, LVM_ENSUREVISIBLE, kRows - 1, FALSE);
  // UpdateWindow paints at once, so the texts asked for are in the log when it returns.
  UpdateWindow(view->listWindow);
  ASSERT_FALSE(givenTexts.empty());
  EXPECT_LE(static_cast<int>(givenTexts.size()), 2 * (perPage + 1));
  bool sawLast = false;
  for (const GivenText& given : givenTexts) {
    EXPECT_EQ(given.text, numbered(given.column == 0 ? u"w" : u"g", given.item));
    // Only rows on the last page, plus a partly shown one, were asked for.
    EXPECT_GE(given.item, kRows - perPage - 1);
    sawLast |= given.item == kRows - 1;
  }
  EXPECT_TRUE(sawLast);
}

TEST_F(ResultListViewTest, FillingAndClearingLeaksNoGdiObjects) {
  create();
  // A first fill, tap and clear before counting, so objects made on the first use are already in
  // the count.
  addRows(5);
  tapRow(0);
  clearRows(view);
  deviceProcessMessages();
  const int before = deviceLiveGdiObjects();
  for (int cycle = 0; cycle < 50; ++cycle) {
    clearRows(view);
    setRedraw(view, false);
    // Nine rows per cycle: eight with drawing off and one more drawn at once.
    for (int i = 0; i < 8; ++i) addRow(view, u"HHIIMM", u"Illl Hill", i % 4);
    setRedraw(view, true);
    addRow(view, u"one more", u"drawn at once", 0);
    tapRow(cycle % 4);
    InvalidateRect(view->containerWindow, nullptr, TRUE);
    deviceProcessMessages();
  }
  EXPECT_EQ(deviceLiveGdiObjects(), before);
  // The last cycle leaves nine rows, two texts each.
  EXPECT_EQ(view->texts.count(), 18);
}

TEST_F(ResultListViewTest, DestroyingItsPanelOrTheParentFreesTheWidget) {
  for (const bool destroyParent : {false, true}) {
    SCOPED_TRACE(destroyParent ? "the parent destroyed" : "the panel destroyed");
    // A fresh holder per case, so the parent case has a window of its own to destroy.
    const HWND holder = make(0, 0, 240, 280, parent);
    deviceProcessMessages();
    const int gdiObjects = deviceLiveGdiObjects();
    const FreedBlockWatch watch;
    ResultListView* made =
        createResultListView(holder, kViewX, kViewY, kViewWidth, kViewHeight, recordSelection);
    // The watch reports whether the widget's memory block has been freed.
    watch.track(made);
    enableKeyTracking(made);
    addRow(made, u"word", u"gloss", 0);
    deviceProcessMessages();
    // Adding a row with key tracking on leaves more GDI objects alive, so their release can be
    // seen.
    ASSERT_GT(deviceLiveGdiObjects(), gdiObjects);
    const HWND list = made->listWindow;
    DestroyWindow(destroyParent ? holder : windowOf(made));
    EXPECT_FALSE(IsWindow(list));
    EXPECT_TRUE(watch.freed(made));
    EXPECT_EQ(deviceLiveGdiObjects(), gdiObjects) << "the list's font is released";
    // In the panel case this removes the holder; in the parent case the holder is already gone.
    DestroyWindow(holder);
  }
}

}  // namespace
