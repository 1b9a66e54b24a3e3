// Lines, rectangles, rounded rectangles, fills and clipping to a selected region.
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cstdlib>

#include "canvas.h"

namespace {

// Pure red, used as pen and brush colour so drawn pixels stand out from the white the tests expect
// of untouched pixels and from the black the default pen draws.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);

// One direction case: the name labels the instantiated test, and (x0,y0) to (x1,y1) are the line's
// ends on a 16 by 16 canvas.
struct LineCase {
  const char* name;
  int x0, y0, x1, y1;
};

// gtest finds this overload by argument-dependent lookup when it prints a parameter, so failure
// messages show only the case's name.
void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

class LineToTest : public ::testing::TestWithParam<LineCase> {};

// The start pixel is drawn, the end pixel is not, and a line of the longer side's length n
// has exactly n pixels, all inside the box spanned by its ends.
TEST_P(LineToTest, DrawsFromStartUpToButExcludingTheEnd) {
  const LineCase& c = GetParam();
  Canvas canvas(16, 16);
  MoveToEx(canvas.dc, c.x0, c.y0, nullptr);
  LineTo(canvas.dc, c.x1, c.y1);
  // The start pixel takes the default pen's black.
  EXPECT_EQ(canvas.at(c.x0, c.y0), 0x000000u);
  // The end pixel stays white because LineTo leaves out its end point.
  EXPECT_EQ(canvas.at(c.x1, c.y1), 0xFFFFFFu);
  // For example, Shallow runs from (0,3) to (15,8), 15 across and 5 down, so it must leave exactly
  // 15 pixels: the start included, the end left out.
  EXPECT_EQ(canvas.countNot(0xFFFFFF), std::max(std::abs(c.x1 - c.x0), std::abs(c.y1 - c.y0)));
  // Every non-white pixel must lie within the ends' bounding box, so no step may stray sideways
  // past either end.
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      if (canvas.at(x, y) == 0xFFFFFF) continue;
      EXPECT_TRUE(x >= std::min(c.x0, c.x1) && x <= std::max(c.x0, c.x1) &&
                  y >= std::min(c.y0, c.y1) && y <= std::max(c.y0, c.y1))
          << x << "," << y;
    }
  }
  // Zero-initialised; (0,0) is no case's end, so a MoveToEx that wrote nothing would fail the
  // checks below.
  POINT previous{};
  // MoveToEx reports the position before this move, which after LineTo must be the line's end.
  MoveToEx(canvas.dc, 0, 0, &previous);
  EXPECT_EQ(previous.x, c.x1);  // the pen position moved to the end
  EXPECT_EQ(previous.y, c.y1);
}

// The seven cases cover both horizontal and both vertical directions, a 45 degree diagonal, a
// shallow slope and a steep one drawn backwards; the name generator turns each case's name into
// the test's suffix, so names must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(
    Directions, LineToTest,
    ::testing::Values(LineCase{"Right", 2, 5, 12, 5}, LineCase{"Left", 12, 5, 2, 5},
                      LineCase{"Down", 4, 1, 4, 14}, LineCase{"Up", 4, 14, 4, 1},
                      LineCase{"Diagonal", 1, 1, 11, 11}, LineCase{"Shallow", 0, 3, 15, 8},
                      LineCase{"SteepBack", 13, 15, 9, 0}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return info.param.name; });

TEST(LineTo, ZeroLengthDrawsNothingAndNullPenNothingAtAll) {
  Canvas canvas(8, 8);
  MoveToEx(canvas.dc, 3, 3, nullptr);
  // A line whose end equals its start draws nothing: its only pixel is the excluded end.
  LineTo(canvas.dc, 3, 3);
  // With the null pen even a four-pixel line draws nothing; the single count of zero below covers
  // both calls.
  SelectObject(canvas.dc, GetStockObject(NULL_PEN));
  LineTo(canvas.dc, 7, 3);
  EXPECT_EQ(canvas.countNot(0xFFFFFF), 0);
}

