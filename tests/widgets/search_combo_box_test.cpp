// The search box on the headless device: typing and its reports, the text limit, the history and
// its drop-down list (opening, the row under the pen, choosing, closing, shortening, opening
// upward, scrolling a long history with the wheel), the arrow cells, the tap-and-hold Paste menu,
// Enter, and no GDI object left behind.
#include "widgets/search_combo_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/utf8.h"
#include "freed_blocks.h"
#include "platform/device/device.h"
#include "platform/device/device_state.h"
#include "platform/device/headless_backend.h"
#include "platform/device/script_runner.h"
#include "platform/winapi.h"
#include "tests/support/screen.h"
#include "tests/support/script.h"
#include "widgets/drawing_helpers.h"
#include "widgets/search_combo_box_private.h"  // the tests look inside the box and its list

using namespace qvdict::widgets;

namespace {

// The box's place in the main window's client area; with that area starting at kMainTop the box's
// screen top is 26 + 142 = 168.
constexpr int kBoxX = 12;
constexpr int kBoxY = 142;
constexpr int kBoxWidth = 144;
constexpr int kBoxHeight = 21;
constexpr int kMainTop = 26;  // the main window's client area starts below the navigation bar

// The widget takes plain function pointers, so the callbacks are static members and log into
// static state that SetUp resets.
class SearchBoxTest : public ::testing::Test {
 public:
  static inline std::vector<int> reportedLengths;
  static inline int searchRequests = 0;

  // The box passes a pointer to the new text length; the value is logged once per change.
  static int recordLength(std::int32_t* length) {
    reportedLengths.push_back(*length);
    return 0;
  }
  static int countSearchRequest() {
    ++searchRequests;
    return 0;
  }

  // Paints the whole 240 x 320 screen white, so any other colour comes from the box or its list.
  static LRESULT CALLBACK mainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      PatBlt(dc, 0, 0, 240, 320, WHITENESS);
      EndPaint(window, &paint);
      return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }

 protected:
  HMODULE artModule = nullptr;
  HWND mainWindow = nullptr;
  SearchComboBox* box = nullptr;

