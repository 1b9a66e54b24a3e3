// DrawTextW: line breaks, word wrapping, DT_CALCRECT heights, alignment, clipping, prefixes.
#include <gtest/gtest.h>

#include <ostream>

#include <functional>

#include "canvas.h"
#include "font_helpers.h"

namespace {

// One row of the parameterised test: the text, the DrawTextW flags, the box width and how many
// lines the text must take. The width is a function of the device context because it can only be
// measured once the test has selected its font into the canvas.
struct WrapCase {
  const char* name;
  std::u16string text;
  UINT format;
  // The box width, from measurements of the font in use.
  std::function<int(HDC)> width;
  int expectedLines;
};

// gtest prints a parameter through this overload, so a failing case is shown by its name instead
// of as raw bytes.
void PrintTo(const WrapCase& c, std::ostream* out) { *out << c.name; }

class DrawTextLines : public ::testing::TestWithParam<WrapCase> {};

// DT_CALCRECT gives (lines x line height) as result and as the box's new bottom, and draws
// nothing; drawing the same text then gives the same height.
TEST_P(DrawTextLines, CalcRectHeightIsLinesTimesLineHeight) {
  const WrapCase& c = GetParam();
  Canvas canvas(220, 120);
  SelectedFont font(canvas.dc, makeFont(u"Arial", -12));
  int lineHeight = metrics(canvas.dc).tmHeight;
  int width = c.width(canvas.dc);
  // The box starts with zero height (top and bottom both 7), so any height it has afterwards comes
  // from DT_CALCRECT moving the bottom edge down.
  RECT box{5, 7, 5 + width, 7};
  int height = DrawTextW(canvas.dc, c.text.c_str(), -1, &box, c.format | DT_CALCRECT);
  EXPECT_EQ(height, c.expectedLines * lineHeight);
  EXPECT_EQ(box.top, 7);
  EXPECT_EQ(box.bottom, 7 + c.expectedLines * lineHeight);
  if (c.format & DT_WORDBREAK) {
    EXPECT_LE(box.right, 5 + width);  // wrapped text fits the box
  }
  // The canvas still holds only white, so the measuring call drew nothing.
  EXPECT_EQ(canvas.countNot(0xFFFFFF), 0);

  // This box reaches the canvas bottom so no line is clipped. The call passes an explicit length
  // instead of -1, so both ways of giving the length must produce the same height.
  RECT drawBox{5, 7, 5 + width, 120};
  EXPECT_EQ(
      DrawTextW(canvas.dc, c.text.c_str(), static_cast<int>(c.text.size()), &drawBox, c.format),
      height);
  // Every line has ink in its band, nothing is drawn below the last one.
  SelectClipRgn(canvas.dc, nullptr);
  for (int line = 0; line < c.expectedLines; ++line) {
    bool ink = false;
    for (int y = 7 + line * lineHeight; y < 7 + (line + 1) * lineHeight && !ink; ++y) {
      for (int x = 0; x < canvas.width && !ink; ++x) ink = canvas.at(x, y) != 0xFFFFFF;
    }
    EXPECT_TRUE(ink) << "line " << line;
  }
  // Every row below the last band must stay white, so wrapping produced no extra line.
  for (int y = 7 + c.expectedLines * lineHeight; y < canvas.height; ++y) {
    for (int x = 0; x < canvas.width; ++x) ASSERT_EQ(canvas.at(x, y), 0xFFFFFFu) << x << "," << y;
  }
}

// The lambda keeps its own copy of the text, so it does not depend on the view's storage once this
// call returns. `more` shifts the measured width; the OnePixelShort case passes -1.
auto widthOf(std::u16string_view text, int more = 0) {
  std::u16string copy(text);
  return [copy, more](HDC dc) { return extent(dc, copy) + more; };
}

// Widths are measured against part of the text. For example, the exact width of "one two three"
// gives 1 line, one pixel less pushes "three" onto a second line, and the width of "three" leaves
// one word per line.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawTextLines,
    ::testing::Values(
        WrapCase{"FitsExactly", u"one two three", DT_WORDBREAK, widthOf(u"one two three"), 1},
        WrapCase{"OnePixelShort", u"one two three", DT_WORDBREAK, widthOf(u"one two three", -1), 2},
        WrapCase{"OneWordPerLine", u"one two three", DT_WORDBREAK, widthOf(u"three"), 3},
        WrapCase{"BlanksAtTheBreakAreDropped", u"aaa      bbb", DT_WORDBREAK, widthOf(u"aaa "), 2},
        WrapCase{"LongWordBreaksWhereItMust", u"mmmmmmmmmmmm", DT_WORDBREAK, widthOf(u"mmmmm"), 3},
        WrapCase{"LongWordAfterShortOne", u"ab abcdefghij", DT_WORDBREAK, widthOf(u"abcdefg"), 3},
        WrapCase{"JapaneseWithoutBlanks", u"あいうえおかきくけこ", DT_WORDBREAK,
                 widthOf(u"あいうえお"), 2},
        WrapCase{"LineBreaksWithoutWrapping", u"line one\r\nline two\nline three", 0,
                 widthOf(u"line"), 3},
        WrapCase{"LineBreaksAndWrapping", u"one two\r\nthree", DT_WORDBREAK, widthOf(u"three"), 3},
        WrapCase{"SingleLineIgnoresBreaks", u"one\r\ntwo", DT_SINGLELINE, widthOf(u"one"), 1},
        WrapCase{"InstructionParagraph",
                 u"Type search string in the text box and then press the 'Search' button.",
                 DT_WORDBREAK, widthOf(u"Type search string in the text"), 3}),
    [](const ::testing::TestParamInfo<WrapCase>& info) { return info.param.name; });

