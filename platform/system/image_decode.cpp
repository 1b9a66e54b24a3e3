// PNG through libpng's memory reader; BMP by hand.
#include "platform/system/image_decode.h"

#include <png.h>

#include <cstring>

namespace {

const std::uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// Little-endian. The top byte is widened to 32 bits first, because shifting a promoted int left by
// 24 could overflow into its sign bit.
std::uint32_t readU32(std::span<const std::uint8_t> b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
         (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t readU16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

// Sizes are taken as int64 so width * height cannot overflow. Both caps matter: 16384 x 1024 is
// exactly MAX_IMAGE_PIXELS and passes, while 16384 x 1025 is refused.
bool sizeAllowed(std::int64_t width, std::int64_t height) {
  return width > 0 && height > 0 && width <= MAX_IMAGE_SIDE && height <= MAX_IMAGE_SIDE &&
         width * height <= MAX_IMAGE_PIXELS;
}

// Returns false so callers can write `return fail(...)`.
bool fail(std::string& error, const char* reason) {
  error = reason;
  return false;
}

bool decodePng(std::span<const std::uint8_t> bytes, DecodedImage& image, std::string& error) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
    error = std::string("damaged PNG: ") + png.message;
    return false;
  }
  // The size is checked after only the header is read, before the pixel buffer is allocated.
  if (!sizeAllowed(png.width, png.height)) {
    png_image_free(&png);
    return fail(error, "PNG too large");
  }
  // Asking for RGBA lets libpng convert any colour type and bit depth to 8-bit RGBA.
  png.format = PNG_FORMAT_RGBA;
  std::vector<png_byte> rgba(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, rgba.data(), 0, nullptr)) {
    error = std::string("damaged PNG: ") + png.message;
    png_image_free(&png);
    return false;
  }
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    // Packs R, G, B into 0x00RRGGBB and skips byte 3, the alpha.
    image.pixels[i] = (rgba[i * 4] << 16) | (rgba[i * 4 + 1] << 8) | rgba[i * 4 + 2];
  }
  return true;
}

constexpr std::size_t FILE_HEADER_SIZE = 14;
constexpr std::uint32_t BI_RGB = 0;
constexpr std::uint32_t BI_BITFIELDS = 3;

// One channel of a bit-field pixel, scaled to 8 bits.
struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  int bits = 0;
};

// Finds the lowest set bit, then the length of the run starting there. For example, 0xF800 gives
// shift 11 and bits 5. A zero mask gives bits 0, which reads as 0.
Channel channelOf(std::uint32_t mask) {
  Channel c{mask, 0, 0};
  if (!mask) return c;
  while (!((mask >> c.shift) & 1)) ++c.shift;
  while (c.shift + c.bits < 32 && ((mask >> (c.shift + c.bits)) & 1)) ++c.bits;
  return c;
}

// A channel's mask is one run of bits (or none); a mask with bits outside its lowest run is no
// channel, and reading it as one would spill into the other channels.
bool isOneRun(const Channel& c) {
  // 32 bits needs its own case because 1u << 32 is undefined. Mask 0xF800 rebuilds as 0x1F << 11
  // and passes, while 0xF00F gives shift 0 and bits 4, so it rebuilds as 0xF and is refused.
  const std::uint32_t run = c.bits >= 32 ? 0xFFFFFFFF : (1u << c.bits) - 1;
  return c.mask == run << c.shift;
}

std::uint32_t channelValue(const Channel& c, std::uint32_t pixel) {
  if (!c.bits) return 0;
  std::uint32_t value = (pixel & c.mask) >> c.shift;
  // A channel wider than 8 bits keeps its top 8 bits. A narrower one is scaled so its maximum maps
  // to 255. For 5 bits, 31 gives 255 and 16 gives 16 * 255 / 31 = 131.
  if (c.bits >= 8) return value >> (c.bits - 8);
  return value * 255 / ((1u << c.bits) - 1);
}