  void SetUp() override {
    deviceSetUp();
    reportedLengths.clear();
    searchRequests = 0;
    // The install directory is spliced between u"" and "/ag.dll", making one UTF-16 literal; the
    // loaded module holds the art the box classes are registered with.
    artModule = LoadLibraryW(u"" QVDICT_INSTALL_DIR "/ag.dll");
    ASSERT_NE(artModule, nullptr);
    WNDCLASSW mainClass{};
    mainClass.lpfnWndProc = mainProcedure;
    mainClass.hInstance = GetModuleHandleW(nullptr);
    mainClass.lpszClassName = u"SearchBoxTestMain";
    ASSERT_NE(RegisterClassW(&mainClass), 0);
    // The main window's client area starts at y = 26 on the screen.
    mainWindow = CreateWindowExW(0, u"SearchBoxTestMain", u"Main", WS_VISIBLE, 0, kMainTop, 240,
                                 268, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(mainWindow, nullptr);
    registerSearchComboBoxClasses(mainWindow, artModule);
    box = makeBox(kBoxY);
    deviceProcessMessages();
  }

  SearchComboBox* makeBox(int y) {
    // Font height 16, auto-scrolling edit style, and the two logging callbacks; the text limit is
    // 100.
    SearchComboBox* made = createSearchComboBox(mainWindow, kBoxX, y, kBoxWidth, kBoxHeight, 16,
                                                ES_AUTOHSCROLL, recordLength, countSearchRequest);
    setTextLimit(made, 100);
    return made;
  }

  // Puts a fresh box in place of `target` (as makeBox makes it, at the same place) whose history
  // holds `texts`, oldest first.
  void fillHistory(SearchComboBox*& target, const std::vector<std::u16string>& texts) {
    // The y is read first, since destroying the window frees the box.
    const int y = target->y;
    DestroyWindow(windowOf(target));
    target = makeBox(y);
    for (const std::u16string& text : texts) addToHistory(target, text.c_str());
  }
  static std::vector<std::u16string> historyOf(const SearchComboBox* target) {
    std::vector<std::u16string> texts;
    for (int i = 0; i < target->history.count(); ++i) texts.emplace_back(target->history.at(i));
    return texts;
  }
  static std::u16string editText(const SearchComboBox* target) {
    // One unit more than the length for the terminator; the string is then cut to what was copied.
    std::u16string text(static_cast<std::size_t>(GetWindowTextLengthW(target->editWindow)) + 1,
                        u'\0');
    const int copied =
        GetWindowTextW(target->editWindow, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(copied));
    return text;
  }
  static std::pair<int, int> selectionOf(const SearchComboBox* target) {
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(target->editWindow, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    return {static_cast<int>(start), static_cast<int>(end)};
  }

  static POINT arrowPoint(const SearchComboBox* target) {
    // 9 pixels from the right edge at half height, inside the arrow cell drawn from width - 17.
    return onScreen(target->boxWindow, target->width - 9, target->height / 2);
  }
  static POINT editPoint(const SearchComboBox* target) {
    return onScreen(target->editWindow, 27, 8);
  }
  // Middle of row `row` (0 = top) of the open list, left of any text's end.
  static POINT rowPoint(const SearchComboBox* target, int row) {
    // kHistoryRowHeight apart, 7 pixels below each row's top and 5 from the list's right edge.
    return onScreen(target->listWindow, target->listWidth - 5,
                    kHistoryFirstRowTop + kHistoryRowHeight * row + 7);
  }
  static RECT windowRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
  }

  static void penDown(POINT at) {
    devicePenDown(at.x, at.y);
    deviceProcessMessages();
  }
  static void penMove(POINT at) {
    devicePenMove(at.x, at.y);
    deviceProcessMessages();
  }
  static void penUp(POINT at) {
    devicePenUp(at.x, at.y);
    deviceProcessMessages();
  }
  static void pressKey(WPARAM key) {
    deviceKeyDown(key);
    deviceKeyUp(key);
    deviceProcessMessages();
  }

  // Runs script steps to their end under virtual time (the nested loops of the gesture and the
  // pop-up menu take their input from them).
  static void runSteps(const std::function<void(ScriptSteps&)>& steps) { runScript({}, steps); }

  // A null text leaves the clipboard empty.
  static void setClipboard(const char16_t* text) {
    if (text != nullptr) {
      ASSERT_TRUE(deviceSetClipboardTextFromOutside(text));
      return;
    }
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
  }
};

TEST_F(SearchBoxTest, TypingReportsEveryLengthInBrightBlue) {
  focusEdit(box);
  deviceTypeText(u"ab");
  deviceProcessMessages();
  pressKey(VK_BACK);
  deviceTypeText(u"cW");
  deviceProcessMessages();
  // "a", "ab", Backspace to "a", then "ac" and "acW": each change reports the new length, giving
  // 1, 2, 1, 2, 3.
  EXPECT_EQ(reportedLengths, (std::vector<int>{1, 2, 1, 2, 3}));
  EXPECT_EQ(box->textLength, 3);
  EXPECT_EQ(editText(box), u"acW");

  const RECT edit = windowRect(box->editWindow);
  int blue = 0;
  for (int y = edit.top; y < edit.bottom; ++y) {
    for (int x = edit.left; x < edit.right; ++x) blue += screenAt(x, y) == kBrightBlue ? 1 : 0;
  }
  EXPECT_GT(blue, 10) << "typed text is bright blue";
}

// The copy is capped at limit - 1 units, or 255 when no limit is set, and the units after the
// caller's length + 1 must stay untouched.
TEST_F(SearchBoxTest, GetTextHonoursTheTextLimitAndTheCallersBuffer) {
  const struct {
    int limit;  // -1: not set
    int length;
    int expected;
  } cases[] = {
      {100, 0, 0},    {100, 5, 5},    {100, 99, 99}, {100, 150, 99},
      {-1, 255, 255}, {-1, 300, 255}, {10, 4, 4},    {10, 10, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "limit " << c.limit << ", length " << c.length);
    setTextLimit(box, c.limit);
    std::u16string text;
    for (int i = 0; i < c.length; ++i) text.push_back(static_cast<char16_t>(u'a' + i % 26));
    // SetWindowTextW can put in more text than the limit, as the ASSERT on textLength confirms.
    SetWindowTextW(box->editWindow, text.c_str());
    deviceProcessMessages();
    ASSERT_EQ(box->textLength, c.length);
    // The caller's buffer holds textLength + 1 units; what follows must stay untouched.
    std::u16string buffer(static_cast<std::size_t>(c.length) + 1 + 8, u'#');
    const int copied = getText(box, buffer.data());
    EXPECT_EQ(copied, c.expected);
    EXPECT_EQ(std::u16string(buffer.c_str()), text.substr(0, static_cast<std::size_t>(c.expected)));
    EXPECT_EQ(buffer.substr(static_cast<std::size_t>(c.length) + 1), std::u16string(8, u'#'));
  }
}

TEST_F(SearchBoxTest, AddToHistoryAddsOnlyNewTexts) {
  const struct {
    const char16_t* text;
    int expected;
  } steps[] = {{u"cat", 0},  {u"dog", 0}, {u"cat", -1}, {u"Cat", 0},
               {u"dog", -1}, {u"", 0},    {u"", -1}};
  for (const auto& step : steps) {
    EXPECT_EQ(addToHistory(box, step.text), step.expected) << toUtf8(step.text);
  }
  EXPECT_EQ(historyOf(box), (std::vector<std::u16string>{u"cat", u"dog", u"Cat", u""}));
}

TEST_F(SearchBoxTest, ThePenOnTheArrowOpensTheListBelowTheBoxAndItsLiftClosesIt) {
  const struct {
    int entries;
    int height;
  } cases[] = {{0, 49}, {1, 19}, {5, 79}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.entries << " entries");
    std::vector<std::u16string> texts;
    for (int i = 0; i < c.entries; ++i) texts.push_back(u"entry " + fromUtf8(std::to_string(i)));
    fillHistory(box, texts);
    penDown(arrowPoint(box));
    ASSERT_NE(box->listWindow, nullptr);
    const HWND list = box->listWindow;
    EXPECT_TRUE(IsWindowVisible(list));
    const RECT rect = windowRect(list);
    // Over the box's bottom border line, as wide as the box.
    EXPECT_EQ(rect.left, kBoxX);
    // The list's top lies on the box's bottom border line: 26 + 142 + 21 - 1 = 188.
    EXPECT_EQ(rect.top, kMainTop + kBoxY + kBoxHeight - 1);
    EXPECT_EQ(rect.right - rect.left, kBoxWidth);
    EXPECT_EQ(rect.bottom - rect.top, c.height);
    // The arrow stays pressed while the list is open and goes back to normal when the pen lifts on
    // it.
    EXPECT_EQ(box->arrowState, kArrowPressed);

    penUp(arrowPoint(box));
    EXPECT_EQ(box->listWindow, nullptr);
    EXPECT_FALSE(IsWindow(list));
    EXPECT_EQ(box->arrowState, kArrowNormal);
  }
}

