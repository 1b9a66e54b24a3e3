// Images drawn for the device's scale (internal to platform/).
#pragma once

#include <cstdint>

#include "platform/gdi/surface.h"

// Fills `out` (its logical size that of the image) from `pixels`, logical pixels row after row.
// At a whole factor each image pixel becomes a block of device pixels; at a fractional one the
// same, except that where two image pixels meet, the one device pixel the edge falls inside
// mixes the two ("sharp bilinear"): the art stays as crisp as at a whole factor, with no uneven
// doubled rows or columns.
void drawImageForScale(const std::uint32_t* pixels, Surface& out);
