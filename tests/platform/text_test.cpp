// Fonts, ExtTextOutW and measuring: real font metrics, faces, weights, qualities, fallback.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "canvas.h"
#include "font_helpers.h"

namespace {

// The mapped faces, in the order EnumFontFamiliesW is expected to list them. Each test in PerFace
// runs once per entry.
const std::u16string_view kFaces[] = {u"Tahoma", u"Arial", u"Verdana", u"Times New Roman",
                                      u"MS Gothic"};

// Draws with no options, no rectangle and no per-character advances, so ExtTextOutW uses the
// font's own advances.
void draw(HDC dc, int x, int y, std::u16string_view text) {
  ExtTextOutW(dc, x, y, 0, nullptr, text.data(), static_cast<UINT>(text.size()), nullptr);
}

class PerFace : public ::testing::TestWithParam<std::u16string_view> {};

// Drawing a text whole and drawing it in two pieces, the second at the measured extent of the
// first, give the same pixels: ExtTextOutW advances exactly what GetTextExtentExPointW reports.
TEST_P(PerFace, PartialExtentsAreWhereExtTextOutPutsEachCharacter) {
  const std::u16string text = u"Wavy fig. 12";
  Canvas whole(120, 30);
  Canvas pieces(120, 30);
  SelectedFont wholeFont(whole.dc, makeFont(GetParam(), -13));
  SelectedFont piecesFont(pieces.dc, makeFont(GetParam(), -13));
  int partial[32] = {};
  SIZE size{};
  ASSERT_TRUE(GetTextExtentExPointW(whole.dc, text.c_str(), static_cast<int>(text.size()), 0,
                                    nullptr, partial, &size));
  // The last partial extent is the extent of the whole string, so it must equal size.cx. Each
  // earlier entry may not exceed the next.
  EXPECT_EQ(size.cx, partial[text.size() - 1]);
  for (std::size_t i = 1; i < text.size(); ++i) EXPECT_LE(partial[i - 1], partial[i]);

  SetBkMode(whole.dc, TRANSPARENT);
  SetBkMode(pieces.dc, TRANSPARENT);
  draw(whole.dc, 2, 2, text);
  draw(pieces.dc, 2, 2, std::u16string_view(text).substr(0, 4));
  // partial[3] is the extent of the first four characters, "Wavy". The second piece starts exactly
  // where the whole drawing placed its fifth character.
  draw(pieces.dc, 2 + partial[3], 2, std::u16string_view(text).substr(4));
  EXPECT_EQ(whole.picture(), pieces.picture());
  // Ensures something was drawn, so the equality is not just two blank canvases.
  EXPECT_GT(whole.countNot(0xFFFFFF), 0);
}

// In OPAQUE mode the text cell is filled: exactly extent x tmHeight pixels.
TEST_P(PerFace, OpaqueCellIsExtentWideAndTmHeightHigh) {
  Canvas canvas(120, 40);
  SelectedFont font(canvas.dc, makeFont(GetParam(), -12));
  SetBkMode(canvas.dc, OPAQUE);
  SetBkColor(canvas.dc, RGB(255, 0, 0));
  // Text and background are both red, so glyph pixels cannot be told from cell pixels. The
  // non-white count is then the whole cell: extent times tmHeight.
  SetTextColor(canvas.dc, RGB(255, 0, 0));
  draw(canvas.dc, 3, 4, u"Name nine");
  TEXTMETRICW tm = metrics(canvas.dc);
  EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
  EXPECT_EQ(canvas.countNot(0xFFFFFF), extent(canvas.dc, u"Name nine") * tm.tmHeight);
  EXPECT_EQ(canvas.at(3, 4), RGB(255, 0, 0));
  // The row just below the cell stays white, so the cell is no taller than tmHeight.
  EXPECT_EQ(canvas.at(3, 4 + tm.tmHeight), 0xFFFFFFu);
}

TEST_P(PerFace, FitCountsTheCharactersWithinTheMaximum) {
  Canvas canvas(4, 4);
  SelectedFont font(canvas.dc, makeFont(GetParam(), -12));
  const std::u16string text = u"abcdefgh";
  int partial[8] = {};
  // Measures once with no maximum to get the reference partial extents for every case.
  GetTextExtentExPointW(canvas.dc, text.c_str(), 8, 0, nullptr, partial, nullptr);
  struct Case {
    int maxExtent;
    int expectedFit;
  };
  // The maximum is inclusive: partial[0] fits 1 character, but one pixel less fits 0. partial[5] -
  // 1 stops at 5, and anything from partial[7] up fits all 8.
  for (Case c : {Case{0, 0}, Case{partial[0] - 1, 0}, Case{partial[0], 1}, Case{partial[4], 5},
                 Case{partial[5] - 1, 5}, Case{partial[7], 8}, Case{partial[7] + 100, 8}}) {
    int fit = -1;
    int fitted[8] = {};
    SIZE size{};
    GetTextExtentExPointW(canvas.dc, text.c_str(), 8, c.maxExtent, &fit, fitted, &size);
    EXPECT_EQ(fit, c.expectedFit) << "max " << c.maxExtent;
    // size.cx is the full width whatever the maximum, and only the first fit entries of fitted are
    // compared.
    EXPECT_EQ(size.cx, partial[7]);
    for (int i = 0; i < fit; ++i) EXPECT_EQ(fitted[i], partial[i]);
  }
}

// Bold is wider than regular at the same height (bold files and emboldened faces alike).
TEST_P(PerFace, BoldIsWiderThanRegular) {
  Canvas canvas(4, 4);
  int regular = 0;
  {
    SelectedFont font(canvas.dc, makeFont(GetParam(), -12, FW_NORMAL));
    regular = extent(canvas.dc, u"Search results かな");
  }
  SelectedFont font(canvas.dc, makeFont(GetParam(), -12, FW_BOLD));
  EXPECT_GT(extent(canvas.dc, u"Search results かな"), regular);
}

// Grey-scale text has grey levels between text and background; two-colour text has none.
TEST_P(PerFace, AntialiasedHasGreyLevelsMonochromeOnlyTwoColours) {
  // DEFAULT_QUALITY is expected to draw with two colours, like NONANTIALIASED_QUALITY.
  for (BYTE quality : {ANTIALIASED_QUALITY, NONANTIALIASED_QUALITY, DEFAULT_QUALITY}) {
    Canvas canvas(120, 24);
    SelectedFont font(canvas.dc, makeFont(GetParam(), -14, 0, quality));
    SetBkMode(canvas.dc, TRANSPARENT);
    draw(canvas.dc, 2, 2, u"Ragged wavy 日本");
    std::set<COLORREF> colours;
    for (int y = 0; y < canvas.height; ++y) {
      for (int x = 0; x < canvas.width; ++x) colours.insert(canvas.at(x, y));
    }
    if (quality == ANTIALIASED_QUALITY) {
      EXPECT_GT(colours.size(), 4u);
    } else {
      // Black text on the white canvas, with no intermediate shades at all.
      EXPECT_EQ(colours, (std::set<COLORREF>{0x000000, 0xFFFFFF})) << "quality " << int(quality);
    }
  }
}

// The quality changes how glyphs are drawn, never how much room a text takes: a label measured
// in one quality and drawn in another must not cover its neighbour.
TEST_P(PerFace, EveryQualityMeasuresTheSame) {
  const std::u16string text = u"(No search results) Using the database 日本語かな";
  Canvas canvas(10, 10);
  // Negative heights request character heights. Every size is measured at both weights in all
  // three qualities.
  for (LONG height : {-9, -11, -12, -13, -16, -20}) {
    for (LONG weight : {0, FW_BOLD}) {
      // Filled in the order of the quality loop: antialiased, non-antialiased, default. Both
      // others are compared to index 0.
      int widths[3] = {};
      int i = 0;
      for (BYTE quality : {ANTIALIASED_QUALITY, NONANTIALIASED_QUALITY, DEFAULT_QUALITY}) {
        SelectedFont font(canvas.dc, makeFont(GetParam(), height, weight, quality));
        widths[i++] = extent(canvas.dc, text);
      }
      EXPECT_EQ(widths[1], widths[0]) << "height " << height << " weight " << weight;
      EXPECT_EQ(widths[2], widths[0]) << "height " << height << " weight " << weight;
    }
  }
}

// gtest test names may hold only letters, digits and underscores, so spaces are dropped: "Times
// New Roman" becomes "TimesNewRoman". The narrowing cast to char works because every face name is
// ASCII.
INSTANTIATE_TEST_SUITE_P(Faces, PerFace, ::testing::ValuesIn(kFaces),
                         [](const ::testing::TestParamInfo<std::u16string_view>& info) {
                           std::string name;
                           for (char16_t c : info.param) {
                             if (c != u' ') name += static_cast<char>(c);
                           }
                           return name;
                         });

TEST(Faces, DifferentFacesMeasureDifferently) {
  Canvas canvas(4, 4);
  // Each call selects its font only for the measurement, then releases it before returning.
  auto width = [&](std::u16string_view face) {
    SelectedFont font(canvas.dc, makeFont(face, -12));
    return extent(canvas.dc, u"The quick brown fox jumps");
  };
  EXPECT_GT(width(u"Verdana"), width(u"Arial"));
  EXPECT_GT(width(u"Arial"), width(u"Times New Roman"));
  EXPECT_NE(width(u"Tahoma"), width(u"Arial"));
}

TEST(Faces, TextGrowsWithTheRequestedHeight) {
  Canvas canvas(4, 4);
  int previousWidth = 0;
  int previousHeight = 0;
  // tmHeight must be at least the requested character height, and both tmHeight and the text width
  // must grow strictly with each step.
  for (int height : {9, 11, 12, 13, 14, 16, 25}) {
    SelectedFont font(canvas.dc, makeFont(u"Arial", -height));
    TEXTMETRICW tm = metrics(canvas.dc);
    EXPECT_GE(tm.tmHeight, height) << height;
    EXPECT_GT(tm.tmHeight, previousHeight) << height;
    int width = extent(canvas.dc, u"Dictionary entry");
    EXPECT_GT(width, previousWidth) << height;
    previousWidth = width;
    previousHeight = tm.tmHeight;
  }
}

// A positive height is the cell height (ascent + descent), a negative one the character height.
TEST(Faces, PositiveHeightIsTheCellHeight) {
  Canvas canvas(4, 4);
  for (int height : {12, 16, 25}) {
    SelectedFont font(canvas.dc, makeFont(u"Arial", height));
    TEXTMETRICW tm = metrics(canvas.dc);
    // A positive request may land one pixel off the cell height. Positive internal leading shows
    // the cell includes room above the characters.
    EXPECT_LE(std::abs(tm.tmHeight - height), 1) << height;
    EXPECT_GT(tm.tmInternalLeading, 0) << height;
  }
}

// A kana in an "Arial" font comes from the Japanese face at the same size.
TEST(Fallback, KanaInALatinFaceIsDrawnFromTheJapaneseFace) {
  Canvas canvas(60, 24);
  int gothicWidth = 0;
  {
    SelectedFont font(canvas.dc, makeFont(u"MS Gothic", -14));
    // The kana are measured in the Japanese face first. The same string in Arial must then measure
    // exactly the same.
    gothicWidth = extent(canvas.dc, u"かなカナ");
  }
  SelectedFont font(canvas.dc, makeFont(u"Arial", -14));
  EXPECT_EQ(extent(canvas.dc, u"かなカナ"), gothicWidth);
  SetBkMode(canvas.dc, TRANSPARENT);
  draw(canvas.dc, 2, 2, u"かな");
  // More than 20 non-white pixels shows the kana were really drawn, not skipped.
  EXPECT_GT(canvas.countNot(0xFFFFFF), 20);
}

TEST(Colours, TextColourAndBackgroundAreKeptPerDc) {
  Canvas canvas(40, 20);
  // Each setter returns the previous value. This shows the defaults: black text, a white
  // background and OPAQUE mode.
  EXPECT_EQ(SetTextColor(canvas.dc, RGB(0, 0, 128)), 0x000000u);
  EXPECT_EQ(GetTextColor(canvas.dc), RGB(0, 0, 128));
  EXPECT_EQ(SetBkColor(canvas.dc, RGB(1, 2, 3)), 0xFFFFFFu);
  EXPECT_EQ(SetBkMode(canvas.dc, TRANSPARENT), OPAQUE);
  SelectedFont font(canvas.dc, makeFont(u"Arial", -14, 0, NONANTIALIASED_QUALITY));
  draw(canvas.dc, 2, 2, u"Hi");
  // Non-antialiased drawing is used so every non-white pixel must be exactly the text colour.
  EXPECT_EQ(canvas.count([](COLORREF c) { return c == RGB(0, 0, 128); }),
            canvas.countNot(0xFFFFFF));
  EXPECT_GT(canvas.countNot(0xFFFFFF), 0);
}

TEST(ExtTextOut, OpaqueAndClippedRectangle) {
  Canvas canvas(60, 20);
  SelectedFont font(canvas.dc, makeFont(u"Arial", -14));
  SetBkMode(canvas.dc, TRANSPARENT);
  SetBkColor(canvas.dc, RGB(0, 255, 0));
  RECT box{0, 0, 10, 20};
  // ETO_OPAQUE fills the rectangle with the background colour even in TRANSPARENT mode.
  // ETO_CLIPPED keeps the glyphs inside it, so every column from x = 10 on stays white.
  ExtTextOutW(canvas.dc, 2, 2, ETO_OPAQUE | ETO_CLIPPED, &box, u"WWWW", 4, nullptr);
  EXPECT_EQ(canvas.at(0, 19), RGB(0, 255, 0));  // the rectangle is filled
  for (int y = 0; y < 20; ++y) {
    for (int x = 10; x < 60; ++x) EXPECT_EQ(canvas.at(x, y), 0xFFFFFFu) << x << "," << y;
  }
}

int CALLBACK collectFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM lParam) {
  // lParam carries the address of the caller's vector. Returning 1 asks for the next face.
  auto* faces = reinterpret_cast<std::vector<std::u16string>*>(lParam);
  faces->push_back(font->lfFaceName);
  return 1;
}