TEST_F(SearchBoxTest, TheListOpensUpwardWhenItWouldPassTheBottomOfTheWorkArea) {
  const struct {
    int boxY;  // client coordinates of the main window
    int entries;
    int top;  // screen
  } cases[] = {
      {142, 5, 188},           // 188 + 79 = 267: below the box
      {210, 4, 256},           // 256 + 64 = 320: just fits
      {211, 4, 237 - 64 + 1},  // one pixel more: above the box
      // 304 high: neither side holds it; the 9 rows that fit above the box are shown.
      {142, 20, 168 - (9 * 15 + 4) + 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "box at " << c.boxY << ", " << c.entries << " entries");
    // A second box at the case's height, replaced by fillHistory with one that holds the entries.
    SearchComboBox* other = makeBox(c.boxY);
    std::vector<std::u16string> texts;
    for (int i = 0; i < c.entries; ++i) texts.push_back(fromUtf8(std::to_string(i)));
    fillHistory(other, texts);
    deviceProcessMessages();
    penDown(arrowPoint(other));
    ASSERT_NE(other->listWindow, nullptr);
    EXPECT_EQ(windowRect(other->listWindow).top, c.top);
    penUp(arrowPoint(other));
    EXPECT_EQ(other->listWindow, nullptr);
  }
}

