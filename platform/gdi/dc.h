// Device context records (internal to platform/).
#pragma once

#include <optional>

#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"
#include "platform/win_types.h"

struct DeviceContext {
  bool memory = false;
  // Where drawing goes: the bitmap selected into a memory DC, or the surface of a surface DC.
  Surface* target = nullptr;
  // DC coordinates (0, 0) lie at this point of the target.
  POINT origin{0, 0};
  // Surface DCs: the region of the target the DC may draw into, in target coordinates.
  Region visible;
  // SelectClipRgn's region, in DC coordinates.
  std::optional<Region> userClip;
  // What drawing is clipped to, in the target's device pixels: the target's bounds, the visible
  // region (surface DCs) and the user clip.
  Region clip;
  // Size GetDeviceCaps reports.
  SIZE deviceSize{0, 0};

  HPEN pen = nullptr;
  HBRUSH brush = nullptr;
  HFONT font = nullptr;
  HBITMAP bitmap = nullptr;

  COLORREF textColor = 0x000000;
  COLORREF backgroundColor = 0xFFFFFF;
  int backgroundMode = 2;  // OPAQUE
  POINT penPosition{0, 0};
};

DeviceContext* findDeviceContext(HDC hdc);
// Recomputes dc.clip after the target, origin, visible region or user clip changed.
void updateClip(DeviceContext& dc);
// The same for every DC (after the drawing scale changed).
void updateEveryClip();