TEST(LineTo, DrawsInThePenColourAndAWidePenCoversMore) {
  Canvas canvas(20, 20);
  HPEN thin = CreatePen(PS_SOLID, 1, kRed);
  HPEN wide = CreatePen(PS_SOLID, 3, kRed);
  // The DC's original pen is kept so it can be selected back before the created pens are deleted.
  HGDIOBJ previous = SelectObject(canvas.dc, thin);
  MoveToEx(canvas.dc, 2, 2, nullptr);
  LineTo(canvas.dc, 12, 2);
  EXPECT_EQ(canvas.at(5, 2), kRed);
  // Running from x 2 to 12, the thin line leaves 10 pixels, the baseline for the wide one.
  int thinPixels = canvas.countNot(0xFFFFFF);
  SelectObject(canvas.dc, wide);
  MoveToEx(canvas.dc, 2, 10, nullptr);
  LineTo(canvas.dc, 12, 10);
  // The wide line is measured by how much the count grows: for the same length it must add at
  // least three times the thin line's pixels, 30 or more here.
  EXPECT_GE(canvas.countNot(0xFFFFFF) - thinPixels, 3 * thinPixels);
  SelectObject(canvas.dc, previous);
  DeleteObject(thin);
  DeleteObject(wide);
}

TEST(Rectangle, OutlineWithPenInsideWithBrushRightAndBottomExclusive) {
  Canvas canvas(7, 6);
  HBRUSH red = CreateSolidBrush(kRed);
  HGDIOBJ previous = SelectObject(canvas.dc, red);
  // Right and bottom are exclusive: the outline sits on columns 1 and 5 and rows 1 and 4, the
  // brush fills the three by two inside, and (3,2) proves that inside is red.
  Rectangle(canvas.dc, 1, 1, 6, 5);
  EXPECT_EQ(canvas.picture(),
            ".......\n"
            ".#####.\n"
            ".#???#.\n"
            ".#???#.\n"
            ".#####.\n"
            ".......\n");
  EXPECT_EQ(canvas.at(3, 2), kRed);
  SelectObject(canvas.dc, previous);
  DeleteObject(red);
}

TEST(Rectangle, NullBrushLeavesTheInsideAndNullPenShrinksTheFill) {
  Canvas canvas(7, 6);
  HBRUSH green = CreateSolidBrush(kGreen);
  RECT all{0, 0, 7, 6};
  // The whole canvas is painted green first, so a null brush can be seen to leave the inside as it
  // was.
  FillRect(canvas.dc, &all, green);
  SelectObject(canvas.dc, GetStockObject(NULL_BRUSH));
  Rectangle(canvas.dc, 1, 1, 6, 5);
  EXPECT_EQ(canvas.at(3, 2), kGreen);
  EXPECT_EQ(canvas.at(1, 1), 0x000000u);
  // (6,5) is the right-bottom coordinate itself and lies outside the shape, so it keeps the green.
  EXPECT_EQ(canvas.at(6, 5), kGreen);

  // WHITENESS resets the canvas to white before the second half.
  PatBlt(canvas.dc, 0, 0, 7, 6, WHITENESS);
  SelectObject(canvas.dc, GetStockObject(BLACK_BRUSH));
  SelectObject(canvas.dc, GetStockObject(NULL_PEN));
  // Without a pen the fill loses one column on the right and one row at the bottom: columns 1 to 4
  // and rows 1 to 3.
  Rectangle(canvas.dc, 1, 1, 6, 5);
  EXPECT_EQ(canvas.picture(),
            ".......\n"
            ".####..\n"
            ".####..\n"
            ".####..\n"
            ".......\n"
            ".......\n");
  DeleteObject(green);
}

TEST(RoundRect, PenBorderBrushInsideCornersCutSymmetric) {
  Canvas canvas(30, 24);
  HBRUSH red = CreateSolidBrush(kRed);
  HGDIOBJ previous = SelectObject(canvas.dc, red);
  // The box spans x 2 to 27 and y 2 to 21; 10 by 10 sets the ellipse whose quarters round the
  // corners.
  RoundRect(canvas.dc, 2, 2, 28, 22, 10, 10);
  EXPECT_EQ(canvas.at(2, 2), 0xFFFFFFu);    // corner cut away
  EXPECT_EQ(canvas.at(15, 2), 0x000000u);   // top edge
  // The bottom coordinate 22 is exclusive, so the bottom edge lies on row 21.
  EXPECT_EQ(canvas.at(15, 21), 0x000000u);  // bottom edge, last row inside
  EXPECT_EQ(canvas.at(2, 12), 0x000000u);   // left edge
  EXPECT_EQ(canvas.at(27, 12), 0x000000u);  // right edge
  EXPECT_EQ(canvas.at(15, 12), kRed);
  // Column 28 is the exclusive right coordinate and stays white.
  EXPECT_EQ(canvas.at(28, 12), 0xFFFFFFu);
  // Mirror symmetric about both axes of the 26 x 20 box.
  for (int y = 2; y < 22; ++y) {
    for (int x = 2; x < 28; ++x) {
      // Within the box, x mirrors to 29 - x (2 to 27) and y to 23 - y (2 to 21).
      EXPECT_EQ(canvas.at(x, y), canvas.at(29 - x, y)) << x << "," << y;
      EXPECT_EQ(canvas.at(x, y), canvas.at(x, 23 - y)) << x << "," << y;
    }
  }
  SelectObject(canvas.dc, previous);
  DeleteObject(red);
}