TEST_F(SearchBoxTest, AListTheWorkAreaCannotHoldShowsTheRowsThatFitAndScrollsWithTheWheel) {
  // 30 searches under a box near the top: 17 rows fit between the box and the screen's bottom.
  SearchComboBox* top = makeBox(10);
  std::vector<std::u16string> texts;
  for (int i = 0; i < 30; ++i) texts.push_back(fromUtf8(std::to_string(i)));
  fillHistory(top, texts);
  deviceProcessMessages();
  penDown(arrowPoint(top));
  ASSERT_NE(top->listWindow, nullptr);
  const RECT rect = windowRect(top->listWindow);
  EXPECT_EQ(rect.top, kMainTop + 10 + kBoxHeight - 1);
  EXPECT_EQ(rect.bottom - rect.top, 17 * kHistoryRowHeight + 4);
  EXPECT_LE(rect.bottom, 320);

  // Marks at the right of the top and bottom rows say that rows lie above or below.
  const POINT moreAbove = onScreen(top->listWindow, top->listWidth - 7, kHistoryFirstRowTop + 5);
  const POINT moreBelow =
      onScreen(top->listWindow, top->listWidth - 7, kHistoryFirstRowTop + 16 * 15 + 5);
  // Rows show the newest entry first, so with 30 entries row 5 starts on entry 24.
  const POINT pointer = rowPoint(top, 5);
  penMove(pointer);
  const struct {
    int notches;      // positive: away from the user, towards the newer rows
    int highlighted;  // the entry under the pointer afterwards (history index)
    bool above, below;
  } turns[] = {
      {0, 24, false, true}, {-1, 21, true, true}, {-5, 11, true, false},  // at most 13 down
      {2, 17, true, true},  {9, 24, false, true},
  };
  for (const auto& turn : turns) {
    SCOPED_TRACE(testing::Message() << turn.notches << " notches");
    if (turn.notches != 0) {
      deviceWheel(pointer.x, pointer.y, turn.notches * WHEEL_DELTA);
      deviceProcessMessages();
    }
    EXPECT_EQ(top->highlightedRow, turn.highlighted);
    EXPECT_EQ(screenAt(pointer), kNavy);
    EXPECT_EQ(screenAt(moreAbove), turn.above ? kNavy : kWhite);
    EXPECT_EQ(screenAt(moreBelow), turn.below ? kNavy : kWhite);
  }

  // The oldest search can be reached and chosen.
  deviceWheel(pointer.x, pointer.y, -10 * WHEEL_DELTA);
  deviceProcessMessages();
  penMove(rowPoint(top, 16));
  EXPECT_EQ(top->highlightedRow, 0);
  // The lift on the row puts the entry's text in the edit and closes the list.
  penUp(rowPoint(top, 16));
  EXPECT_EQ(editText(top), u"0");
  EXPECT_EQ(top->listWindow, nullptr);

  // A list that shows every row does not scroll.
  fillHistory(box, {u"one", u"two", u"three"});
  deviceProcessMessages();
  penDown(arrowPoint(box));
  penMove(rowPoint(box, 0));
  deviceWheel(rowPoint(box, 0).x, rowPoint(box, 0).y, -WHEEL_DELTA);
  deviceProcessMessages();
  // Three entries fit, so the wheel leaves the first row at 0 and row 0 still shows entry 2.
  EXPECT_EQ(box->listFirstRow, 0);
  EXPECT_EQ(box->highlightedRow, 2);
  penUp(arrowPoint(box));
}

TEST_F(SearchBoxTest, TheRowUnderThePenIsHighlighted) {
  fillHistory(box, {u"one", u"two", u"three"});
  penDown(arrowPoint(box));
  ASSERT_NE(box->listWindow, nullptr);
  const struct {
    int row;          // where the pen goes; 3: below the last row
    int highlighted;  // history index; -1: none
  } moves[] = {{0, 2}, {2, 0}, {1, 1}, {3, -1}, {0, 2}};
  for (const auto& move : moves) {
    SCOPED_TRACE(testing::Message() << "pen on row " << move.row);
    POINT at = rowPoint(box, move.row);
    if (move.row == 3) at = onScreen(box->listWindow, 20, box->listHeight - 1);
    penMove(at);
    EXPECT_EQ(box->highlightedRow, move.highlighted);
    for (int row = 0; row < 3; ++row) {
      // The lit row is the only one drawn navy where rowPoint samples; the others stay white.
      const bool lit = move.highlighted >= 0 && row == 2 - move.highlighted;
      EXPECT_EQ(screenAt(rowPoint(box, row)), lit ? kNavy : kWhite) << "row " << row;
    }
  }
  penUp(arrowPoint(box));
}

TEST_F(SearchBoxTest, ALiftOnARowChoosesItAndMovesItToTheNewestPlace) {
  fillHistory(box, {u"one", u"two", u"three"});
  const struct {
    int row;
    const char16_t* chosen;
    std::vector<std::u16string> history;
  } choices[] = {
      {1, u"two", {u"one", u"three", u"two"}},
      // The same row again: it now shows another entry, which is chosen.
      {1, u"three", {u"one", u"two", u"three"}},
      {2, u"one", {u"two", u"three", u"one"}},
      {0, u"one", {u"two", u"three", u"one"}},
  };
  for (const auto& choice : choices) {
    SCOPED_TRACE(toUtf8(choice.chosen));
    reportedLengths.clear();
    penDown(arrowPoint(box));
    penMove(rowPoint(box, choice.row));
    penUp(rowPoint(box, choice.row));
    EXPECT_EQ(editText(box), choice.chosen);
    const int length = static_cast<int>(std::u16string(choice.chosen).size());
    EXPECT_EQ(box->textLength, length);
    // The choice is reported once with the new length, and the caret sits at the end of the text.
    EXPECT_EQ(reportedLengths, std::vector<int>{length});
    EXPECT_EQ(selectionOf(box), std::make_pair(length, length));
    EXPECT_EQ(historyOf(box), choice.history);
    EXPECT_EQ(box->listWindow, nullptr);
    EXPECT_EQ(box->arrowState, kArrowNormal);
  }
}

