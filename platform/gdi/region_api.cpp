// Region handles and clip regions.
#include "platform/gdi/dc.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/objects.h"

HRGN createRegionHandle(const Region& value) {
  GdiObject object;
  object.data = RegionData{value};
  return static_cast<HRGN>(registerGdiObject(std::move(object)));
}

const Region* regionOfHandle(HRGN handle) {
  // Only a handle whose GDI data is a RegionData yields a pointer.
  const RegionData* data = findGdiData<RegionData>(handle);
  return data ? &data->region : nullptr;
}

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  return createRegionHandle(Region::fromRect(left, top, right, bottom));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
  return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

// Results are built as new values before being assigned, so dest may be the same handle as either
// source.
int CombineRgn(HRGN dest, HRGN source1, HRGN source2, int mode) {
  RegionData* target = findGdiData<RegionData>(dest);
  const Region* a = regionOfHandle(source1);
  if (!target || !a) return RGN_ERROR;
  // RGN_COPY never looks at source2, so it may be null or invalid here.
  if (mode == RGN_COPY) {
    target->region = *a;
    return target->region.type();
  }
  const Region* b = regionOfHandle(source2);
  if (!b) return RGN_ERROR;
  switch (mode) {
    case RGN_AND: target->region = a->intersected(*b); break;
    case RGN_OR: target->region = a->united(*b); break;
    case RGN_XOR: target->region = a->xored(*b); break;
    case RGN_DIFF: target->region = a->subtracted(*b); break;
    // An unknown mode returns RGN_ERROR and leaves dest as it was.
    default: return RGN_ERROR;
  }
  return target->region.type();
}

BOOL PtInRect(const RECT* rect, POINT point) {
  // The right and bottom edges are outside, and a null rect gives FALSE.
  return rect && point.x >= rect->left && point.x < rect->right && point.y >= rect->top &&
         point.y < rect->bottom;
}

BOOL PtInRegion(HRGN handle, int x, int y) {
  const Region* region = regionOfHandle(handle);
  return region && region->contains(x, y);
}

int GetRgnBox(HRGN handle, LPRECT box) {
  const Region* region = regionOfHandle(handle);
  if (!region || !box) return RGN_ERROR;
  *box = region->bounds();
  return region->type();
}

int OffsetRgn(HRGN handle, int dx, int dy) {
  RegionData* data = findGdiData<RegionData>(handle);
  if (!data) return RGN_ERROR;
  // The change happens inside the handle's own data, so a pointer from regionOfHandle sees the
  // moved region.
  data->region = data->region.offset(dx, dy);
  return data->region.type();
}

// The DC keeps its own copy: the program may delete or change the handle afterwards.
int SelectClipRgn(HDC hdc, HRGN handle) {
  DeviceContext* dc = findDeviceContext(hdc);
  if (!dc) return RGN_ERROR;
  if (!handle) {
    // A null handle removes the program's clip, leaving the rest of the clip to updateClip.
    dc->userClip.reset();
  } else {
    const Region* region = regionOfHandle(handle);
    if (!region) return RGN_ERROR;
    dc->userClip = *region;
  }
  // dc->clip is recomputed here, so the type returned reflects the new clip.
  updateClip(*dc);
  return dc->clip.type();
}

int GetClipBox(HDC hdc, LPRECT box) {
  DeviceContext* dc = findDeviceContext(hdc);
  if (!dc || !box) return RGN_ERROR;
  // The clip is in surface coordinates. Subtracting the origin gives DC coordinates. For example,
  // origin (10, 20) and bounds {10, 20, 50, 60} give {0, 0, 40, 40}.
  RECT b = dc->clip.bounds();
  *box = RECT{b.left - dc->origin.x, b.top - dc->origin.y, b.right - dc->origin.x,
              b.bottom - dc->origin.y};
  return dc->clip.type();
}
