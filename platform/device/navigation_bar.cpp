// The navigation bar drawn over the screen, and screenshots.
#include <cstdio>
#include <ctime>
#include <string>

#include "platform/device/device.h"
#include "platform/device/device_state.h"
#include "platform/device/png_writer.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/surface_dc.h"
#include "platform/text/text.h"
#include "platform/window/window_state.h"

namespace {

constexpr COLORREF kBarColor = RGB(0x10, 0x2A, 0x6B);
constexpr COLORREF kBarEdgeColor = RGB(0x06, 0x16, 0x3C);
constexpr COLORREF kBarTextColor = RGB(0xFF, 0xFF, 0xFF);
// On virtual time the clock shows 09:00 when the device starts.
constexpr long kClockStartMinute = 9 * 60;

// The title shown: the foreground window's, or its first owner's when it has none (a pop-up).
std::u16string foregroundTitle() {
  // Walks up the owner chain from the active window; a window with no text but an owner defers to
  // it, and the last owner's text is used even when empty.
  for (Window* window = findWindow(windowManager().active); window;
       window = findWindow(window->owner)) {
    if (!window->text.empty() || !window->owner) return window->text;
  }
  // No active window, or an owner handle that no longer finds a window.
  return u"";
}

void drawText(HDC dc, const std::u16string& text, RECT rect, UINT format) {
  // DT_NOPREFIX makes an ampersand show as itself instead of underlining the next letter.
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect,
            format | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

}  // namespace

long deviceClockMinute() {
  if (deviceKeepsVirtualTime())
    return kClockStartMinute + static_cast<long>(deviceBackend().now() / 60000);
  std::time_t now = std::time(nullptr);
  std::tm local{};
  // A failed conversion shows midnight.
  if (!localtime_r(&now, &local)) return 0;
  return local.tm_hour * 60L + local.tm_min;
}

void deviceRefreshNavigationBar(bool force) {
  Device& d = device();
  std::u16string title = foregroundTitle();
  long minute = deviceClockMinute();
  if (!force && title == d.navigationTitle && minute == d.navigationMinute) return;
  d.navigationTitle = title;
  d.navigationMinute = minute;

  Surface& screen = deviceScreen();
  int width = screen.width;
  HDC dc =
      createSurfaceDC(screen, POINT{0, 0}, Region::fromRect(0, 0, width, kNavigationBarHeight));
  HBRUSH bar = CreateSolidBrush(kBarColor);
  RECT all{0, 0, width, kNavigationBarHeight};
  FillRect(dc, &all, bar);
  DeleteObject(bar);
  HBRUSH edge = CreateSolidBrush(kBarEdgeColor);
  RECT bottom{0, kNavigationBarHeight - 1, width, kNavigationBarHeight};
  FillRect(dc, &bottom, edge);
  DeleteObject(edge);

  LOGFONTW description{};
  // A negative height asks for a character height of 12 pixels rather than a cell height.
  description.lfHeight = -12;
  description.lfWeight = FW_BOLD;
  description.lfQuality = ANTIALIASED_QUALITY;
  std::u16string face = u"Tahoma";
  // The record was zero-filled, so the copied name stays terminated.
  face.copy(description.lfFaceName, face.size());
  HFONT font = CreateFontIndirectW(&description);
  HGDIOBJ previousFont = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kBarTextColor);
  char clock[8];
  // Hours wrap at 24: minute 1505 gives 25 % 24 = 01 and 1505 % 60 = 05, "01:05".
  std::snprintf(clock, sizeof clock, "%02ld:%02ld", (minute / 60) % 24, minute % 60);
  std::u16string clockText(clock, clock + 5);
  constexpr int kClockWidth = 44;
  // The title ends 6 pixels before the clock's 44-pixel box; both boxes stop above the edge row.
  drawText(dc, title, RECT{6, 0, width - kClockWidth - 6, kNavigationBarHeight - 1}, DT_LEFT);
  drawText(dc, clockText, RECT{width - kClockWidth - 6, 0, width - 6, kNavigationBarHeight - 1},
           DT_RIGHT);
  // The previous font is put back before this one is deleted, since a selected object should not
  // be deleted.
  SelectObject(dc, previousFont);
  DeleteObject(font);
  releaseSurfaceDC(dc);
}

bool deviceSaveScreenshot(const std::string& path) { return writePng(path, deviceScreen()); }
