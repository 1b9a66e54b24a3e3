// Device contexts: memory DCs, surface DCs, object selection and device capabilities.
#include "platform/gdi/dc.h"

#include <cstdint>
#include <type_traits>
#include <unordered_map>

#include "platform/gdi/gdi.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/surface_dc.h"

namespace {

// The live DCs, keyed by each record's address, which is also the HDC handed out, so
// findDeviceContext refuses any other handle. The map owns each record: erasing an entry frees its
// DC.
std::unordered_map<const void*, std::unique_ptr<DeviceContext>>& contexts() {
  static std::unordered_map<const void*, std::unique_ptr<DeviceContext>> instance;
  return instance;
}

// Set by setScreenSurface. While it is null, memory DCs made without a model report 240 x 320.
Surface* screen = nullptr;

SIZE screenSize() { return screen ? SIZE{screen->width, screen->height} : SIZE{240, 320}; }

// The 1 x 1 bitmap a memory DC holds until the program selects its own.
HBITMAP defaultBitmap() {
  // Made once, on first use, at the drawing scale of that moment. It is marked stock so that
  // DeleteObject leaves it alone and SelectObject lets any number of memory DCs hold it at once.
  static HBITMAP bitmap = [] {
    GdiObject object;
    object.data = BitmapData{Surface(1, 1, 0, drawingScale()), {}};
    object.stock = true;
    return static_cast<HBITMAP>(registerGdiObject(std::move(object)));
  }();
  return bitmap;
}

// Selection counts keep DeleteObject from freeing an object a DC still holds. Null or unknown
// handles, such as a surface DC's null bitmap, are ignored.
void select(HGDIOBJ handle) {
  if (GdiObject* object = findGdiObject(handle)) ++object->selections;
}

void deselect(HGDIOBJ handle) {
  if (GdiObject* object = findGdiObject(handle)) --object->selections;
}

// Every DC starts with the stock pen, brush and font, each counted as selected along with the
// bitmap. The clip is computed before registering, which needs dc->target already set; both
// callers set it first.
HDC addContext(std::unique_ptr<DeviceContext> dc) {
  dc->pen = static_cast<HPEN>(GetStockObject(BLACK_PEN));
  dc->brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  dc->font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  for (HGDIOBJ handle :
       {HGDIOBJ(dc->pen), HGDIOBJ(dc->brush), HGDIOBJ(dc->font), HGDIOBJ(dc->bitmap)}) {
    select(handle);
  }
  updateClip(*dc);
  DeviceContext* address = dc.get();
  contexts().emplace(address, std::move(dc));
  countDeviceContext(1);
  return reinterpret_cast<HDC>(address);
}

}  // namespace

DeviceContext* findDeviceContext(HDC hdc) {
  if (!hdc) return nullptr;
  auto found = contexts().find(hdc);
  return found == contexts().end() ? nullptr : found->second.get();
}

// The clip starts as the whole target in device pixels. The visible region is already in target
// coordinates, but the user clip is in DC coordinates and so is shifted by the origin first: (0,
// 0, 20, 20) with origin (10, 5) becomes (10, 5, 30, 25) before scaling.
void updateClip(DeviceContext& dc) {
  const Surface& target = *dc.target;
  Region clip = Region::fromRect(0, 0, target.deviceWidth, target.deviceHeight);
  if (!dc.memory) clip = clip.intersected(dc.visible.scaled(target.scale));
  if (dc.userClip)
    clip = clip.intersected(dc.userClip->offset(dc.origin.x, dc.origin.y).scaled(target.scale));
  dc.clip = std::move(clip);
}

HDC CreateCompatibleDC(HDC hdc) {
  auto dc = std::make_unique<DeviceContext>();
  dc->memory = true;
  const DeviceContext* model = findDeviceContext(hdc);
  // GetDeviceCaps reports this size, not the selected bitmap's.
  dc->deviceSize = model ? model->deviceSize : screenSize();
  dc->bitmap = defaultBitmap();
  // Until the program selects its own bitmap, drawing goes into the shared 1 x 1 default bitmap.
  dc->target = &findGdiData<BitmapData>(dc->bitmap)->surface;
  return addContext(std::move(dc));
}