TEST_F(SearchBoxTest, ALiftWithoutAHighlightedRowOnlyClosesTheList) {
  const struct {
    const char* name;
    std::vector<std::u16string> history;
    bool moveBelowTheRows;
  } cases[] = {
      {"below the last row", {u"one", u"two"}, true},
      {"no move onto the list", {u"one", u"two"}, false},
      {"empty history", {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fillHistory(box, c.history);
    reportedLengths.clear();
    penDown(arrowPoint(box));
    ASSERT_NE(box->listWindow, nullptr);
    // Two pixels above the list's bottom edge, below every row.
    const POINT below = onScreen(box->listWindow, 20, box->listHeight - 2);
    if (c.moveBelowTheRows) penMove(below);
    // Without the move, or with the pen below the rows, no row is lit, so the lift changes no
    // text, reports nothing and leaves the history as it was.
    EXPECT_EQ(box->highlightedRow, -1);
    penUp(below);
    EXPECT_EQ(box->listWindow, nullptr);
    EXPECT_EQ(box->arrowState, kArrowNormal);
    EXPECT_EQ(editText(box), u"");
    EXPECT_TRUE(reportedLengths.empty());
    EXPECT_EQ(historyOf(box), c.history);
  }
}

TEST_F(SearchBoxTest, TheListShowsTheEntriesNewestFirstShortenedToTheBox) {
  const std::u16string longText = u"to go over the top of a very long and winding road";
  fillHistory(box, {longText, u"short"});
  penDown(arrowPoint(box));
  ASSERT_NE(box->listWindow, nullptr);
  penMove(rowPoint(box, 1));  // the long entry, lit
  // With two entries the long one is entry 0 and shows on row 1.
  ASSERT_EQ(box->highlightedRow, 0);

  // The list as it should look: a blue frame on white; "short" in navy on top; the long entry
  // cut with ".." to the box width - 5, white on a navy bar with a blue border.
  const int width = box->listWidth;
  const int height = box->listHeight;
  // Two 15-pixel rows plus 4 for the frame.
  ASSERT_EQ(height, 2 * kHistoryRowHeight + 4);
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
  HGDIOBJ previousBitmap = SelectObject(dc, bitmap);
  HFONT font = createLibraryFont(u"Arial", 12, false);
  HGDIOBJ previousFont = SelectObject(dc, font);
  HPEN pen = CreatePen(PS_SOLID, 1, kBlue);
  HGDIOBJ previousPen = SelectObject(dc, pen);
  HBRUSH navy = CreateSolidBrush(kNavy);
  PatBlt(dc, 0, 0, width, height, WHITENESS);
  HGDIOBJ previousBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, 0, 0, width, height);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kNavy);
  ExtTextOutW(dc, 3, 2, 0, nullptr, u"short", 5, nullptr);
  SelectObject(dc, navy);
  // The lit row's bar: the navy brush filled inside the blue pen's border, from y 17 to 32.
  Rectangle(dc, 2, 17, width - 2, 32);
  std::u16string shown = longText;
  // 1 here means the text was shortened; the shortened text ends in ".." and fits in the box width
  // - 5 = 139 pixels.
  EXPECT_EQ(fitTextWithDots(dc, kBoxWidth - 5, shown.data()), 1);
  // The shortened text is terminated inside the buffer, so the string is cut to the C string's
  // length.
  shown.resize(std::u16string(shown.c_str()).size());
  EXPECT_LT(shown.size(), longText.size());
  EXPECT_EQ(shown.substr(shown.size() - 2), u"..");
  SetTextColor(dc, kWhite);
  ExtTextOutW(dc, 3, 17, 0, nullptr, shown.c_str(), static_cast<int>(shown.size()), nullptr);

  int different = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Every pixel of the open list must match the drawing made here.
      different += screenAt(onScreen(box->listWindow, x, y)) != GetPixel(dc, x, y) ? 1 : 0;
    }
  }
  EXPECT_EQ(different, 0);

  SelectObject(dc, previousBrush);
  SelectObject(dc, previousPen);
  SelectObject(dc, previousFont);
  SelectObject(dc, previousBitmap);
  DeleteObject(navy);
  DeleteObject(pen);
  DeleteObject(font);
  DeleteObject(bitmap);
  DeleteDC(dc);
  penUp(arrowPoint(box));
}