// The start-up check's callback: stop at "MS Gothic".
int CALLBACK stopAtGothic(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM lParam) {
  // Counts each call, including the one for MS Gothic, which returns 0 to stop.
  ++*reinterpret_cast<int*>(lParam);
  return std::u16string_view(font->lfFaceName) == u"MS Gothic" ? 0 : 1;
}

TEST(EnumFontFamilies, ListsEveryMappedFaceAndStopsWhenTheCallbackSaysSo) {
  std::vector<std::u16string> faces;
  // The result is the last callback's return value: 1 after every face was listed.
  EXPECT_EQ(EnumFontFamiliesW(nullptr, nullptr, collectFace, reinterpret_cast<LPARAM>(&faces)), 1);
  EXPECT_EQ(faces, (std::vector<std::u16string>{u"Tahoma", u"Arial", u"Verdana", u"Times New Roman",
                                                u"MS Gothic"}));

  int calls = 0;
  // MS Gothic is the fifth face, so stopping there makes 5 calls and returns 0.
  EXPECT_EQ(EnumFontFamiliesW(nullptr, nullptr, stopAtGothic, reinterpret_cast<LPARAM>(&calls)), 0);
  EXPECT_EQ(calls, 5);
  auto stopAtFirst = [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM p) -> int {
    ++*reinterpret_cast<int*>(p);
    return 0;
  };
  calls = 0;
  EXPECT_EQ(EnumFontFamiliesW(nullptr, nullptr, stopAtFirst, reinterpret_cast<LPARAM>(&calls)), 0);
  EXPECT_EQ(calls, 1);

  faces.clear();
  // A face name limits the listing to that one family.
  EnumFontFamiliesW(nullptr, u"Verdana", collectFace, reinterpret_cast<LPARAM>(&faces));
  EXPECT_EQ(faces, (std::vector<std::u16string>{u"Verdana"}));
}