HDC createSurfaceDC(Surface& surface, POINT origin, const Region& visible) {
  auto dc = std::make_unique<DeviceContext>();
  // The DC keeps only a pointer, so the caller's surface must outlive the DC.
  dc->target = &surface;
  dc->origin = origin;
  dc->visible = visible;
  dc->deviceSize = SIZE{surface.width, surface.height};
  return addContext(std::move(dc));
}

BOOL DeleteDC(HDC hdc) {
  DeviceContext* dc = findDeviceContext(hdc);
  if (!dc) return FALSE;
  // Releasing the selections lets the pen, brush, font and bitmap be deleted afterwards. The erase
  // frees the record, and the handle becomes unknown.
  for (HGDIOBJ handle :
       {HGDIOBJ(dc->pen), HGDIOBJ(dc->brush), HGDIOBJ(dc->font), HGDIOBJ(dc->bitmap)}) {
    deselect(handle);
  }
  contexts().erase(hdc);
  countDeviceContext(-1);
  return TRUE;
}

BOOL releaseSurfaceDC(HDC hdc) { return DeleteDC(hdc); }

BOOL setSurfaceDCVisibleRegion(HDC hdc, const Region& visible) {
  DeviceContext* dc = findDeviceContext(hdc);
  // Memory DCs have no visible region or movable origin, so they are refused.
  if (!dc || dc->memory) return FALSE;
  dc->visible = visible;
  updateClip(*dc);
  return TRUE;
}

BOOL setSurfaceDCOrigin(HDC hdc, POINT origin) {
  DeviceContext* dc = findDeviceContext(hdc);
  if (!dc || dc->memory) return FALSE;
  dc->origin = origin;
  updateClip(*dc);
  return TRUE;
}

Surface* surfaceOfDC(HDC hdc) {
  DeviceContext* dc = findDeviceContext(hdc);
  return dc ? dc->target : nullptr;
}

void setScreenSurface(Surface* surface) { screen = surface; }

void updateEveryClip() {
  for (auto& [handle, dc] : contexts()) updateClip(*dc);
}

int GetDeviceCaps(HDC hdc, int index) {
  DeviceContext* dc = findDeviceContext(hdc);
  if (!dc) return 0;
  switch (index) {
    case HORZRES: return dc->deviceSize.cx;
    case VERTRES: return dc->deviceSize.cy;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    default: return 0;
  }
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ handle) {
  DeviceContext* dc = findDeviceContext(hdc);
  GdiObject* object = findGdiObject(handle);
  if (!dc || !object) return nullptr;

  // A region is not held in a slot: it becomes the clip. The region type SelectClipRgn returns is
  // passed back cast to a handle.
  if (std::holds_alternative<RegionData>(object->data)) {
    return reinterpret_cast<HGDIOBJ>(
        static_cast<std::intptr_t>(SelectClipRgn(hdc, static_cast<HRGN>(handle))));
  }

  // Selecting the object already held changes no counts and returns that same object.
  auto replace = [handle](auto& slot) -> HGDIOBJ {
    HGDIOBJ previous = slot;
    if (previous != handle) {
      deselect(previous);
      select(handle);
      slot = static_cast<std::remove_reference_t<decltype(slot)>>(handle);
    }
    return previous;
  };
  if (std::holds_alternative<PenData>(object->data)) return replace(dc->pen);
  if (std::holds_alternative<BrushData>(object->data)) return replace(dc->brush);
  if (std::holds_alternative<FontData>(object->data)) return replace(dc->font);
  // Pens, brushes, fonts and regions are handled above, so only a bitmap remains here.
  auto& bitmap = std::get<BitmapData>(object->data);
  // A bitmap goes into one memory DC at a time (the shared default bitmap excepted).
  if (!dc->memory) return nullptr;
  // Selecting the DC's own bitmap again is allowed. A non-stock bitmap counted as selected
  // anywhere else is refused.
  if (handle != dc->bitmap && object->selections > 0 && !object->stock) return nullptr;
  HGDIOBJ previous = replace(dc->bitmap);
  // The target follows the bitmap, and the clip is rebuilt because it is bounded by the target's
  // size.
  dc->target = &bitmap.surface;
  updateClip(*dc);
  return previous;
}
