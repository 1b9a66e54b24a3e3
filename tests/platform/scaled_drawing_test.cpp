// Drawing at a device scale: the program's coordinates stay logical while the screen and its
// bitmaps hold device pixels. Text is rendered at the scaled size (smooth, not enlarged blocks)
// where scale 1 puts it; shapes and blits cover exactly the device pixels of their logical
// pixels; and a point of the desktop window goes to the control drawn under it, at fractional
// factors too.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "platform/device/device.h"
#include "platform/device/sdl_input.h"
#include "platform/gdi/surface.h"
#include "platform/winapi.h"
#include "tests/platform/font_helpers.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);

COLORREF devicePixel(int x, int y) { return colorFromPixel(deviceScreen().at(x, y)); }

// The device pixels of the screen rectangle `area` (device pixels) that are not white.
RECT inkBounds(const RECT& area) {
  RECT ink{area.right, area.bottom, area.left, area.top};
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      if (devicePixel(x, y) == kWhite) continue;
      ink.left = std::min<LONG>(ink.left, x);
      ink.top = std::min<LONG>(ink.top, y);
      ink.right = std::max<LONG>(ink.right, x + 1);
      ink.bottom = std::max<LONG>(ink.bottom, y + 1);
    }
  }
  return ink;
}

// A white screen at `scale` with `text` drawn at logical (40, 100) in a font of `quality`.
void drawTextOnScreen(double scale, std::u16string_view text, BYTE quality) {
  deviceSetUp(DeviceSetup{240, 320, scale});
  HDC dc = GetDC(nullptr);
  RECT all{0, 0, 240, 320};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  {
    SelectedFont font(dc, makeFont(u"Arial", -16, FW_NORMAL, quality));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    ExtTextOutW(dc, 40, 100, 0, nullptr, text.data(), static_cast<UINT>(text.size()), nullptr);
  }
  ReleaseDC(nullptr, dc);
}

TEST(DeviceCoordinates, EveryDevicePixelBelongsToTheLogicalPixelThatCoversIt) {
  for (double scale : {1.0, 1.25, 1.5, 2.0, 2.5, 3.0, 3.3, 4.0, 6.75}) {
    for (int d = -20; d < deviceCoordinate(240, scale) + 20; ++d) {
      int logical = logicalCoordinate(d, scale);
      ASSERT_LE(deviceCoordinate(logical, scale), d) << scale << " " << d;
      ASSERT_GT(deviceCoordinate(logical + 1, scale), d) << scale << " " << d;
    }
  }
}

struct GlyphCase {
  const char* name;
  std::u16string_view text;
  BYTE quality;
  int scale;
};
void PrintTo(const GlyphCase& c, std::ostream* out) { *out << c.name; }

class ScaledGlyph : public ::testing::TestWithParam<GlyphCase> {};

