// The "edit" control driven as a person would: typing, editing keys, the pen, the limit,
// selection and replacement, notifications and the parent's colours.
#include <string>

#include "tests/platform/controls_fixture.h"

namespace {

class EditTest : public ControlsTest {
 protected:
  // Focusing the edit and processing messages happen before the clear, so the notifications from
  // creating and focusing it are not counted by the tests.
  HWND makeEdit(DWORD style = ES_AUTOHSCROLL | WS_BORDER, int width = 150, int height = 20) {
    HWND edit = child(u"edit", style, 10, 10, width, height);
    SetFocus(edit);
    deviceProcessMessages();
    host.commands.clear();
    return edit;
  }
  static std::u16string text(HWND edit) {
    // One extra element holds the terminator. The resize then keeps only the count GetWindowTextW
    // reports, which drops the terminator.
    std::u16string buffer(static_cast<std::size_t>(GetWindowTextLengthW(edit)) + 1, u'\0');
    buffer.resize(static_cast<std::size_t>(
        GetWindowTextW(edit, buffer.data(), static_cast<int>(buffer.size()))));
    return buffer;
  }
  static std::pair<int, int> selection(HWND edit) {
    DWORD start = 0;
    DWORD end = 0;
    // Given two pointers, EM_GETSEL fills in the start and end of the selection.
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {static_cast<int>(start), static_cast<int>(end)};
  }
  // Keys in a compact form: '{' Home, '}' End, '<' Left, '>' Right, '~' Delete, '#' Backspace,
  // '^' Shift down / up, '@' Ctrl+A, '%' Ctrl+C, '&' Ctrl+V, '$' Ctrl+X; anything else is typed.
  static void keys(const std::u16string& script) {
    bool shift = false;
    for (char16_t c : script) {
      switch (c) {
        case u'{': pressKey(VK_HOME); break;
        case u'}': pressKey(VK_END); break;
        case u'<': pressKey(VK_LEFT); break;
        case u'>': pressKey(VK_RIGHT); break;
        case u'~': pressKey(VK_DELETE); break;
        case u'#': pressKey(VK_BACK); break;
        case u'^':
          // Each '^' flips the Shift state, so the first press holds Shift down and the next
          // releases it. Keys in between are pressed while Shift is held.
          shift = !shift;
          if (shift)
            deviceKeyDown(VK_SHIFT);
          else
            deviceKeyUp(VK_SHIFT);
          break;
        case u'@':
        case u'%':
        case u'&':
        case u'$':
          deviceKeyDown(VK_CONTROL);
          pressKey(c == u'@' ? 'A' : c == u'%' ? 'C' : c == u'&' ? 'V' : 'X');
          deviceKeyUp(VK_CONTROL);
          break;
        default: deviceTypeText(std::u16string(1, c)); break;
      }
    }
    // Messages are processed once, after the whole script, so every queued key has been handled
    // before the test checks anything.
    deviceProcessMessages();
  }
};

TEST_F(EditTest, TypingNotifiesEveryCharacterBeforeAndAfterItShows) {
  HWND edit = makeEdit();
  deviceTypeText(u"ab\u304b\u6f22");
  deviceProcessMessages();
  EXPECT_EQ(text(edit), u"ab\u304b\u6f22");
  std::vector<std::u16string> updates;
  for (const auto& command : host.commands) {
    if (command.code == EN_UPDATE) updates.push_back(command.text);
  }
  // The text sent with each EN_UPDATE grows by one character, so each notification already sees
  // the character just typed.
  EXPECT_EQ(updates, (std::vector<std::u16string>{u"a", u"ab", u"ab\u304b", u"ab\u304b\u6f22"}));
  EXPECT_EQ(host.count(EN_CHANGE), 4);
  // Each EN_UPDATE comes before its EN_CHANGE.
  ASSERT_EQ(host.commands.size(), 8u);
  for (std::size_t i = 0; i < host.commands.size(); i += 2) {
    EXPECT_EQ(host.commands[i].code, EN_UPDATE);
    EXPECT_EQ(host.commands[i + 1].code, EN_CHANGE);
  }
}

struct KeyCase {
  const char* name;
  std::u16string initial;
  std::u16string keys;
  std::u16string expected;
  std::pair<int, int> selection;
};
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

class EditKeysTest : public EditTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(EditKeysTest, EditsAsTheKeysSay) {
  const KeyCase& c = GetParam();
  HWND edit = makeEdit();
  // Setting the text leaves the caret at 0 (see SetSelectionKeepsBothEnds), so scripts that work
  // at the end start with '}'.
  SetWindowTextW(edit, c.initial.c_str());
  keys(c.keys);
  EXPECT_EQ(text(edit), c.expected);
  EXPECT_EQ(selection(edit), c.selection);
}

// A trace of CutThenPasteAtStart: End, then Shift+Left twice selects 2..4 ("cd"); cutting leaves
// "ab"; Home and paste give "cdab" with the caret at 2.
INSTANTIATE_TEST_SUITE_P(
    Keys, EditKeysTest,
    ::testing::Values(
        KeyCase{"BackspaceAtEnd", u"hello", u"}#", u"hell", {4, 4}},
        KeyCase{"DeleteAtStart", u"hello", u"{~", u"ello", {0, 0}},
        KeyCase{"TypeInMiddle", u"hello", u">>X", u"heXllo", {3, 3}},
        KeyCase{"ShiftRightSelectsThenTypingReplaces", u"hello", u"^>>^J", u"Jllo", {1, 1}},
        KeyCase{"ShiftLeftSelectsThenDelete", u"hello", u"}^<<<^~", u"he", {2, 2}},
        KeyCase{"ShiftHomeThenBackspaceEmpties", u"hello", u"}^{^#", u"", {0, 0}},
        KeyCase{"LeftCollapsesSelectionToItsStart", u"hello", u"}^<<^<", u"hello", {3, 3}},
        KeyCase{"BackspaceAtStartDoesNothing", u"hi", u"#", u"hi", {0, 0}},
        KeyCase{"SelectAllThenType", u"hello", u"@z", u"z", {1, 1}},
        KeyCase{"CopyThenPasteAtEnd", u"abc", u"@%}&", u"abcabc", {6, 6}},
        KeyCase{"CutThenPasteAtStart", u"abcd", u"}^<<^${&", u"cdab", {2, 2}},
        KeyCase{"ReturnAndTabTypeNothing", u"ab", u"}\r\t", u"ab", {2, 2}}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST_F(EditTest, TypingBeyondTheLimitIsRefused) {
  HWND edit = makeEdit();
  SendMessageW(edit, EM_LIMITTEXT, 5, 0);
  keys(u"abcdefg");
  EXPECT_EQ(text(edit), u"abcde");
  // Only the five characters that went in notify EN_UPDATE; the two refused ones raise EN_MAXTEXT
  // instead.
  EXPECT_EQ(host.count(EN_UPDATE), 5);
  EXPECT_GE(host.count(EN_MAXTEXT), 1);
}

TEST_F(EditTest, DefaultLimitIsThirtyThousandCharacters) {
  HWND edit = makeEdit();
  EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 30000);
  // WM_SETTEXT is not limited; typing is.
  std::u16string full(30000, u'x');
  SetWindowTextW(edit, full.c_str());
  // At the limit, typing "y" at the end is refused.
  keys(u"}y");
  EXPECT_EQ(GetWindowTextLengthW(edit), 30000);
  // Backspace frees one place, so the typed "z" fits and the length is back to 30000.
  keys(u"#z");
  EXPECT_EQ(GetWindowTextLengthW(edit), 30000);
  EXPECT_EQ(text(edit).back(), u'z');
}

struct ReplaceCase {
  const char* name;
  std::u16string initial;
  int start;
  int end;
  std::u16string replacement;
  // A limit of 0 leaves the edit's own limit in place (see below).
  int limit;
  std::u16string expected;
  std::pair<int, int> selectionAfter;
};
void PrintTo(const ReplaceCase& c, std::ostream* out) { *out << c.name; }

class EditReplaceTest : public EditTest, public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(EditReplaceTest, ReplacesTheSelectionAndPutsTheCaretAfterIt) {
  const ReplaceCase& c = GetParam();
  HWND edit = makeEdit();
  SetWindowTextW(edit, c.initial.c_str());
  if (c.limit > 0) SendMessageW(edit, EM_LIMITTEXT, static_cast<WPARAM>(c.limit), 0);
  SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(c.start), c.end);
  // Clearing after setup means only the notifications from the replacement are counted.
  host.commands.clear();
  SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(c.replacement.c_str()));
  EXPECT_EQ(text(edit), c.expected);
  EXPECT_EQ(selection(edit), c.selectionAfter);
  // A replacement that leaves the text as it was sends no EN_UPDATE; any change sends exactly one.
  EXPECT_EQ(host.count(EN_UPDATE), c.expected == c.initial ? 0 : 1);
}