TEST_F(SearchBoxTest, TheBoxShowsTheArrowCellOfItsState) {
  HBITMAP arrows = static_cast<HBITMAP>(
      LoadImageW(artModule, MAKEINTRESOURCEW(kSearchBoxArrowBitmap), IMAGE_BITMAP, 0, 0, 0));
  ASSERT_NE(arrows, nullptr);
  HDC cells = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(cells, arrows);
  // Which cell the screen shows at (width - 17, 4), -1 for none.
  auto shownCell = [&]() {
    for (int cell = 0; cell < 3; ++cell) {
      bool same = true;
      for (int y = 0; y < kSearchBoxArrowHeight && same; ++y) {
        for (int x = 0; x < kSearchBoxArrowWidth && same; ++x) {
          same = screenAt(onScreen(box->boxWindow, kBoxWidth - 17 + x, 4 + y)) ==
                 GetPixel(cells, cell * kSearchBoxArrowWidth + x, y);
        }
      }
      if (same) return cell;
    }
    return -1;
  };

  EXPECT_EQ(shownCell(), 0) << "idle";
  penDown(arrowPoint(box));
  EXPECT_EQ(shownCell(), 2) << "pen down, list open";
  penUp(arrowPoint(box));
  EXPECT_EQ(shownCell(), 0) << "lifted, list closed";
  // Each state value shows the cell with the same index, whatever set it.
  for (std::int32_t state : {kArrowReleased, kArrowPressed, kArrowNormal}) {
    box->arrowState = state;
    InvalidateRect(box->boxWindow, nullptr, FALSE);
    deviceProcessMessages();
    EXPECT_EQ(shownCell(), state);
  }
  // A silver border round white.
  EXPECT_EQ(screenAt(onScreen(box->boxWindow, 0, 0)), kSilver);
  EXPECT_EQ(screenAt(onScreen(box->boxWindow, kBoxWidth - 1, kBoxHeight - 1)), kSilver);
  EXPECT_EQ(screenAt(onScreen(box->boxWindow, kBoxWidth - 18, 1)), kWhite);

  SelectObject(cells, previous);
  DeleteDC(cells);
  DeleteObject(arrows);
}

TEST_F(SearchBoxTest, OnlyAPlainTapInTheEditOrALiftOnTheBoxClosesTheList) {
  fillHistory(box, {u"one"});
  penDown(arrowPoint(box));
  // A lift on the main window, outside the box, leaves the list open and the arrow pressed.
  penMove(POINT{100, 290});
  penUp(POINT{100, 290});  // on the main window
  ASSERT_NE(box->listWindow, nullptr) << "a lift elsewhere leaves the list open";
  EXPECT_EQ(box->arrowState, kArrowPressed);

  const POINT edit = editPoint(box);
  // A plain down-and-up in the edit closes the list and still gives the edit the focus.
  devicePenDown(edit.x, edit.y);
  devicePenUp(edit.x, edit.y);
  deviceProcessMessages();
  EXPECT_EQ(box->listWindow, nullptr);
  EXPECT_EQ(box->arrowState, kArrowNormal);
  EXPECT_EQ(GetFocus(), box->editWindow) << "the tap reached the edit";
}

