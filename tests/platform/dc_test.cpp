// Device contexts and the object table: selection, deletion, counting, surface DCs.
#include <gtest/gtest.h>

#include <ostream>

#include <functional>

#include "canvas.h"
#include "platform/gdi/surface_dc.h"

namespace {

HFONT arialFont(int height) {
  LOGFONTW description{};
  description.lfHeight = -height;
  std::u16string_view name = u"Arial";
  name.copy(description.lfFaceName, LF_FACESIZE - 1);
  return CreateFontIndirectW(&description);
}

struct SelectCase {
  const char* name;
  int stockDefault;  // what a fresh DC holds
  std::function<HGDIOBJ()> create;
};

void PrintTo(const SelectCase& c, std::ostream* out) { *out << c.name; }

class SelectObjectTest : public ::testing::TestWithParam<SelectCase> {};

// Selecting returns what was selected before; deleting fails while selected and works after
// the previous object is selected back; the live count returns to where it was.
TEST_P(SelectObjectTest, ReturnsPreviousAndGuardsDeletion) {
  const SelectCase& c = GetParam();
  int before = deviceLiveGdiObjects();
  {
    Canvas canvas(4, 4);
    HGDIOBJ object = c.create();
    HGDIOBJ previous = SelectObject(canvas.dc, object);
    EXPECT_EQ(previous, GetStockObject(c.stockDefault));
    EXPECT_EQ(SelectObject(canvas.dc, object), object);  // selecting again returns itself
    EXPECT_FALSE(DeleteObject(object));
    EXPECT_EQ(SelectObject(canvas.dc, previous), object);
    EXPECT_TRUE(DeleteObject(object));
    EXPECT_FALSE(DeleteObject(object));  // already gone
  }
  EXPECT_EQ(deviceLiveGdiObjects(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SelectObjectTest,
    ::testing::Values(
        SelectCase{"Pen", BLACK_PEN, [] { return HGDIOBJ(CreatePen(PS_SOLID, 1, RGB(1, 2, 3))); }},
        SelectCase{"Brush", WHITE_BRUSH, [] { return HGDIOBJ(CreateSolidBrush(RGB(1, 2, 3))); }},
        SelectCase{"Font", SYSTEM_FONT, [] { return HGDIOBJ(arialFont(12)); }}),
    [](const ::testing::TestParamInfo<SelectCase>& info) { return info.param.name; });

TEST(Objects, EveryKindIsCountedUntilDeleted) {
  int before = deviceLiveGdiObjects();
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ objects[] = {CreatePen(PS_SOLID, 1, 0), CreateSolidBrush(0), arialFont(11),
                       CreateCompatibleBitmap(dc, 3, 3), CreateRectRgn(0, 0, 1, 1)};
  EXPECT_EQ(deviceLiveGdiObjects(), before + 1 + 5);
  for (HGDIOBJ object : objects) EXPECT_TRUE(DeleteObject(object));
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_EQ(deviceLiveGdiObjects(), before);
}

TEST(Objects, StockObjectsAreNotCountedAndSurviveDeletion) {
  int before = deviceLiveGdiObjects();
  for (int index :
       {WHITE_BRUSH, BLACK_BRUSH, NULL_BRUSH, WHITE_PEN, BLACK_PEN, NULL_PEN, SYSTEM_FONT}) {
    HGDIOBJ stock = GetStockObject(index);
    ASSERT_NE(stock, nullptr) << index;
    EXPECT_EQ(GetStockObject(index), stock);
    EXPECT_TRUE(DeleteObject(stock));
    EXPECT_EQ(GetStockObject(index), stock);
  }
  EXPECT_EQ(deviceLiveGdiObjects(), before);
  // Still usable after the "deletion".
  Canvas canvas(3, 3);
  SelectObject(canvas.dc, GetStockObject(BLACK_BRUSH));
  SelectObject(canvas.dc, GetStockObject(NULL_PEN));
  Rectangle(canvas.dc, 0, 0, 4, 4);
  EXPECT_EQ(canvas.at(1, 1), 0x000000u);
}

TEST(Objects, DeletingADcFreesTheBitmapSelectedIntoIt) {
  int before = deviceLiveGdiObjects();
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 2, 2);
  SelectObject(dc, bitmap);
  EXPECT_FALSE(DeleteObject(bitmap));
  DeleteDC(dc);
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_EQ(deviceLiveGdiObjects(), before);
}

TEST(Objects, ABitmapGoesIntoOneMemoryDcAtATime) {
  Canvas first(2, 2);
  HDC second = CreateCompatibleDC(first.dc);
  EXPECT_EQ(SelectObject(second, first.bitmap), nullptr);
  DeleteDC(second);
}

TEST(Objects, BitmapFromPixelsKeepsItsPixelsAndReportsItsSize) {
  const std::uint32_t pixels[] = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF, 0x000000};
  HBITMAP bitmap = createBitmapFromPixels(3, 2, pixels);
  BITMAP info{};
  ASSERT_EQ(GetObjectW(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
  EXPECT_EQ(info.bmWidth, 3);
  EXPECT_EQ(info.bmHeight, 2);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, bitmap);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 2, 0), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc, 0, 1), RGB(0x12, 0x34, 0x56));
  EXPECT_EQ(GetPixel(dc, 3, 0), CLR_INVALID);
  SelectObject(dc, previous);
  DeleteDC(dc);
  DeleteObject(bitmap);
}