// A reversed range is treated as 6..11, so the caret lands at 6 + 3 = 9. An end of -1 selects
// everything. With a limit of 4, only 4 - (4 - 2) = 2 of "xyz" fit in place of the two selected
// characters, giving "axyd" with the caret at 3.
INSTANTIATE_TEST_SUITE_P(
    Replace, EditReplaceTest,
    ::testing::Values(
        ReplaceCase{"MiddleWord", u"hello world", 6, 11, u"there", 0, u"hello there", {11, 11}},
        ReplaceCase{"ReversedRange", u"hello world", 11, 6, u"you", 0, u"hello you", {9, 9}},
        ReplaceCase{"AllWithMinusOne", u"abc", 0, -1, u"\u3072\u3089", 0, u"\u3072\u3089", {2, 2}},
        ReplaceCase{"InsertAtCaret", u"ac", 1, 1, u"b", 0, u"abc", {2, 2}},
        ReplaceCase{"EmptyReplacementDeletes", u"abcd", 1, 3, u"", 0, u"ad", {1, 1}},
        ReplaceCase{"CutToTheLimit", u"ab", 2, 2, u"cdefg", 4, u"abcd", {4, 4}},
        ReplaceCase{"TheSelectionIsRoomUnderTheLimit", u"abcd", 1, 3, u"xyz", 4, u"axyd", {3, 3}},
        ReplaceCase{"NothingSelectedNothingInserted", u"ab", 1, 1, u"", 0, u"ab", {1, 1}}),
    [](const ::testing::TestParamInfo<ReplaceCase>& info) { return std::string(info.param.name); });

