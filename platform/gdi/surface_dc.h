// What the window manager draws windows with: device contexts that paint straight into a
// Surface (the screen's framebuffer), at an origin and clipped to a region of that surface.
#pragma once

#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"
#include "platform/win_types.h"

// A DC whose (0, 0) is `origin` of `surface` and which draws only inside `visible` (surface
// coordinates). It starts with the default objects and colours, like a fresh GetDC result.
// GetDeviceCaps(HORZRES/VERTRES) reports the surface's size. The surface must outlive the DC.
HDC createSurfaceDC(Surface& surface, POINT origin, const Region& visible);
// Changes the region a surface DC may draw into (surface coordinates); SelectClipRgn's clip
// stays and is intersected with it.
BOOL setSurfaceDCVisibleRegion(HDC hdc, const Region& visible);
BOOL setSurfaceDCOrigin(HDC hdc, POINT origin);
// Releases a surface DC (as DeleteDC): the objects selected into it are free to delete again.
BOOL releaseSurfaceDC(HDC hdc);
// The surface a DC draws into (a memory DC's selected bitmap), null for an invalid handle.
Surface* surfaceOfDC(HDC hdc);

// The screen, whose size CreateCompatibleDC(NULL) reports. Until one is set: 240 x 320.
void setScreenSurface(Surface* screen);

// The scale the device draws at (device pixels per logical pixel, 1 or more; 1 until set). New
// bitmaps hold their pixels at it. Setting it draws every bitmap again for it (a loaded image
// from its pixels, others resampled) and recomputes every DC's clip; the screen surface is
// the caller's to remake.
double drawingScale();
void setDrawingScale(double scale);
