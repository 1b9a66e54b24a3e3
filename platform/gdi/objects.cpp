// The GDI object table: creating, finding, selecting, deleting and counting objects.
#include "platform/gdi/objects.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "platform/gdi/dc.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/scaling.h"
#include "platform/gdi/surface_dc.h"

namespace {

// Owns every record, keyed by its address, which is the handle. Device contexts are counted here
// but kept in dc.cpp's table; deviceLiveGdiObjects adds the two counts.
struct ObjectTable {
  std::unordered_map<const void*, std::unique_ptr<GdiObject>> objects;
  int liveObjects = 0;  // stock objects not counted
  int liveDeviceContexts = 0;
};

ObjectTable& table() {
  static ObjectTable instance;
  return instance;
}

HGDIOBJ makeStock(GdiObject object) {
  object.stock = true;
  return registerGdiObject(std::move(object));
}

}  // namespace

// The record lives on the heap so that its address, the handle, stays fixed while other entries
// come and go. Stock objects are not counted, and DeleteObject never erases them, so the count
// stays balanced.
HGDIOBJ registerGdiObject(GdiObject object) {
  auto record = std::make_unique<GdiObject>(std::move(object));
  GdiObject* address = record.get();
  if (!address->stock) ++table().liveObjects;
  table().objects.emplace(address, std::move(record));
  return address;
}

GdiObject* findGdiObject(HGDIOBJ handle) {
  if (!handle) return nullptr;
  auto found = table().objects.find(handle);
  return found == table().objects.end() ? nullptr : found->second.get();
}

// visit must not create or delete objects, since changing the map would invalidate the iteration.
void forEachGdiObject(void (*visit)(GdiObject& object)) {
  for (auto& [handle, object] : table().objects) visit(*object);
}

void countDeviceContext(int delta) { table().liveDeviceContexts += delta; }

int deviceLiveGdiObjects() { return table().liveObjects + table().liveDeviceContexts; }

// faces stays empty; the text layer fills it in when the font is first used.
std::shared_ptr<const FontObject> createFontObject(const LOGFONTW& description) {
  auto font = std::make_shared<FontObject>();
  font->description = description;
  return font;
}

// The other fields stay zero. Copying the six characters without a terminator relies on the
// zero-initialised array to end the name.
LOGFONTW systemFontDescription() {
  LOGFONTW description{};
  description.lfHeight = -12;
  description.lfWeight = FW_BOLD;
  std::u16string_view name = u"Tahoma";
  std::copy(name.begin(), name.end(), description.lfFaceName);
  return description;
}

// Each index is built on its first request and cached, so later calls return the same handle. An
// unknown index returns null and is not cached. SYSTEM_FONT and DEFAULT_GUI_FONT get two separate
// objects with the same description.
HGDIOBJ GetStockObject(int index) {
  static std::unordered_map<int, HGDIOBJ> stock;
  auto found = stock.find(index);
  if (found != stock.end()) return found->second;

  GdiObject object;
  switch (index) {
    case WHITE_BRUSH: object.data = BrushData{false, 0xFFFFFF}; break;
    case LTGRAY_BRUSH: object.data = BrushData{false, 0xC0C0C0}; break;
    case GRAY_BRUSH: object.data = BrushData{false, 0x808080}; break;
    case DKGRAY_BRUSH: object.data = BrushData{false, 0x404040}; break;
    case BLACK_BRUSH: object.data = BrushData{false, 0x000000}; break;
    case NULL_BRUSH: object.data = BrushData{true, 0}; break;
    case WHITE_PEN: object.data = PenData{PS_SOLID, 1, 0xFFFFFF}; break;
    case BLACK_PEN: object.data = PenData{PS_SOLID, 1, 0x000000}; break;
    case NULL_PEN: object.data = PenData{PS_NULL, 1, 0}; break;
    case SYSTEM_FONT:
    case DEFAULT_GUI_FONT: object.data = FontData{createFontObject(systemFontDescription())}; break;
    default: return nullptr;
  }
  HGDIOBJ handle = makeStock(std::move(object));
  stock.emplace(index, handle);
  return handle;
}

BOOL DeleteObject(HGDIOBJ handle) {
  GdiObject* object = findGdiObject(handle);
  if (!object) return FALSE;
  // Stock objects are tested before selections because every new DC selects the stock pen, brush
  // and font. Deleting them must still report TRUE.
  if (object->stock) return TRUE;
  if (object->selections > 0) return FALSE;
  table().objects.erase(handle);
  --table().liveObjects;
  return TRUE;
}

HPEN CreatePen(int style, int width, COLORREF color) {
  GdiObject object;
  // Widths below 1 become 1, and the colour's top byte is dropped.
  object.data = PenData{style, width < 1 ? 1 : width, color & 0xFFFFFF};
  return static_cast<HPEN>(registerGdiObject(std::move(object)));
}

HBRUSH CreateSolidBrush(COLORREF color) {
  GdiObject object;
  object.data = BrushData{false, color & 0xFFFFFF};
  return static_cast<HBRUSH>(registerGdiObject(std::move(object)));
}

HBITMAP createBitmapFromPixels(int width, int height, const std::uint32_t* pixels) {
  if (width <= 0 || height <= 0) return nullptr;
  GdiObject object;
  BitmapData bitmap{Surface(width, height, 0, drawingScale()), {}};
  if (pixels) {
    // The count is computed in size_t so that width times height cannot overflow int. The kept
    // copy is masked to 24 bits before it is drawn for the current scale.
    bitmap.source.assign(pixels, pixels + static_cast<std::size_t>(width) * height);
    for (std::uint32_t& pixel : bitmap.source) pixel &= 0xFFFFFF;
    drawImageForScale(bitmap.source.data(), bitmap.surface);
  }
  object.data = std::move(bitmap);
  return static_cast<HBITMAP>(registerGdiObject(std::move(object)));
}

HBITMAP CreateCompatibleBitmap(HDC, int width, int height) {
  // A new bitmap's content is undefined on the real thing; ours starts black.
  return createBitmapFromPixels(width, height, nullptr);
}

int GetObjectW(HGDIOBJ handle, int bufferSize, LPVOID buffer) {
  GdiObject* object = findGdiObject(handle);
  if (!object) return 0;
  // A null buffer asks for the size needed. A buffer that is too small gets 0. bmBits stays null.
  if (auto* bitmap = std::get_if<BitmapData>(&object->data)) {
    if (!buffer) return sizeof(BITMAP);
    if (bufferSize < static_cast<int>(sizeof(BITMAP))) return 0;
    BITMAP info{};
    info.bmWidth = bitmap->surface.width;
    info.bmHeight = bitmap->surface.height;
    info.bmWidthBytes = bitmap->surface.width * 4;
    info.bmPlanes = 1;
    info.bmBitsPixel = 32;
    std::memcpy(buffer, &info, sizeof info);
    return sizeof(BITMAP);
  }
  if (auto* font = std::get_if<FontData>(&object->data)) {
    if (!buffer) return sizeof(LOGFONTW);
    if (bufferSize < static_cast<int>(sizeof(LOGFONTW))) return 0;
    std::memcpy(buffer, &font->font->description, sizeof(LOGFONTW));
    return sizeof(LOGFONTW);
  }
  // Pens, brushes and regions are not described.
  return 0;
}