TEST_F(EditTest, SetSelectionKeepsBothEnds) {
  HWND edit = makeEdit();
  SetWindowTextW(edit, u"hello");
  EXPECT_EQ(selection(edit), std::make_pair(0, 0));
  SendMessageW(edit, EM_SETSEL, 1, 4);
  EXPECT_EQ(selection(edit), std::make_pair(1, 4));
  // Without pointers, EM_GETSEL packs the start in the low word and the end in the high word of
  // its result.
  EXPECT_EQ(SendMessageW(edit, EM_GETSEL, 0, 0), MAKELRESULT(1, 4));
  // A start of -1 drops the selection, leaving the caret where it was.
  SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(-1), 0);
  EXPECT_EQ(selection(edit), std::make_pair(4, 4));
  // An end past the text is held to its length, 5.
  SendMessageW(edit, EM_SETSEL, 3, 99);
  EXPECT_EQ(selection(edit), std::make_pair(3, 5));
}

TEST_F(EditTest, GetTextCutsToTheBuffer) {
  HWND edit = makeEdit();
  SetWindowTextW(edit, u"abcdef");
  WCHAR buffer[4] = {u'?', u'?', u'?', u'?'};
  // A four-element buffer takes three characters plus the terminator; the count returned leaves
  // the terminator out.
  EXPECT_EQ(GetWindowTextW(edit, buffer, 4), 3);
  EXPECT_EQ(std::u16string(buffer), u"abc");
  EXPECT_EQ(GetWindowTextLengthW(edit), 6);
}