TEST_F(SearchBoxTest, TapAndHoldOffersPaste) {
  const struct {
    const char* name;
    const char16_t* clipboard;  // null: no text on the clipboard
    bool tapPaste;
    bool greyed;
    const char16_t* text;
    std::pair<int, int> selection;
  } cases[] = {
      {"paste", u"xyz", true, false, u"hxyzlo", {6, 6}},
      {"dismissed", u"xyz", false, false, u"hello", {0, 5}},
      {"nothing to paste", nullptr, true, true, u"hello", {0, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetWindowTextW(box->editWindow, u"hello");
    // "el" (units 1 to 3) is selected, so a paste gives "h" + "xyz" + "lo".
    SendMessageW(box->editWindow, EM_SETSEL, 1, 3);
    setClipboard(c.clipboard);
    deviceProcessMessages();
    reportedLengths.clear();

    const POINT held = editPoint(box);
    RECT menu{};
    int darkestOfItem = 255;
    bool openAfterTap = false;
    runSteps([&](ScriptSteps& steps) {
      // The hold opens the pop-up menu inside a nested loop; the next steps run while it is
      // showing.
      steps.hold(held.x, held.y);
      steps.then([&](ScriptSteps& more) {
        HWND popup = FindWindowW(u"PopupMenu", nullptr);
        if (popup == nullptr || !IsWindowVisible(popup)) return;
        menu = windowRect(popup);
        // The darkest channel in the first item's band tells black text from greyed text.
        for (int y = menu.top + 1; y < menu.top + 21; ++y) {
          for (int x = menu.left + 1; x < menu.right - 1; ++x) {
            const COLORREF colour = screenAt(x, y);
            darkestOfItem = std::min({darkestOfItem, int(GetRValue(colour)), int(GetGValue(colour)),
                                      int(GetBValue(colour))});
          }
        }
        // A tap on the first item; if the menu is still open afterwards, a tap outside it closes
        // it.
        const POINT item{menu.left + 20, menu.top + 11};
        const POINT outside{200, 300};
        if (c.tapPaste) more.tap(item.x, item.y);
        more.then([&, outside](ScriptSteps& last) {
          HWND still = FindWindowW(u"PopupMenu", nullptr);
          openAfterTap = still != nullptr && IsWindowVisible(still);
          if (openAfterTap) last.tap(outside.x, outside.y);
        });
      });
    });

    // The menu stood at the box's position plus the tap point in the edit.
    EXPECT_EQ(menu.left, kBoxX + (held.x - windowRect(box->editWindow).left));
    EXPECT_EQ(menu.top, kBoxY + (held.y - windowRect(box->editWindow).top));
    if (c.greyed) {
      EXPECT_GE(darkestOfItem, 0x90) << "Paste is greyed";
    } else {
      EXPECT_LT(darkestOfItem, 0x40) << "Paste is black";
    }
    // The menu stays open after the tap when Paste was greyed, or when no tap was made.
    EXPECT_EQ(openAfterTap, !c.tapPaste || c.greyed);
    EXPECT_EQ(editText(box), c.text);
    // A paste leaves the caret after "xyz" at 6; otherwise the whole of "hello" ends up selected.
    EXPECT_EQ(selectionOf(box), c.selection);
    if (c.tapPaste && !c.greyed) {
      EXPECT_EQ(reportedLengths, std::vector<int>{6});
    } else {
      EXPECT_TRUE(reportedLengths.empty());
    }
    HWND popup = FindWindowW(u"PopupMenu", nullptr);
    EXPECT_FALSE(popup != nullptr && IsWindowVisible(popup)) << "the menu closed";
  }
}

TEST_F(SearchBoxTest, EnterAsksTheOwnerForASearch) {
  const struct {
    WPARAM key;
    int requests;
  } cases[] = {{VK_RETURN, 1}, {VK_LEFT, 0}, {'A', 0}, {VK_RETURN, 1}};
  focusEdit(box);
  deviceTypeText(u"cat");
  deviceProcessMessages();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "key " << c.key);
    searchRequests = 0;
    pressKey(c.key);
    EXPECT_EQ(searchRequests, c.requests);
  }
  // After "cat" the Left key puts the caret before "t" and 'A' types "a" there, giving "caat";
  // Enter adds nothing.
  EXPECT_EQ(editText(box), u"caat") << "Enter types nothing";
}

TEST_F(SearchBoxTest, OpeningAndClosingTheListFiftyTimesLeavesNoGdiObject) {
  fillHistory(box, {u"one", u"two", u"three"});
  deviceProcessMessages();
  const int before = deviceLiveGdiObjects();
  for (int i = 0; i < 50; ++i) {
    penDown(arrowPoint(box));
    ASSERT_NE(box->listWindow, nullptr);
    penMove(rowPoint(box, 0));
    ASSERT_EQ(box->highlightedRow, 2);
    // Back on the arrow before the lift, so each cycle closes the list without choosing an entry.
    penMove(arrowPoint(box));
    penUp(arrowPoint(box));
    ASSERT_EQ(box->listWindow, nullptr);
  }
  EXPECT_EQ(deviceLiveGdiObjects(), before);
}

