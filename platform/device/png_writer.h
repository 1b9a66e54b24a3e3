// Writing pixels as PNG files (RGB, 8 bits per channel).
#pragma once

#include <cstdint>
#include <string>

#include "platform/gdi/surface.h"

// Pixels are 0x00RRGGBB, `stride` pixels from one row's start to the next. Returns false when
// the file cannot be written.
bool writePng(const std::string& path, int width, int height, const std::uint32_t* pixels,
              int stride);
bool writePng(const std::string& path, const Surface& surface);