bool decodeBmp(std::span<const std::uint8_t> bytes, DecodedImage& image, std::string& error) {
  // 14 + 40 bytes covers every fixed field read below, up to offset 53.
  if (bytes.size() < FILE_HEADER_SIZE + 40) return fail(error, "BMP header cut short");
  std::uint32_t pixelOffset = readU32(bytes, 10);
  std::uint32_t infoSize = readU32(bytes, 14);
  // The info header must fit inside the file; this also bounds where the palette starts.
  if (infoSize < 40 || infoSize > bytes.size() - FILE_HEADER_SIZE)
    return fail(error, "unsupported BMP header");
  // Width and height are signed 32-bit values. A negative height marks top-down rows, and a
  // negative width fails sizeAllowed.
  std::int64_t width = static_cast<std::int32_t>(readU32(bytes, 18));
  std::int64_t height = static_cast<std::int32_t>(readU32(bytes, 22));
  std::uint16_t planes = readU16(bytes, 26);
  std::uint16_t bitsPerPixel = readU16(bytes, 28);
  std::uint32_t compression = readU32(bytes, 30);
  std::uint32_t coloursUsed = readU32(bytes, 46);
  bool topDown = height < 0;
  if (topDown) height = -height;
  if (!sizeAllowed(width, height)) return fail(error, "BMP size out of range");
  if (planes != 1) return fail(error, "BMP planes not 1");
  // Bit fields are accepted only at 32 bits per pixel.
  bool bitFields = compression == BI_BITFIELDS && bitsPerPixel == 32;
  if (compression != BI_RGB && !bitFields) return fail(error, "compressed BMP not supported");
  // Without bit fields, a 32-bit pixel read little-endian is taken as 0x00RRGGBB.
  Channel red = channelOf(0xFF0000), green = channelOf(0xFF00), blue = channelOf(0xFF);
  if (bitFields) {
    // The three masks follow a 40-byte header, and sit at the same place inside larger ones.
    if (FILE_HEADER_SIZE + 52 > bytes.size()) return fail(error, "BMP bit fields cut short");
    red = channelOf(readU32(bytes, 54));
    green = channelOf(readU32(bytes, 58));
    blue = channelOf(readU32(bytes, 62));
    if (!isOneRun(red) || !isOneRun(green) || !isOneRun(blue))
      return fail(error, "BMP bit fields not contiguous");
  }
  if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 24 &&
      bitsPerPixel != 32) {
    return fail(error, "BMP bit depth not supported");
  }

  std::vector<std::uint32_t> palette;
  if (bitsPerPixel <= 8) {
    // A count of 0 means a full palette: 16 entries for 4 bits. Each entry is 4 bytes in blue,
    // green, red order.
    std::uint32_t entries = coloursUsed ? coloursUsed : (1u << bitsPerPixel);
    if (entries > (1u << bitsPerPixel)) return fail(error, "BMP palette too large");
    std::size_t paletteStart = FILE_HEADER_SIZE + infoSize;
    if (paletteStart + std::size_t{entries} * 4 > bytes.size())
      return fail(error, "BMP palette cut short");
    for (std::uint32_t i = 0; i < entries; ++i) {
      std::size_t at = paletteStart + i * 4;
      palette.push_back((bytes[at + 2] << 16) | (bytes[at + 1] << 8) | bytes[at]);
    }
  }

  // Rows are padded to 4 bytes. At width 3 and 24 bits, that is 72 bits, rounded to 3 words, so 12
  // bytes.
  std::size_t stride = ((static_cast<std::size_t>(width) * bitsPerPixel + 31) / 32) * 4;
  // pixelOffset is tested first so that the subtraction cannot wrap.
  if (pixelOffset > bytes.size() ||
      stride * static_cast<std::size_t>(height) > bytes.size() - pixelOffset) {
    return fail(error, "BMP pixels cut short");
  }
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  image.pixels.assign(static_cast<std::size_t>(width) * height, 0);
  for (int y = 0; y < image.height; ++y) {
    // A bottom-up file stores the image's bottom row first.
    int fileRow = topDown ? y : image.height - 1 - y;
    const std::uint8_t* row = bytes.data() + pixelOffset + stride * fileRow;
    std::uint32_t* out = image.pixels.data() + static_cast<std::size_t>(y) * image.width;
    for (int x = 0; x < image.width; ++x) {
      if (bitsPerPixel == 32) {
        // The offset is passed relative to the start of bytes because readU32 takes a span and an
        // index.
        std::uint32_t p = readU32(bytes, static_cast<std::size_t>(row - bytes.data()) + x * 4);
        out[x] =
            (channelValue(red, p) << 16) | (channelValue(green, p) << 8) | channelValue(blue, p);
        continue;
      }
      if (bitsPerPixel == 24) {
        const std::uint8_t* p = row + x * 3;
        out[x] = (p[2] << 16) | (p[1] << 8) | p[0];
        continue;
      }
      // Within a byte, the leftmost pixel takes the high bits. At 4 bits and x = 3, bitPosition is
      // 12, so byte 1 with shift 0, the low nibble.
      int bitPosition = x * bitsPerPixel;
      int shift = 8 - bitsPerPixel - bitPosition % 8;
      unsigned index = (row[bitPosition / 8] >> shift) & ((1u << bitsPerPixel) - 1);
      // A palette shorter than the full size can leave indexes with no entry.
      if (index >= palette.size()) return fail(error, "BMP colour index outside the palette");
      out[x] = palette[index];
    }
  }
  return true;
}

}  // namespace

ImageFormat imageFormatOf(std::span<const std::uint8_t> bytes) {
  if (bytes.size() >= 8 && std::memcmp(bytes.data(), PNG_SIGNATURE, 8) == 0)
    return ImageFormat::Png;
  // Only the two-byte "BM" signature is checked here; decodeBmp checks the rest.
  if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return ImageFormat::Bmp;
  return ImageFormat::Unknown;
}

// The image is cleared on entry and again on failure, so a caller never sees a partly filled
// image. error is written only on failure.
bool decodeImage(std::span<const std::uint8_t> bytes, DecodedImage& image, std::string& error) {
  image = DecodedImage{};
  bool decoded = false;
  switch (imageFormatOf(bytes)) {
    case ImageFormat::Png: decoded = decodePng(bytes, image, error); break;
    case ImageFormat::Bmp: decoded = decodeBmp(bytes, image, error); break;
    case ImageFormat::Unknown: error = "not a PNG or BMP image"; break;
  }
  if (!decoded) image = DecodedImage{};
  return decoded;
}
