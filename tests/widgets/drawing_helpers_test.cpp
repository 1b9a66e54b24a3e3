/*
 * Tests the widget drawing helpers on small off-screen canvases: which rows the ruled background
 * fills and in what colours, the text colour and shadow each style gives, and how fitTextWithDots
 * cuts a text to a width. The first two tests also check that the helpers leave the live GDI
 * object count where it was.
 */
#include "widgets/drawing_helpers.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "canvas.h"

using namespace qvdict::widgets;

TEST(DrawingHelpers, LinedBackgroundRulesEverySecondRowIncludingTheOneBelow) {
  Canvas canvas(14, 8);
  // A black start shows which pixels the fill leaves untouched.
  PatBlt(canvas.dc, 0, 0, 14, 8, BLACKNESS);
  const int before = deviceLiveGdiObjects();
  // Fills x 2 to 11 and rows 1 to 4 with the dark ruling: rules fall on rows 1 and 3 counted from
  // the top and also on row 5, the first row below the rectangle.
  fillLinedBackground(canvas.dc, 2, 1, 10, 4, true);
  // The fill must leave no GDI object of its own alive.
  EXPECT_EQ(deviceLiveGdiObjects(), before);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 14; ++x) {
      const bool inside = x >= 2 && x < 12;
      COLORREF expected = 0x000000;                                          // untouched
      if (inside && y >= 1 && y < 5) expected = kWhite;                      // the rectangle
      if (inside && (y == 1 || y == 3 || y == 5)) expected = kDarkLineGrey;  // rows 1, 3 and 5
      EXPECT_EQ(canvas.at(x, y), expected) << x << "," << y;
    }
  }
  // The pale variant over the whole canvas rules rows 0, 2 and so on: row 2 is pale grey, row 3
  // white.
  fillLinedBackground(canvas.dc, 0, 0, 14, 8, false);
  EXPECT_EQ(canvas.at(3, 2), kPaleLineGrey);
  EXPECT_EQ(canvas.at(3, 3), kWhite);
}

namespace {

// The distinct colours on a canvas, collected into a set.
std::set<COLORREF> colorsOf(const Canvas& canvas) {
  std::set<COLORREF> colors;
  for (int y = 0; y < canvas.height; ++y) {
    for (int x = 0; x < canvas.width; ++x) colors.insert(canvas.at(x, y));
  }
  return colors;
}

}  // namespace

TEST(DrawingHelpers, StyledTextColoursAndShadow) {
  // Each style and enabled flag gives a text colour and whether a silver shadow appears; disabled
  // style 2 turns dark grey and loses its shadow.
  const struct {
    int style;
    bool enabled;
    COLORREF textColour;
    bool shadow;
  } cases[] = {
      {2, true, kNavy, true},     {2, false, kDarkLineGrey, false},
      {3, true, kNavy, false},    {9, true, kSilver, false},
      {9, false, kSilver, false}, {42, true, kNavy, false},  // unknown styles draw like style 5
  };
  const int before = deviceLiveGdiObjects();
  for (const auto& c : cases) {
    Canvas canvas(120, 30);
    drawStyledText(canvas.dc, 0, 0, u"Searching....", 12, c.style, c.enabled);
    const std::set<COLORREF> colors = colorsOf(canvas);
    EXPECT_TRUE(colors.count(c.textColour)) << "style " << c.style;
    // Silver may show only when a shadow is drawn or the text itself is silver, as with style 9.
    EXPECT_EQ(colors.count(kSilver) > 0, c.shadow || c.textColour == kSilver)
        << "style " << c.style;
    // The helper leaves its text colour selected in the DC.
    EXPECT_EQ(GetTextColor(canvas.dc), c.textColour) << "the colour stays set";
    // Nothing is drawn left of x + 2 but the shadow, which starts at x + 4.
    for (int y = 0; y < 30; ++y) EXPECT_EQ(canvas.at(0, y), kWhite);
  }
  EXPECT_EQ(deviceLiveGdiObjects(), before);
}

TEST(DrawingHelpers, FitTextWithDots) {
  Canvas canvas(10, 10);
  HFONT font = createLibraryFont(u"Arial", 12, false);
  SelectObject(canvas.dc, font);
  // Width of a text in the selected font, taken from the extent call.
  auto width = [&](const std::u16string& text) {
    SIZE size{};
    GetTextExtentExPointW(canvas.dc, text.c_str(), static_cast<int>(text.size()), 0, nullptr,
                          nullptr, &size);
    return static_cast<int>(size.cx);
  };
  const std::u16string sentence = u"international forum";  // ends wider than ".."
  const std::u16string allButLast = sentence.substr(0, sentence.size() - 1);
  const int dots = width(u"..");
  // Each case holds the text, the width limit, the return (1 when the text was cut, 0 when kept)
  // and the text left in the buffer.
  const struct {
    std::u16string text;
    int maxWidth;
    int result;
    std::u16string expected;
  } cases[] = {
      {sentence, width(sentence), 0, sentence},  // fits exactly
      {u"abcde", 5, 0, u"abcde"},                // 5 characters or fewer stay
      {sentence, 1, 1, u"inte.."},               // first 4 and "..", still too wide
      {sentence, width(u"internati") + dots, 1, u"internati.."},  // first 9 and ".." fit
      {sentence, width(allButLast) + dots, 0, sentence},          // every prefix fits with ".."
  };
  // Without this the last case would only repeat the fits-exactly one; here the sentence is wider
  // than the limit and still stays whole.
  ASSERT_GT(width(sentence), width(allButLast) + dots);  // the last case is too wide
  for (const auto& c : cases) {
    // The helper writes in place and cuts with a terminator, so the result is read up to the first
    // null rather than by the string's size.
    std::u16string buffer = c.text;
    EXPECT_EQ(fitTextWithDots(canvas.dc, c.maxWidth, buffer.data()), c.result) << c.maxWidth;
    EXPECT_EQ(std::u16string(buffer.c_str()), c.expected) << c.maxWidth;
  }
  // The stock font goes back in before the font is deleted.
  SelectObject(canvas.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
}
