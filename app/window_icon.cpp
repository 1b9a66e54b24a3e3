#include "app/window_icon.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/device/device.h"
#include "widgets/popup_frame.h"

namespace qvdict::app {

namespace {

constexpr int kCell = 12;  // the bitmap's cells: normal, lit
constexpr int kEnlargement = 4;
constexpr std::uint32_t kOpaque = 0xFF000000u;

int brightness(std::uint32_t pixel) {
  return static_cast<int>((pixel >> 16) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF));
}

// The first cell's colours, 0x00RRGGBB row after row; empty when the bitmap cannot be read.
std::vector<std::uint32_t> firstCell(HMODULE resourceModule) {
  HBITMAP bitmap = LoadBitmapW(resourceModule, MAKEINTRESOURCEW(widgets::kCaptionIconBitmap));
  if (!bitmap) return {};
  BITMAP size{};
  std::vector<std::uint32_t> cell;
  if (GetObjectW(bitmap, sizeof size, &size) && size.bmWidth >= kCell && size.bmHeight >= kCell) {
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    for (int y = 0; y < kCell; ++y) {
      for (int x = 0; x < kCell; ++x) {
        COLORREF colour = GetPixel(memory, x, y);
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

// The cell with alpha: its ground, every pixel reached from the edge without crossing the book's
// outline (its darkest colour) or its pages (its lightest), is transparent; the rest opaque.
std::vector<std::uint32_t> cutOutBook(const std::vector<std::uint32_t>& cell) {
  std::uint32_t darkest = cell[0];
  std::uint32_t lightest = cell[0];
  for (std::uint32_t pixel : cell) {
    if (brightness(pixel) < brightness(darkest)) darkest = pixel;
    if (brightness(pixel) > brightness(lightest)) lightest = pixel;
  }
  std::vector<std::uint32_t> book(cell.size());
  std::vector<bool> ground(cell.size(), false);
  std::vector<int> pending;
  for (int i = 0; i < kCell; ++i) {
    for (int edge : {i, (kCell - 1) * kCell + i, i * kCell, i * kCell + kCell - 1})
      pending.push_back(edge);
  }
  while (!pending.empty()) {
    const int at = pending.back();
    pending.pop_back();
    if (ground[at] || cell[at] == darkest || cell[at] == lightest) continue;
    ground[at] = true;
    const int x = at % kCell;
    const int y = at / kCell;
    if (x > 0) pending.push_back(at - 1);
    if (x + 1 < kCell) pending.push_back(at + 1);
    if (y > 0) pending.push_back(at - kCell);
    if (y + 1 < kCell) pending.push_back(at + kCell);
  }
  for (std::size_t i = 0; i < cell.size(); ++i) book[i] = ground[i] ? cell[i] : cell[i] | kOpaque;
  return book;
}

}  // namespace

void setProgramIconFromArt(HMODULE resourceModule) {
  const std::vector<std::uint32_t> cell = firstCell(resourceModule);
  if (cell.empty()) return;
  const std::vector<std::uint32_t> book = cutOutBook(cell);
  DeviceIcon icon{kCell * kEnlargement, kCell * kEnlargement, {}};
  for (int y = 0; y < icon.height; ++y) {
    for (int x = 0; x < icon.width; ++x)
      icon.pixels.push_back(book[(y / kEnlargement) * kCell + x / kEnlargement]);
  }
  deviceSetProgramIcon(std::move(icon));
}

}  // namespace qvdict::app
