// Regions: the Region value type against a pixel-by-pixel oracle, and the HRGN calls.
#include <gtest/gtest.h>

#include <ostream>

#include <functional>

#include "platform/gdi/region.h"
#include "platform/winapi.h"

namespace {

// Half-open containment: left and top are inside, right and bottom are not. For {0, 0, 10, 10},
// (9, 9) is inside and (10, 0) is not. This matches the PtInRect rule tested below, so the pixel
// oracle and PtInRegion agree on edges.
bool inRect(const RECT& r, int x, int y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// Sums the areas of the region's rectangles, widening to long before multiplying. The sum equals
// the number of covered pixels only when no two rectangles share a pixel, which is what the
// combine test checks.
long area(const Region& region) {
  long total = 0;
  for (const RECT& r : region.rects())
    total += static_cast<long>(r.right - r.left) * (r.bottom - r.top);
  return total;
}

// One combine scenario: two source rectangles, a RGN_* mode and the return code CombineRgn must
// give. The name is used both to print the case and to name the test.
struct CombineCase {
  const char* name;
  RECT a;
  RECT b;
  int mode;
  int expectedType;
};

// Lets gtest print a failing parameter as its name instead of its raw bytes.
void PrintTo(const CombineCase& c, std::ostream* out) { *out << c.name; }

class CombineRgnTest : public ::testing::TestWithParam<CombineCase> {};

// Every pixel of a grid around both rectangles is in the result exactly when the mode's rule
// says so; the return code is the expected region type; the rectangles do not overlap.
TEST_P(CombineRgnTest, MatchesPixelRuleAndType) {
  const CombineCase& c = GetParam();
  // Maps "pixel in a" and "pixel in b" to "pixel in the result" for the mode. The default branch
  // serves RGN_COPY, which keeps a and ignores b.
  std::function<bool(bool, bool)> rule;
  switch (c.mode) {
    case RGN_AND: rule = [](bool a, bool b) { return a && b; }; break;
    case RGN_OR: rule = [](bool a, bool b) { return a || b; }; break;
    case RGN_XOR: rule = [](bool a, bool b) { return a != b; }; break;
    case RGN_DIFF: rule = [](bool a, bool b) { return a && !b; }; break;
    default: rule = [](bool a, bool) { return a; }; break;
  }
  HRGN a = CreateRectRgnIndirect(&c.a);
  HRGN b = CreateRectRgnIndirect(&c.b);
  // An empty destination; CombineRgn replaces its contents, so its starting shape does not matter.
  HRGN result = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(CombineRgn(result, a, b, c.mode), c.expectedType);
  const Region* region = regionOfHandle(result);
  ASSERT_NE(region, nullptr);
  long inside = 0;
  // The grid runs from -2 to 33 on both axes, past every pixel any case can put in the result. So
  // `inside` counts the whole expected region.
  for (int y = -2; y < 34; ++y) {
    for (int x = -2; x < 34; ++x) {
      bool expected = rule(inRect(c.a, x, y), inRect(c.b, x, y));
      ASSERT_EQ(PtInRegion(result, x, y) != 0, expected) << "pixel " << x << "," << y;
      inside += expected ? 1 : 0;
    }
  }
  // Overlapping rectangles would be counted twice. For OverlapOr, the union covers 100 + 100 - 25
  // = 175 pixels, but listing both squares whole would sum to 200.
  EXPECT_EQ(area(*region), inside) << "rectangles overlap";
  DeleteObject(a);
  DeleteObject(b);
  DeleteObject(result);
}

// The merge cases expect SIMPLEREGION because touching or cut rectangles reduce to one. In
// StripCutsOffSideDiff, removing x >= 10 from every row leaves just {0, 0, 10, 20}.
INSTANTIATE_TEST_SUITE_P(
    Modes, CombineRgnTest,
    ::testing::Values(
        CombineCase{"OverlapAnd", {0, 0, 10, 10}, {5, 5, 15, 15}, RGN_AND, SIMPLEREGION},
        CombineCase{"OverlapOr", {0, 0, 10, 10}, {5, 5, 15, 15}, RGN_OR, COMPLEXREGION},
        CombineCase{"OverlapXor", {0, 0, 10, 10}, {5, 5, 15, 15}, RGN_XOR, COMPLEXREGION},
        CombineCase{"OverlapDiff", {0, 0, 10, 10}, {5, 5, 15, 15}, RGN_DIFF, COMPLEXREGION},
        CombineCase{"Copy", {0, 0, 10, 10}, {5, 5, 15, 15}, RGN_COPY, SIMPLEREGION},
        CombineCase{"DisjointAnd", {0, 0, 10, 10}, {20, 0, 30, 10}, RGN_AND, NULLREGION},
        CombineCase{
            "SideBySideOrIsOneRectangle", {0, 0, 10, 10}, {10, 0, 20, 10}, RGN_OR, SIMPLEREGION},
        CombineCase{"StackedOrIsOneRectangle", {0, 0, 10, 5}, {0, 5, 10, 10}, RGN_OR, SIMPLEREGION},
        CombineCase{"SameXorIsEmpty", {3, 3, 9, 9}, {3, 3, 9, 9}, RGN_XOR, NULLREGION},
        CombineCase{"CoveredDiffIsEmpty", {3, 3, 9, 9}, {0, 0, 20, 20}, RGN_DIFF, NULLREGION},
        CombineCase{"HoleDiff", {0, 0, 30, 30}, {10, 10, 20, 20}, RGN_DIFF, COMPLEXREGION},
        // The titled frame's shape: a band around an inner rectangle.
        CombineCase{"FrameXor", {0, 0, 30, 30}, {6, 16, 24, 24}, RGN_XOR, COMPLEXREGION},
        CombineCase{
            "StripCutsOffSideDiff", {0, 0, 20, 20}, {10, -5, 25, 25}, RGN_DIFF, SIMPLEREGION}),
    [](const ::testing::TestParamInfo<CombineCase>& info) { return info.param.name; });

// Equality compares pixel sets, so the same shape built in another order, or xored with b twice,
// compares equal.
TEST(Region, EqualPixelSetsCompareEqualWhateverTheOrderOfBuilding) {
  Region a = Region::fromRect(0, 0, 10, 10);
  Region b = Region::fromRect(5, 5, 15, 15);
  Region c = Region::fromRect(12, 0, 20, 3);
  EXPECT_EQ(a.united(b).united(c), c.united(b).united(a));
  EXPECT_EQ(a.xored(b).xored(b), a);
  EXPECT_EQ(a.united(b).subtracted(b), a.subtracted(b));
}

TEST(Region, BoundsOffsetAndEmptiness) {
  // A 30 x 30 square with an 18 x 8 hole at (6, 16); the bounds are still the outer square.
  Region frame = Region::fromRect(0, 0, 30, 30).xored(Region::fromRect(6, 16, 24, 24));
  EXPECT_EQ(frame.bounds(), (RECT{0, 0, 30, 30}));
  Region moved = frame.offset(5, -2);
  EXPECT_EQ(moved.bounds(), (RECT{5, -2, 35, 28}));
  EXPECT_TRUE(moved.contains(5, -2));
  // (11, 14) is the hole's top-left corner (6, 16) moved by (5, -2), so it is outside the region.
  EXPECT_FALSE(moved.contains(6 + 5, 16 - 2));
  EXPECT_TRUE(Region().empty());
  // A zero-width rectangle is empty, and an empty region's bounds are all zero.
  EXPECT_TRUE(Region::fromRect(5, 5, 5, 10).empty());
  EXPECT_EQ(Region().bounds(), (RECT{0, 0, 0, 0}));
}

TEST(PtInRect, TakesTheLeftAndTopEdgesButNotTheRightAndBottom) {
  const RECT rect{10, 20, 30, 40};
  const struct {
    POINT point;
    bool inside;
  } cases[] = {{{10, 20}, true},  {{29, 39}, true}, {{30, 25}, false},
               {{15, 40}, false}, {{9, 25}, false}, {{15, 19}, false}};
  for (const auto& c : cases)
    EXPECT_EQ(PtInRect(&rect, c.point) != 0, c.inside) << c.point.x << "," << c.point.y;
  // A null rectangle pointer contains no point.
  EXPECT_FALSE(PtInRect(nullptr, POINT{10, 20}));
  const RECT empty{10, 20, 10, 20};
  // A rectangle with no area does not contain even its own top-left corner.
  EXPECT_FALSE(PtInRect(&empty, POINT{10, 20}));
}

TEST(RegionHandles, OffsetAndBoxReportTheRegionType) {
  HRGN region = CreateRectRgn(10, 20, 30, 40);
  RECT box{};
  // OffsetRgn returns the region's type. It moves (10, 20, 30, 40) by (-10, 5) to (0, 25, 20, 45).
  EXPECT_EQ(OffsetRgn(region, -10, 5), SIMPLEREGION);
  EXPECT_EQ(GetRgnBox(region, &box), SIMPLEREGION);
  EXPECT_EQ(box, (RECT{0, 25, 20, 45}));
  EXPECT_TRUE(PtInRegion(region, 0, 25));
  // x = 20 is the moved right edge, which is exclusive.
  EXPECT_FALSE(PtInRegion(region, 20, 25));
  HRGN empty = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetRgnBox(empty, &box), NULLREGION);
  DeleteObject(region);
  DeleteObject(empty);
}

TEST(RegionHandles, InvalidHandlesGiveError) {
  HRGN region = CreateRectRgn(0, 0, 5, 5);
  // A null source or a null destination makes CombineRgn fail with RGN_ERROR instead of returning
  // a region type.
  EXPECT_EQ(CombineRgn(region, region, nullptr, RGN_OR), RGN_ERROR);
  EXPECT_EQ(CombineRgn(nullptr, region, region, RGN_OR), RGN_ERROR);
  DeleteObject(region);
  // Once deleted, the handle no longer names a region, so OffsetRgn reports RGN_ERROR.
  EXPECT_EQ(OffsetRgn(region, 1, 1), RGN_ERROR);  // deleted
}

}  // namespace