TEST(Fills, FillRectAndPatBltCoverRightAndBottomExclusive) {
  Canvas canvas(6, 5);
  RECT r{1, 1, 4, 3};
  // FillRect covers columns 1 to 3 and rows 1 to 2; the right and bottom coordinates are left out.
  FillRect(canvas.dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(canvas.picture(),
            "......\n"
            ".###..\n"
            ".###..\n"
            "......\n"
            "......\n");
  PatBlt(canvas.dc, 0, 0, 6, 5, WHITENESS);
  SelectObject(canvas.dc, GetStockObject(BLACK_BRUSH));
  // With the black brush selected, PATCOPY paints the width and height given from (2,3): columns 2
  // to 3, rows 3 to 4.
  PatBlt(canvas.dc, 2, 3, 2, 2, PATCOPY);
  // BLACKNESS does not use the brush; a one by one call paints only (0,0).
  PatBlt(canvas.dc, 0, 0, 1, 1, BLACKNESS);
  EXPECT_EQ(canvas.picture(),
            "#.....\n"
            "......\n"
            "......\n"
            "..##..\n"
            "..##..\n");
}

// A clip made of two rectangles combined by XOR: pixels inside one but not both get drawn.
TEST(Clipping, XorRegionAsClipDrawsWhereExactlyOneRectangleIs) {
  Canvas canvas(12, 12);
  HRGN a = CreateRectRgn(0, 0, 8, 8);
  HRGN b = CreateRectRgn(4, 4, 12, 12);
  // The two squares overlap in x 4 to 7 and y 4 to 7; XOR drops that overlap, leaving a shape no
  // single rectangle can describe, hence COMPLEXREGION.
  CombineRgn(a, a, b, RGN_XOR);
  EXPECT_EQ(SelectClipRgn(canvas.dc, a), COMPLEXREGION);
  DeleteObject(a);  // the DC keeps its own copy
  DeleteObject(b);
  // Blackening the whole canvas reaches only the pixels inside the clip.
  PatBlt(canvas.dc, 0, 0, 12, 12, BLACKNESS);
  SelectClipRgn(canvas.dc, nullptr);  // GetPixel answers only inside the clip
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x) {
      bool inA = x < 8 && y < 8;
      bool inB = x >= 4 && y >= 4;
      // For example, (5,5) lies in both rectangles and stays white, while (1,1) lies only in the
      // first and turns black.
      EXPECT_EQ(canvas.at(x, y) == 0, inA != inB) << x << "," << y;
    }
  }
}

TEST(Clipping, ClipAppliesToLinesShapesAndPixels) {
  Canvas canvas(10, 10);
  HRGN clip = CreateRectRgn(0, 0, 5, 10);
  // The clip keeps columns 0 to 4; the line, the rectangle and the rounded rectangle below each
  // run past its edge at x 5.
  SelectClipRgn(canvas.dc, clip);
  DeleteObject(clip);
  MoveToEx(canvas.dc, 0, 1, nullptr);
  LineTo(canvas.dc, 10, 1);
  Rectangle(canvas.dc, 0, 3, 10, 6);
  RoundRect(canvas.dc, 0, 6, 10, 10, 4, 4);
  // SetPixel answers CLR_INVALID outside the clip and the colour it set inside.
  EXPECT_EQ(SetPixel(canvas.dc, 7, 0, kRed), CLR_INVALID);
  EXPECT_EQ(SetPixel(canvas.dc, 2, 0, kRed), kRed);
  // The clip is removed before reading back so pixels outside it can be checked.
  SelectClipRgn(canvas.dc, nullptr);
  for (int y = 0; y < 10; ++y) {
    for (int x = 5; x < 10; ++x) EXPECT_EQ(canvas.at(x, y), 0xFFFFFFu) << x << "," << y;
  }
  // The line's pixel inside the clip was still drawn, in the default black.
  EXPECT_EQ(canvas.at(4, 1), 0x000000u);
  EXPECT_EQ(canvas.at(2, 0), kRed);
}

}  // namespace
