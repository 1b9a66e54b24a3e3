/*
 * Turns 0x00RRGGBB pixels into packed three-byte rows and writes them with libpng's simplified
 * write interface; the Surface overload writes the surface at its device size, rows exactly as
 * wide as the surface.
 */
#include "platform/device/png_writer.h"

#include <png.h>

#include <vector>

bool writePng(const std::string& path, int width, int height, const std::uint32_t* pixels,
              int stride) {
  // Empty sizes or no pixels fail before any file is opened.
  if (width <= 0 || height <= 0 || !pixels) return false;
  std::vector<png_byte> rgb(static_cast<std::size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Rows are `stride` pixels apart, so padding past `width` is skipped.
      std::uint32_t p = pixels[static_cast<std::size_t>(y) * stride + x];
      png_byte* out = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
      out[0] = static_cast<png_byte>(p >> 16);
      out[1] = static_cast<png_byte>(p >> 8);
      out[2] = static_cast<png_byte>(p);
    }
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  bool written =
      png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), width * 3, nullptr) != 0;
  png_image_free(&image);
  return written;
}

bool writePng(const std::string& path, const Surface& surface) {
  return writePng(path, surface.deviceWidth, surface.deviceHeight, surface.pixels.data(),
                  surface.deviceWidth);
}