TEST(SurfaceDc, DrawsAtItsOriginOnlyInsideItsVisibleRegion) {
  Surface screen(20, 20, 0xFFFFFF);
  setScreenSurface(&screen);
  // A window whose client area starts at (5, 5), its lower right quarter covered by another.
  Region visible = Region::fromRect(5, 5, 15, 15).subtracted(Region::fromRect(10, 10, 20, 20));
  HDC dc = createSurfaceDC(screen, POINT{5, 5}, visible);
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 20);
  EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 20);
  PatBlt(dc, -5, -5, 30, 30, BLACKNESS);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      EXPECT_EQ(screen.at(x, y) == 0, visible.contains(x, y)) << x << "," << y;
    }
  }
  // A new visible region applies to later drawing; DC coordinates stay relative to the origin.
  setSurfaceDCVisibleRegion(dc, Region::fromRect(0, 0, 20, 20));
  SetPixel(dc, 10, 10, RGB(255, 0, 0));
  EXPECT_EQ(screen.at(15, 15), 0xFF0000u);
  HDC memory = CreateCompatibleDC(nullptr);
  EXPECT_EQ(GetDeviceCaps(memory, HORZRES), 20);
  DeleteDC(memory);
  releaseSurfaceDC(dc);
  setScreenSurface(nullptr);
}

}  // namespace

namespace {

// The clip box is in DC coordinates: the visible region and the selected clip, intersected.
TEST(SurfaceDc, ClipBoxCombinesVisibleRegionAndSelectedClip) {
  Surface screen(40, 40);
  HDC dc = createSurfaceDC(screen, POINT{10, 10}, Region::fromRect(10, 10, 30, 30));
  RECT box{};
  EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
  EXPECT_EQ(box, (RECT{0, 0, 20, 20}));
  HRGN clip = CreateRectRgn(15, -5, 40, 8);
  // Selecting a region is SelectClipRgn and returns the clip's type.
  EXPECT_EQ(reinterpret_cast<std::intptr_t>(SelectObject(dc, clip)), SIMPLEREGION);
  EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
  EXPECT_EQ(box, (RECT{15, 0, 20, 8}));
  EXPECT_TRUE(DeleteObject(clip));  // the DC holds a copy, not the region
  EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
  releaseSurfaceDC(dc);
}

}  // namespace