TEST_F(SearchBoxTest, TheEditTakesItsPlaceAndFontFromTheSizes) {
  const struct {
    int fontHeight;
    int height;  // 0: font height + 8
    int boxHeight;
    LONG lfHeight;
  } cases[] = {{14, 21, 21, -16}, {16, 21, 21, -16}, {12, 0, 20, -14}, {16, 0, 24, -16}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "font height " << c.fontHeight << ", height " << c.height);
    SearchComboBox* made =
        createSearchComboBox(mainWindow, 20, 40, 100, c.height, c.fontHeight, 0, nullptr, nullptr);
    EXPECT_EQ(made->height, c.boxHeight);
    const RECT boxRect = windowRect(made->boxWindow);
    const RECT editRect = windowRect(made->editWindow);
    EXPECT_EQ(boxRect.bottom - boxRect.top, c.boxHeight);
    // The edit sits 1 pixel right and 2 down inside the box, 19 pixels narrower and 4 lower than
    // it.
    EXPECT_EQ(editRect.left - boxRect.left, 1);
    EXPECT_EQ(editRect.top - boxRect.top, 2);
    EXPECT_EQ(editRect.right - editRect.left, 100 - 19);
    EXPECT_EQ(editRect.bottom - editRect.top, c.boxHeight - 4);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(made->editWindow, WM_GETFONT, 0, 0)),
              made->editFont);
    // The low word of EM_GETMARGINS is the left margin.
    EXPECT_EQ(LOWORD(static_cast<DWORD>(SendMessageW(made->editWindow, EM_GETMARGINS, 0, 0))), 3);
    LOGFONTW font{};
    ASSERT_NE(GetObjectW(made->editFont, sizeof font, &font), 0);
    EXPECT_EQ(font.lfHeight, c.lfHeight);
    EXPECT_EQ(font.lfWeight, 700);
    EXPECT_EQ(font.lfCharSet, SHIFTJIS_CHARSET);
    EXPECT_EQ(font.lfQuality, ANTIALIASED_QUALITY);
    EXPECT_EQ(std::u16string(font.lfFaceName), u"Arial");
    EXPECT_EQ(GetWindowLongW(made->boxWindow, GWL_ID), reinterpret_cast<LONG_PTR>(made));
    EXPECT_EQ(GetWindowLongW(made->editWindow, GWL_USERDATA), reinterpret_cast<LONG_PTR>(made));
  }
}

TEST_F(SearchBoxTest, DestroyingItsWindowOrTheParentFreesTheBoxAndClosesItsList) {
  enum class Destroyed { Box, Parent, MainWindow };
  const struct {
    const char* name;
    Destroyed destroyed;
    bool listOpen;
  } cases[] = {
      {"the box", Destroyed::Box, false},
      {"the box, its list open", Destroyed::Box, true},
      {"the parent", Destroyed::Parent, false},
      {"the parent, the list open", Destroyed::Parent, true},
      {"the main window that owns the open list", Destroyed::MainWindow, true},  // the last case
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const HWND parent =
        CreateWindowExW(0, u"SearchBoxTestMain", u"", WS_CHILD | WS_VISIBLE, 0, 0, 240, 200,
                        mainWindow, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (c.destroyed == Destroyed::MainWindow) {
      DestroyWindow(windowOf(box));  // the fixture's box, which would go too
      box = nullptr;
    }
    deviceProcessMessages();
    const int gdiObjects = deviceLiveGdiObjects();
    const FreedBlockWatch watch;
    // The box lives in a child window made for this case, 20 pixels from its top.
    SearchComboBox* made = createSearchComboBox(parent, kBoxX, 20, kBoxWidth, kBoxHeight, 16,
                                                ES_AUTOHSCROLL, recordLength, countSearchRequest);
    watch.track(made);
    addToHistory(made, u"one");
    deviceProcessMessages();
    HWND list = nullptr;
    if (c.listOpen) {
      // The pen is left down, so the list stays open until the window is destroyed.
      penDown(arrowPoint(made));
      list = made->listWindow;
      ASSERT_NE(list, nullptr);
    }
    const HWND destroyed = c.destroyed == Destroyed::Box      ? windowOf(made)
                           : c.destroyed == Destroyed::Parent ? parent
                                                              : mainWindow;
    DestroyWindow(destroyed);
    EXPECT_TRUE(watch.freed(made));
    if (list != nullptr) {
      EXPECT_FALSE(IsWindow(list)) << "the list goes with the box";
    }
    // The count returns to what it was before the box was made.
    EXPECT_EQ(deviceLiveGdiObjects(), gdiObjects) << "the edit's font and the list's face go";
    // Lifts the pen left down by the open-list cases before the next case starts.
    devicePenUp(100, 290);
    deviceProcessMessages();
    DestroyWindow(parent);
  }
}

}  // namespace