// Hiding is for the whole process, so it is checked in a child process.
TEST(EnumFontFamiliesDeathTest, AHiddenFaceIsNotListedAndFontsAskingForItGetTheDefault) {
  // EXPECT_EXIT runs the block in a child process, so the hidden face stays hidden only there.
  // With MS Gothic hidden, stopAtGothic never stops: the result is 1 after 4 calls. A font asking
  // for MS Gothic must then measure as Tahoma. The exit code carries the verdict.
  EXPECT_EXIT(
      {
        deviceHideFont(u"MS Gothic");
        int calls = 0;
        int result =
            EnumFontFamiliesW(nullptr, nullptr, stopAtGothic, reinterpret_cast<LPARAM>(&calls));
        Canvas canvas(4, 4);
        int tahoma = 0;
        {
          SelectedFont font(canvas.dc, makeFont(u"Tahoma", -12));
          tahoma = extent(canvas.dc, u"Latin text");
        }
        SelectedFont font(canvas.dc, makeFont(u"MS Gothic", -12));
        bool ok = result == 1 && calls == 4 && extent(canvas.dc, u"Latin text") == tahoma;
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(Leaks, CreateSelectDrawSelectBackDeleteLeavesNothingAlive) {
  // Taken before the block so the Canvas's own objects, released when it goes out of scope, are
  // counted too.
  int before = deviceLiveGdiObjects();
  {
    Canvas canvas(50, 20);
    HFONT font = makeFont(u"Verdana", -11, FW_BOLD);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 1, 1));
    HBRUSH brush = CreateSolidBrush(RGB(2, 2, 2));
    // The previous objects are kept so they can be put back before the new ones are deleted.
    HGDIOBJ oldFont = SelectObject(canvas.dc, font);
    HGDIOBJ oldPen = SelectObject(canvas.dc, pen);
    HGDIOBJ oldBrush = SelectObject(canvas.dc, brush);
    Rectangle(canvas.dc, 0, 0, 50, 20);
    RECT box{0, 0, 50, 20};
    DrawTextW(canvas.dc, u"Leak check text", -1, &box, DT_WORDBREAK);
    // The originals are restored first so none of the three new objects is still selected when
    // DeleteObject runs.
    SelectObject(canvas.dc, oldFont);
    SelectObject(canvas.dc, oldPen);
    SelectObject(canvas.dc, oldBrush);
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(brush));
  }
  EXPECT_EQ(deviceLiveGdiObjects(), before);
}

}  // namespace
