// Decoding the images of resource modules: PNG (any colour type, through libpng) and BMP
// (1, 4, 8-bit palettes, 24 and 32 bits; bottom-up and top-down; uncompressed). Internal to
// platform/ and the packer tool. Every read stays inside the bytes given.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

enum class ImageFormat : std::uint32_t { Unknown = 0, Bmp = 1, Png = 2 };

struct DecodedImage {
  int width = 0;
  int height = 0;
  // 0x00RRGGBB, top row first; any alpha channel is dropped.
  std::vector<std::uint32_t> pixels;
};

// Images larger than this in either direction, or in pixels, are refused.
inline constexpr int MAX_IMAGE_SIDE = 16384;
inline constexpr std::int64_t MAX_IMAGE_PIXELS = 16 * 1024 * 1024;

// By the file's signature, not its name.
ImageFormat imageFormatOf(std::span<const std::uint8_t> bytes);

// False with a short reason in `error` when the bytes are not an image this decoder reads.
bool decodeImage(std::span<const std::uint8_t> bytes, DecodedImage& image, std::string& error);