TEST_F(EditTest, PenDownTakesTheFocusAndDraggingSelects) {
  HWND edit = child(u"edit", ES_AUTOHSCROLL, 10, 10, 150, 20);
  SetWindowTextW(edit, u"select me");
  HWND other = child(u"edit", ES_AUTOHSCROLL, 10, 40, 150, 20, 8);
  SetFocus(other);
  deviceProcessMessages();
  // The press lands in the edit while the other edit has the focus; the drag then runs to the last
  // column of the 150-pixel edit, covering all nine characters.
  penDown(edit, 0, 5);
  penMove(edit, 60, 5);
  penMove(edit, 149, 5);
  penUp(edit, 149, 5);
  deviceProcessMessages();
  EXPECT_EQ(GetFocus(), edit);
  EXPECT_EQ(selection(edit), std::make_pair(0, 9));
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(EditTest, APressWhosePenUpWentElsewhereDoesNotKeepThePen) {
  HWND edit = child(u"edit", ES_AUTOHSCROLL, 10, 10, 150, 20);
  HWND other = child(u"edit", ES_AUTOHSCROLL, 10, 40, 150, 20, 8);
  // As after a tap-and-hold menu: the press reaches the edit once the pen is already up.
  SendMessageW(edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(GetCapture(), edit);
  tap(other, 5, 5);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(GetFocus(), other);
}

struct MarginCase {
  WPARAM which;
  int left;
  int right;
  // EM_GETMARGINS packs the left margin in the low word and the right margin in the high word.
  LRESULT expected;
};
void PrintTo(const MarginCase& c, std::ostream* out) {
  *out << (c.which == EC_LEFTMARGIN    ? "left"
           : c.which == EC_RIGHTMARGIN ? "right"
                                       : "both")
       << " set to " << c.left << "," << c.right;
}

class EditMarginTest : public EditTest, public ::testing::WithParamInterface<MarginCase> {};

TEST_P(EditMarginTest, SetsTheMarginsAskedFor) {
  const MarginCase& c = GetParam();
  HWND edit = makeEdit(ES_AUTOHSCROLL);
  // Both margins start at 1, so each case shows which side the message leaves alone; for example,
  // EC_RIGHTMARGIN with 3,9 gives (1, 9).
  SendMessageW(edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(1, 1));
  SendMessageW(edit, EM_SETMARGINS, c.which, MAKELPARAM(c.left, c.right));
  EXPECT_EQ(SendMessageW(edit, EM_GETMARGINS, 0, 0), c.expected);
  // The first character starts at the left margin.
  EXPECT_EQ(GET_X_LPARAM(SendMessageW(edit, EM_POSFROMCHAR, 0, 0)),
            LOWORD(static_cast<std::uintptr_t>(c.expected)));
}

INSTANTIATE_TEST_SUITE_P(Margins, EditMarginTest,
                         ::testing::Values(MarginCase{EC_LEFTMARGIN, 3, 9, MAKELRESULT(3, 1)},
                                           MarginCase{EC_RIGHTMARGIN, 3, 9, MAKELRESULT(1, 9)},
                                           MarginCase{EC_LEFTMARGIN | EC_RIGHTMARGIN, 10, 4,
                                                      MAKELRESULT(10, 4)}));

struct ScrollCase {
  const char* name;
  DWORD style;
  // Whether all 30 typed characters go in, or typing stops once the edit is full.
  bool acceptsAll;
};
void PrintTo(const ScrollCase& c, std::ostream* out) { *out << c.name; }

class EditScrollTest : public EditTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(EditScrollTest, KeepsTheCaretInView) {
  const ScrollCase& c = GetParam();
  // At 40 pixels wide, the edit cannot show 30 "w"s at once.
  HWND edit = makeEdit(c.style, 40, 18);
  const std::u16string typed(30, u'w');
  keys(typed);
  std::u16string shown = text(edit);
  if (c.acceptsAll) {
    EXPECT_EQ(shown, typed);
  } else {
    // Without automatic scrolling the text stops where the edit is full.
    EXPECT_GT(shown.size(), 2u);
    EXPECT_LT(shown.size(), typed.size());
  }
  RECT client{};
  GetClientRect(edit, &client);
  auto caret = static_cast<int>(shown.size());
  // The caret position after the last character must lie inside the client area, so the view has
  // scrolled to keep it visible.
  int caretX = GET_X_LPARAM(SendMessageW(edit, EM_POSFROMCHAR, static_cast<WPARAM>(caret), 0));
  EXPECT_GE(caretX, 0);
  EXPECT_LT(caretX, client.right);
  // Home scrolls back to the first character.
  keys(u"{");
  // After Home, the first character is back at x 1, so the view has scrolled back to the start.
  EXPECT_EQ(GET_X_LPARAM(SendMessageW(edit, EM_POSFROMCHAR, 0, 0)), 1);
}

INSTANTIATE_TEST_SUITE_P(Scroll, EditScrollTest,
                         ::testing::Values(ScrollCase{"AutoScroll", ES_AUTOHSCROLL, true},
                                           ScrollCase{"Fixed", 0, false}),
                         [](const ::testing::TestParamInfo<ScrollCase>& info) {
                           return std::string(info.param.name);
                         });

struct ColorCase {
  const char* name;
  COLORREF textColor;   // CLR_INVALID: the parent leaves it
  COLORREF brushColor;  // CLR_INVALID: the parent returns no brush
  COLORREF expectedText;
  COLORREF expectedGround;
};
void PrintTo(const ColorCase& c, std::ostream* out) { *out << c.name; }

class EditColorTest : public EditTest, public ::testing::WithParamInterface<ColorCase> {};

TEST_P(EditColorTest, UsesTheParentsColours) {
  const ColorCase& c = GetParam();
  host.editTextColor = c.textColor;
  host.editBackgroundColor = c.brushColor;
  // When the case gives no brush colour, the parent returns no brush.
  host.editBrush = c.brushColor == CLR_INVALID ? nullptr : brush(c.brushColor);
  HWND edit = makeEdit(ES_AUTOHSCROLL, 150, 20);
  SetWindowTextW(edit, u"WWW");
  // The focus leaves the edit before painting, so no caret ink mixes with the pixels being
  // checked.
  SetFocus(hostWindow);
  repaint(edit);
  // x 140 is past the three "W"s, so it shows only the background.
  EXPECT_EQ(pixel(edit, 140, 10), c.expectedGround);
  EXPECT_GT(countPixels(edit, {0, 0, 60, 20}, c.expectedText), 10);
}

INSTANTIATE_TEST_SUITE_P(
    Colors, EditColorTest,
    ::testing::Values(
        ColorCase{"Default", CLR_INVALID, CLR_INVALID, RGB(0, 0, 0), RGB(255, 255, 255)},
        ColorCase{"BlueOnWhite", RGB(0, 0, 255), CLR_INVALID, RGB(0, 0, 255), RGB(255, 255, 255)},
        ColorCase{"RedOnYellow", RGB(255, 0, 0), RGB(255, 255, 0), RGB(255, 0, 0),
                  RGB(255, 255, 0)}),
    [](const ::testing::TestParamInfo<ColorCase>& info) { return std::string(info.param.name); });

TEST_F(EditTest, CaretShowsOnlyWhileFocused) {
  HWND edit = makeEdit(ES_AUTOHSCROLL, 100, 20);
  // A left margin of 5 puts the caret in column 5, which is the one-pixel strip counted below.
  SendMessageW(edit, EM_SETMARGINS, EC_LEFTMARGIN, MAKELPARAM(5, 0));
  RECT caretColumn{5, 0, 6, 20};
  repaint(edit);
  EXPECT_GT(countPixels(edit, caretColumn, RGB(0, 0, 0)), 5);
  SetFocus(hostWindow);
  deviceProcessMessages();
  // Once the focus has gone to the host, that column holds no black pixels.
  EXPECT_EQ(countPixels(edit, caretColumn, RGB(0, 0, 0)), 0);
}

TEST_F(EditTest, BorderStyleDrawsAGreyFrame) {
  HWND bordered = makeEdit(WS_BORDER, 50, 20);
  HWND plain = child(u"edit", 0, 10, 40, 50, 20, 8);
  SetFocus(hostWindow);
  deviceProcessMessages();
  // The bordered edit's outermost pixels, both at the left edge and at the bottom-right corner,
  // are grey; the plain edit is white at the same place.
  EXPECT_EQ(pixel(bordered, 0, 10), RGB(128, 128, 128));
  EXPECT_EQ(pixel(bordered, 49, 19), RGB(128, 128, 128));
  EXPECT_EQ(pixel(plain, 0, 10), RGB(255, 255, 255));
}

TEST_F(EditTest, FontIsKeptAndNullMeansTheSystemFont) {
  HWND edit = makeEdit();
  // Before any WM_SETFONT, the edit reports 0.
  EXPECT_EQ(SendMessageW(edit, WM_GETFONT, 0, 0), 0);
  HFONT big = font(u"Arial", 16, FW_BOLD);
  SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(big), FALSE);
  EXPECT_EQ(SendMessageW(edit, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(big));
  SetWindowTextW(edit, u"WWWW");
  int wide = GET_X_LPARAM(SendMessageW(edit, EM_POSFROMCHAR, 4, 0));
  SendMessageW(edit, WM_SETFONT, 0, FALSE);
  int narrow = GET_X_LPARAM(SendMessageW(edit, EM_POSFROMCHAR, 4, 0));
  // The x of the position after "WWWW" is larger with the 16-pixel bold font than once a null font
  // returns the edit to the system font.
  EXPECT_GT(wide, narrow);
}

TEST_F(EditTest, SubclassedEditStillWorksThroughTheSavedProcedure) {
  HWND edit = makeEdit();
  // A lambda turned into a plain function pointer with unary + cannot capture anything, so the
  // saved procedure and the counter are static. The counter is reset because statics keep their
  // values between runs.
  static WNDPROC saved = nullptr;
  static int charsSeen = 0;
  charsSeen = 0;
  // SetWindowLongW returns the previous procedure, which the new one forwards every message to.
  saved = reinterpret_cast<WNDPROC>(
      SetWindowLongW(edit, GWL_WNDPROC,
                     reinterpret_cast<LONG_PTR>(
                         +[](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
                           if (message == WM_CHAR) ++charsSeen;
                           return CallWindowProcW(saved, hwnd, message, wParam, lParam);
                         })));
  keys(u"xy");
  EXPECT_EQ(charsSeen, 2);
  EXPECT_EQ(text(edit), u"xy");
}

// The input method's composition shows inline at the caret, in place of the selection, with a
// line under it, while the text itself stays unchanged; committing inserts what was composed,
// and the line goes.
TEST_F(EditTest, CompositionShowsUnderlinedAtTheCaretUntilCommitted) {
  HWND edit = makeEdit();
  keys(u"wa^<^");  // "wa", the "a" selected
  ASSERT_EQ(selection(edit), std::make_pair(1, 2));
  // Finds the largest number of black pixels in any single row from x 12 to just inside the right
  // edge. Under the text line, that ink can come only from the composition's underline.
  auto underlined = [&] {
    // The row under the text line: ink there is only the composition's line.
    RECT client{};
    GetClientRect(edit, &client);
    int most = 0;
    for (int y = 2; y < client.bottom - 1; ++y)
      most = std::max(most, countPixels(edit, {12, y, client.right - 2, y + 1}, RGB(0, 0, 0)));
    return most;
  };
  int before = underlined();
  host.commands.clear();
  deviceComposeText(u"みず", 2);
  deviceProcessMessages();
  EXPECT_EQ(text(edit), u"wa");
  // Composing sends no notifications and leaves the window text as "wa".
  EXPECT_EQ(host.commands.size(), 0u) << "composing is no change of the text";
  int during = underlined();
  // Some row gains more than 12 black pixels: the line under the two composed characters.
  EXPECT_GT(during, before + 12) << "a line under the two kana";

  // The empty composition ends it, and the typed character commits, replacing the selected "a" and
  // leaving the caret after it.
  deviceComposeText(u"", 0);
  deviceTypeText(u"水");
  deviceProcessMessages();
  EXPECT_EQ(text(edit), u"w水");
  EXPECT_EQ(selection(edit), std::make_pair(2, 2));
  // With the composition committed, its underline is gone, so the busiest row holds less ink.
  EXPECT_LT(underlined(), during);
}

}  // namespace