TEST(DrawText, EmptyTextHasNoHeight) {
  Canvas canvas(10, 10);
  RECT box{0, 0, 10, 0};
  // With empty text and a length of -1, no line is counted, so the height is 0 and the bottom
  // stays at the top.
  EXPECT_EQ(DrawTextW(canvas.dc, u"", -1, &box, DT_CALCRECT | DT_WORDBREAK), 0);
  EXPECT_EQ(box.bottom, 0);
}

TEST(DrawText, CalcRectOfOneLineSetsTheRightEdgeToTheTextWidth) {
  Canvas canvas(10, 10);
  SelectedFont font(canvas.dc, makeFont(u"Tahoma", -11, FW_BOLD));
  RECT box{3, 0, 1000, 0};
  DrawTextW(canvas.dc, u"Search", -1, &box, DT_CALCRECT | DT_SINGLELINE);
  // With a single line, DT_CALCRECT moves the right edge in to left + text extent: 3 plus the bold
  // "Search" width, not the 1000 it started at.
  EXPECT_EQ(box.right, 3 + extent(canvas.dc, u"Search"));
}

TEST(DrawText, WrappedLinesStartAtTheLeftEdge) {
  Canvas canvas(100, 40);
  SelectedFont font(canvas.dc, makeFont(u"Arial", -12, 0, NONANTIALIASED_QUALITY));
  int lineHeight = metrics(canvas.dc).tmHeight;
  // The box fits "nnn " exactly, so the second word must wrap. The blanks at the break must not
  // push the second line's ink to the right.
  RECT box{10, 0, 10 + extent(canvas.dc, u"nnn "), 40};
  DrawTextW(canvas.dc, u"nnn     nnn", -1, &box, DT_WORDBREAK);
  // Scans columns from the left and returns the first x with any non-white pixel in the band, or
  // -1 when the band is empty.
  auto firstInk = [&](int top) {
    for (int x = 0; x < canvas.width; ++x) {
      for (int y = top; y < top + lineHeight; ++y) {
        if (canvas.at(x, y) != 0xFFFFFF) return x;
      }
    }
    return -1;
  };
  // The box starts at x 10, so no ink may fall left of it.
  EXPECT_GE(firstInk(0), 10);
  EXPECT_EQ(firstInk(lineHeight), firstInk(0));
}

TEST(DrawText, CentredAndVerticallyCentredSingleLine) {
  Canvas canvas(100, 40);
  SelectedFont font(canvas.dc, makeFont(u"Arial", -12));
  int lineHeight = metrics(canvas.dc).tmHeight;
  int width = extent(canvas.dc, u"OK");
  RECT box{0, 0, 100, 40};
  // An opaque red background fills the text cell, which marks exactly where the line was placed.
  SetBkMode(canvas.dc, OPAQUE);
  SetBkColor(canvas.dc, RGB(255, 0, 0));
  int result = DrawTextW(canvas.dc, u"OK", -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  // The opaque cell shows where the line went.
  int top = (40 - lineHeight) / 2;
  int left = (100 - width) / 2;
  EXPECT_EQ(canvas.at(left, top), RGB(255, 0, 0));
  EXPECT_EQ(canvas.at(left - 1, top), 0xFFFFFFu);
  EXPECT_EQ(canvas.at(left, top - 1), 0xFFFFFFu);
  EXPECT_EQ(canvas.at(left + width, top), 0xFFFFFFu);
  // With DT_VCENTER the returned height includes the offset from the box top. For example, a
  // 14-pixel line in the 40-pixel box gives top 13 and a result of 27.
  EXPECT_EQ(result, top + lineHeight);
}

TEST(DrawText, ClipsToTheBoxUnlessNoClip) {
  for (UINT noClip : {0u, DT_NOCLIP}) {
    Canvas canvas(100, 20);
    SelectedFont font(canvas.dc, makeFont(u"Arial", -12));
    RECT box{0, 0, 20, 20};
    DrawTextW(canvas.dc, u"A rather long line", -1, &box, DT_SINGLELINE | noClip);
    int outside = 0;
    for (int y = 0; y < 20; ++y) {
      for (int x = 20; x < 100; ++x) outside += canvas.at(x, y) != 0xFFFFFF ? 1 : 0;
    }
    // Ink right of the 20-pixel box appears only when DT_NOCLIP is set.
    EXPECT_EQ(outside > 0, noClip != 0);
  }
}

TEST(DrawText, AmpersandPrefixesUnlessNoPrefix) {
  Canvas canvas(10, 10);
  SelectedFont font(canvas.dc, makeFont(u"Arial", -12));
  struct Case {
    const char16_t* text;
    UINT format;
    const char16_t* shown;
  };
  // "&&" shows as a single "&", a lone "&" before a letter is not drawn, and DT_NOPREFIX keeps
  // both characters. Each case is checked by comparing box.right with the extent of the text as
  // shown.
  for (Case c : {Case{u"a&&b", 0, u"a&b"}, Case{u"&File", 0, u"File"},
                 Case{u"a&&b", DT_NOPREFIX, u"a&&b"}}) {
    RECT box{0, 0, 1000, 0};
    DrawTextW(canvas.dc, c.text, -1, &box, DT_CALCRECT | DT_SINGLELINE | c.format);
    EXPECT_EQ(box.right, extent(canvas.dc, c.shown));
  }
}

}  // namespace
