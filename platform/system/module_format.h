// The resource module container (internal to platform/ and the packer tool); the layout is in
// platform/system/README.md.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/system/image_decode.h"

inline constexpr char MODULE_MAGIC[8] = {'Q', 'V', 'R', 'E', 'S', 'M', 'O', 'D'};
inline constexpr std::uint16_t MODULE_VERSION = 1;
inline constexpr std::size_t MODULE_HEADER_SIZE = 16;
inline constexpr std::size_t MODULE_ENTRY_SIZE = 16;
// Larger files are not modules.
inline constexpr std::size_t MODULE_MAX_SIZE = 64 * 1024 * 1024;

struct ModuleImage {
  std::uint16_t id = 0;
  ImageFormat format = ImageFormat::Unknown;
  std::vector<std::uint8_t> bytes;
};

// Images in the order given (the packer sorts them by number).
std::vector<std::uint8_t> buildResourceModule(const std::vector<ModuleImage>& images);

// Checks the header and table (every image inside the file, numbers 1-65535 and unique, known
// formats) and copies the images out. False with a reason otherwise. Images are not decoded.
bool parseResourceModule(std::span<const std::uint8_t> bytes, std::vector<ModuleImage>& images,
                         std::string& error);
