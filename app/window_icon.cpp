/*
 * Builds the program's icon from the first 12 by 12 cell of the caption icon bitmap. firstCell
 * reads that cell's pixels, artGround marks which of them are ground, and setProgramIconFromArt
 * enlarges the cell four times to 48 by 48, leaving ground pixels with alpha 0 and giving the rest
 * full alpha, before handing it to deviceSetProgramIcon.
 */
#include "app/window_icon.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "common/art_ground.h"
#include "platform/device/device.h"
#include "widgets/popup_frame.h"

namespace qvdict::app {

namespace {

constexpr int kCell = 12;  // the bitmap's cells: normal, lit
constexpr int kEnlargement = 4;
// The alpha byte at the top of a 0xAARRGGBB pixel.
constexpr std::uint32_t kOpaque = 0xFF000000u;

// The first cell's colours, 0x00RRGGBB row after row; empty when the bitmap cannot be read.
std::vector<std::uint32_t> firstCell(HMODULE resourceModule) {
  HBITMAP bitmap = LoadBitmapW(resourceModule, MAKEINTRESOURCEW(widgets::kCaptionIconBitmap));
  if (!bitmap) return {};
  BITMAP size{};
  std::vector<std::uint32_t> cell;
  // A bitmap smaller than one cell gives an empty vector, and then no icon is set.
  if (GetObjectW(bitmap, sizeof size, &size) && size.bmWidth >= kCell && size.bmHeight >= kCell) {
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    for (int y = 0; y < kCell; ++y) {
      for (int x = 0; x < kCell; ++x) {
        COLORREF colour = GetPixel(memory, x, y);
        // Packed as 0x00RRGGBB, so alpha is 0 until the opaque bit is added.
        cell.push_back((std::uint32_t{GetRValue(colour)} << 16) |
                       (std::uint32_t{GetGValue(colour)} << 8) | GetBValue(colour));
      }
    }
    SelectObject(memory, previous);
    DeleteDC(memory);
  }
  DeleteObject(bitmap);
  return cell;
}

}  // namespace

void setProgramIconFromArt(HMODULE resourceModule) {
  const std::vector<std::uint32_t> cell = firstCell(resourceModule);
  if (cell.empty()) return;
  // The book opaque on a transparent ground.
  const std::vector<bool> ground = artGround(cell, kCell);
  DeviceIcon icon{kCell * kEnlargement, kCell * kEnlargement, {}};
  for (int y = 0; y < icon.height; ++y) {
    for (int x = 0; x < icon.width; ++x) {
      // Each cell pixel covers four by four icon pixels: icon pixel x 13, y 5 takes cell row 1,
      // column 3, index 15.
      const int at = (y / kEnlargement) * kCell + x / kEnlargement;
      // A pixel artGround marks as ground keeps alpha 0; every other pixel gets 0xFF.
      icon.pixels.push_back(ground[at] ? cell[at] : cell[at] | kOpaque);
    }
  }
  deviceSetProgramIcon(std::move(icon));
}

}  // namespace qvdict::app