TEST_P(ScaledGlyph, IsSmoothAndSitsWhereScaleOnePutsIt) {
  const GlyphCase& c = GetParam();
  drawTextOnScreen(1, c.text, c.quality);
  RECT one = inkBounds(RECT{0, 26, 240, 320});
  ASSERT_LT(one.left, one.right) << "nothing drawn at scale 1";

  drawTextOnScreen(c.scale, c.text, c.quality);
  const int s = c.scale;
  RECT scaled = inkBounds(RECT{0, 26 * s, 240 * s, 320 * s});
  // Where scale 1 puts the ink, scaled: its centre within a logical pixel, its size within two
  // (the outlines are hinted for each size apart, and two-colour ink is thinner).
  EXPECT_NEAR(scaled.left + scaled.right, (one.left + one.right) * s, 2 * s);
  EXPECT_NEAR(scaled.top + scaled.bottom, (one.top + one.bottom) * s, 2 * s);
  EXPECT_NEAR(scaled.right - scaled.left, (one.right - one.left) * s, 2 * s);
  EXPECT_NEAR(scaled.bottom - scaled.top, (one.bottom - one.top) * s, 2 * s);

  // Smooth: grey levels between ink and paper, and blocks of s x s device pixels (one logical
  // pixel each) that are not all alike, as an enlarged picture's would be.
  std::set<COLORREF> levels;
  int mixedBlocks = 0;
  for (int y = scaled.top / s * s; y < scaled.bottom; y += s) {
    for (int x = scaled.left / s * s; x < scaled.right; x += s) {
      std::set<COLORREF> block;
      for (int dy = 0; dy < s; ++dy) {
        for (int dx = 0; dx < s; ++dx) block.insert(devicePixel(x + dx, y + dy));
      }
      levels.insert(block.begin(), block.end());
      mixedBlocks += block.size() > 1 ? 1 : 0;
    }
  }
  EXPECT_GT(levels.size(), 4u);
  EXPECT_GT(mixedBlocks, 10);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScaledGlyph,
    ::testing::Values(GlyphCase{"KanjiGreyAtTwo", u"水", ANTIALIASED_QUALITY, 2},
                      GlyphCase{"KanjiGreyAtThree", u"水", ANTIALIASED_QUALITY, 3},
                      GlyphCase{"LatinGreyAtThree", u"Water", ANTIALIASED_QUALITY, 3},
                      // Two-colour fonts render in grey-scale at a scale.
                      GlyphCase{"KanaTwoColourAtThree", u"みず", DEFAULT_QUALITY, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScaledText, MeasuresAsAtScaleOne) {
  SIZE one{};
  SIZE scaled{};
  for (double scale : {1.0, 2.5}) {
    deviceSetUp(DeviceSetup{240, 320, scale});
    HDC dc = GetDC(nullptr);
    SelectedFont font(dc, makeFont(u"Arial", -12));
    GetTextExtentPoint32W(dc, u"drinking water, potable water", 29, scale == 1.0 ? &one : &scaled);
    ReleaseDC(nullptr, dc);
  }
  EXPECT_EQ(scaled.cx, one.cx);
  EXPECT_EQ(scaled.cy, one.cy);
}

TEST(ScaledShapes, FramesAndLinesCoverTheDevicePixelsOfTheirLogicalPixels) {
  const double scale = 2.5;
  deviceSetUp(DeviceSetup{240, 320, scale});
  HDC dc = GetDC(nullptr);
  RECT all{0, 0, 240, 320};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  HPEN pen = CreatePen(PS_SOLID, 1, kRed);
  HGDIOBJ previousPen = SelectObject(dc, pen);
  HGDIOBJ previousBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, 11, 41, 21, 51);  // a frame of logical pixels 11..20
  MoveToEx(dc, 31, 61, nullptr);
  LineTo(dc, 41, 61);  // logical pixels 31..40 of row 61
  SelectObject(dc, previousBrush);
  DeleteObject(SelectObject(dc, previousPen));
  ReleaseDC(nullptr, dc);

  auto red = [](int logicalX, int logicalY, int deviceX, int deviceY) {
    (void)logicalX;
    (void)logicalY;
    return devicePixel(deviceX, deviceY) == kRed;
  };
  for (int y = deviceCoordinate(35, scale); y < deviceCoordinate(70, scale); ++y) {
    for (int x = deviceCoordinate(5, scale); x < deviceCoordinate(50, scale); ++x) {
      int lx = logicalCoordinate(x, scale);
      int ly = logicalCoordinate(y, scale);
      bool onFrame = lx >= 11 && lx <= 20 && ly >= 41 && ly <= 50 &&
                     (lx == 11 || lx == 20 || ly == 41 || ly == 50);
      bool onLine = ly == 61 && lx >= 31 && lx <= 40;
      EXPECT_EQ(red(lx, ly, x, y), onFrame || onLine) << "device " << x << "," << y;
    }
  }
}

TEST(ScaledShapes, RoundedCornersAreDrawnAtDeviceResolution) {
  deviceSetUp(DeviceSetup{240, 320, 3});
  HDC dc = GetDC(nullptr);
  RECT all{0, 0, 240, 320};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  HPEN pen = CreatePen(PS_SOLID, 1, kRed);
  HGDIOBJ previousPen = SelectObject(dc, pen);
  HGDIOBJ previousBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
  RoundRect(dc, 20, 40, 120, 100, 24, 24);
  SelectObject(dc, previousBrush);
  DeleteObject(SelectObject(dc, previousPen));
  ReleaseDC(nullptr, dc);

  // The straight top edge is one logical pixel (3 device rows) thick.
  for (int y = 120; y < 126; ++y) EXPECT_EQ(devicePixel(70 * 3, y) == kRed, y < 123) << y;
  // The corner's curve steps by single device pixels: some 3 x 3 blocks of the corner are part
  // outline, part not.
  int mixedBlocks = 0;
  for (int y = 40 * 3; y < 52 * 3; y += 3) {
    for (int x = 20 * 3; x < 32 * 3; x += 3) {
      std::set<COLORREF> block;
      for (int d = 0; d < 9; ++d) block.insert(devicePixel(x + d % 3, y + d / 3));
      mixedBlocks += block.size() > 1 ? 1 : 0;
    }
  }
  EXPECT_GT(mixedBlocks, 5);
}

TEST(ScaledBitmaps, ReportTheirLogicalSizeAndBlitToTheMappedPixels) {
  const double scale = 2.5;
  deviceSetUp(DeviceSetup{240, 320, scale});
  HDC screen = GetDC(nullptr);
  RECT all{0, 0, 240, 320};
  FillRect(screen, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 10, 10);
  BITMAP info{};
  ASSERT_EQ(GetObjectW(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
  EXPECT_EQ(info.bmWidth, 10);
  EXPECT_EQ(info.bmHeight, 10);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  PatBlt(memory, 0, 0, 10, 10, WHITENESS);
  SetPixel(memory, 3, 4, kRed);
  EXPECT_EQ(GetPixel(memory, 3, 4), kRed);
  BitBlt(screen, 51, 61, 10, 10, memory, 0, 0, SRCCOPY);
  SelectObject(memory, previous);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);

  for (int y = deviceCoordinate(60, scale); y < deviceCoordinate(72, scale); ++y) {
    for (int x = deviceCoordinate(50, scale); x < deviceCoordinate(62, scale); ++x) {
      bool mapped = logicalCoordinate(x, scale) == 54 && logicalCoordinate(y, scale) == 65;
      EXPECT_EQ(devicePixel(x, y) == kRed, mapped) << "device " << x << "," << y;
    }
  }
}

LRESULT CALLBACK paintRed(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProcW(hwnd, message, wParam, lParam);
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(hwnd, &paint);
  RECT client;
  GetClientRect(hwnd, &client);
  HBRUSH brush = CreateSolidBrush(kRed);
  FillRect(dc, &client, brush);
  DeleteObject(brush);
  EndPaint(hwnd, &paint);
  return 0;
}

// A button-like child at odd logical coordinates: along a row and a column through it, every
// window pixel just outside and just inside its drawn edges goes, through the desktop's input
// translation, to the window drawn there.
TEST(ScaledTaps, GoToTheControlDrawnUnderThePointAtItsEdges) {
  for (double scale : {2.5, 1.75, 3.3}) {
    deviceSetUp(DeviceSetup{240, 320, scale});
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = paintRed;
    windowClass.lpszClassName = u"RedControl";
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    ASSERT_NE(RegisterClassW(&windowClass), 0);
    WNDCLASSW backClass = windowClass;
    backClass.lpfnWndProc = DefWindowProcW;
    backClass.lpszClassName = u"Back";
    ASSERT_NE(RegisterClassW(&backClass), 0);
    HWND back = CreateWindowExW(0, u"Back", u"", WS_POPUP | WS_VISIBLE, 0, 26, 240, 294, nullptr,
                                nullptr, nullptr, nullptr);
    HWND control = CreateWindowExW(0, u"RedControl", u"", WS_CHILD | WS_VISIBLE, 37, 51, 47, 23,
                                   back, nullptr, nullptr, nullptr);
    deviceProcessMessages();

    auto windowAt = [&](int windowX, int windowY) {
      SDL_Event event{};
      event.type = SDL_MOUSEMOTION;
      event.motion.x = windowX;
      event.motion.y = windowY;
      DesktopInputState state;
      std::vector<DesktopInput> inputs = translateDesktopEvent(event, scale, state);
      EXPECT_EQ(inputs.size(), 1u);
      return WindowFromPoint(POINT{inputs[0].x, inputs[0].y});
    };
    const int middleX = deviceCoordinate(37 + 23, scale);
    const int middleY = deviceCoordinate(26 + 51 + 11, scale);
    for (int edge : {37, 37 + 47}) {
      for (int x = deviceCoordinate(edge, scale) - 3; x < deviceCoordinate(edge, scale) + 3; ++x) {
        bool drawnRed = devicePixel(x, middleY) == kRed;
        EXPECT_EQ(windowAt(x, middleY) == control, drawnRed) << scale << ": column " << x;
      }
    }
    for (int edge : {26 + 51, 26 + 51 + 23}) {
      for (int y = deviceCoordinate(edge, scale) - 3; y < deviceCoordinate(edge, scale) + 3; ++y) {
        bool drawnRed = devicePixel(middleX, y) == kRed;
        EXPECT_EQ(windowAt(middleX, y) == control, drawnRed) << scale << ": row " << y;
      }
    }
    DestroyWindow(back);
  }
}

}  // namespace
