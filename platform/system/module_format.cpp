// Writing and reading resource module containers.
#include "platform/system/module_format.h"

#include <cstring>
#include <set>

namespace {

void putU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
std::uint32_t readU32(std::span<const std::uint8_t> b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
         (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

bool fail(std::string& error, const std::string& reason) {
  error = reason;
  return false;
}

}  // namespace

// The header is 8 magic bytes, a u16 version, a u16 zero and a u32 count. Then come 16-byte
// entries (id, format, offset, size), then the image bytes in the same order. Offsets begin after
// the table: with two images of 100 and 50 bytes, they are 48 and 148.
std::vector<std::uint8_t> buildResourceModule(const std::vector<ModuleImage>& images) {
  std::vector<std::uint8_t> out(MODULE_MAGIC, MODULE_MAGIC + 8);
  putU16(out, MODULE_VERSION);
  putU16(out, 0);
  putU32(out, static_cast<std::uint32_t>(images.size()));
  std::size_t offset = MODULE_HEADER_SIZE + MODULE_ENTRY_SIZE * images.size();
  for (const ModuleImage& image : images) {
    putU32(out, image.id);
    putU32(out, static_cast<std::uint32_t>(image.format));
    putU32(out, static_cast<std::uint32_t>(offset));
    putU32(out, static_cast<std::uint32_t>(image.bytes.size()));
    offset += image.bytes.size();
  }
  for (const ModuleImage& image : images)
    out.insert(out.end(), image.bytes.begin(), image.bytes.end());
  return out;
}

bool parseResourceModule(std::span<const std::uint8_t> bytes, std::vector<ModuleImage>& images,
                         std::string& error) {
  images.clear();
  // The size cap is tested before anything is read.
  if (bytes.size() > MODULE_MAX_SIZE) return fail(error, "file too large for a resource module");
  if (bytes.size() < MODULE_HEADER_SIZE || std::memcmp(bytes.data(), MODULE_MAGIC, 8) != 0) {
    return fail(error, "not a resource module");
  }
  // Only the version in bytes 8 and 9 is checked; bytes 10 and 11 are not read.
  if ((bytes[8] | (bytes[9] << 8)) != MODULE_VERSION)
    return fail(error, "unknown resource module version");
  std::uint64_t count = readU32(bytes, 12);
  // The count is compared by division against the bytes actually present, so every table read
  // stays inside and the product cannot overflow.
  if (count > (bytes.size() - MODULE_HEADER_SIZE) / MODULE_ENTRY_SIZE)
    return fail(error, "image table cut short");
  std::uint64_t tableEnd = MODULE_HEADER_SIZE + MODULE_ENTRY_SIZE * count;
  std::set<std::uint32_t> seen;
  // Images are gathered here and moved out only on success, so a failure leaves `images` empty
  // from the clear above.
  std::vector<ModuleImage> found;
  for (std::uint64_t i = 0; i < count; ++i) {
    std::size_t at = MODULE_HEADER_SIZE + MODULE_ENTRY_SIZE * i;
    std::uint32_t id = readU32(bytes, at);
    std::uint32_t format = readU32(bytes, at + 4);
    std::uint64_t offset = readU32(bytes, at + 8);
    std::uint64_t size = readU32(bytes, at + 12);
    std::string which = "image " + std::to_string(id);
    if (id == 0 || id > 0xFFFF) return fail(error, which + ": number out of range");
    if (!seen.insert(id).second) return fail(error, which + ": number used twice");
    if (format != static_cast<std::uint32_t>(ImageFormat::Bmp) &&
        format != static_cast<std::uint32_t>(ImageFormat::Png)) {
      return fail(error, which + ": unknown format");
    }
    // 64-bit offset and size keep the sum from wrapping. Image data may not start inside the
    // header or table.
    if (offset < tableEnd || offset + size > bytes.size())
      return fail(error, which + ": outside the file");
    found.push_back(ModuleImage{
        static_cast<std::uint16_t>(id), static_cast<ImageFormat>(format),
        std::vector<std::uint8_t>(bytes.begin() + offset, bytes.begin() + offset + size)});
  }
  images = std::move(found);
  return true;
}
