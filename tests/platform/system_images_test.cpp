// Image decoding for resource modules: every supported PNG and BMP layout gives the same
// pixels; damaged images are refused without reading outside their bytes.
#include <gtest/gtest.h>
#include <png.h>

#include <functional>

#include "platform/system/image_decode.h"
#include "tests/platform/system_fixture.h"

namespace {

// A 3×2 image with six pixels, used by every case in this file.
const int W = 3, H = 2;
// Six distinct colours, so an 8-bit palette gets six entries and indices 0 to 5.
const std::vector<std::uint32_t> COLOURS = {0xFF0000, 0x00FF00, 0x0000FF,
                                            0xFFFFFF, 0x000000, 0x808080};
// Each grey has equal channels, because a grey PNG keeps only the red byte. The decoded pixels can
// then match the input exactly.
const std::vector<std::uint32_t> GREYS = {0x000000, 0x404040, 0x808080,
                                          0xC0C0C0, 0xFFFFFF, 0x111111};

// A PNG written by libpng in the given layout from 0x00RRGGBB pixels.
std::vector<std::uint8_t> makePng(std::uint32_t format, const std::vector<std::uint32_t>& pixels) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = W;
  image.height = H;
  image.format = format;
  std::vector<std::uint8_t> data, colormap;
  // In colormap layout every pixel gets its own entry, even a repeated colour. Its index is the
  // entry count before it is added: 0, 1, 2 and so on.
  for (std::uint32_t p : pixels) {
    std::uint8_t r = p >> 16, g = (p >> 8) & 0xFF, b = p & 0xFF;
    if (format & PNG_FORMAT_FLAG_COLORMAP) {
      data.push_back(static_cast<std::uint8_t>(colormap.size() / 3));
      colormap.insert(colormap.end(), {r, g, b});
    } else if (format & PNG_FORMAT_FLAG_COLOR) {
      data.insert(data.end(), {r, g, b});
      // A fixed alpha of 0x40; the RGBA case still expects the plain colours back.
      if (format & PNG_FORMAT_FLAG_ALPHA) data.push_back(0x40);
    } else {
      data.push_back(r);
    }
  }
  if (format & PNG_FORMAT_FLAG_COLORMAP)
    image.colormap_entries = static_cast<png_uint_32>(pixels.size());
  png_alloc_size_t size = 0;
  const void* map = colormap.empty() ? nullptr : colormap.data();
  // The first call, with no buffer, only stores the needed size in `size`. The second call writes
  // into a buffer of that size.
  png_image_write_to_memory(&image, nullptr, &size, 0, data.data(), 0, map);
  std::vector<std::uint8_t> out(size);
  EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, data.data(), 0, map))
      << image.message;
  // Trims to the size the second call actually wrote.
  out.resize(size);
  return out;
}

// A 32-bit BMP with BI_BITFIELDS: the three masks after the 40-byte header, then each pixel of
// the image (bottom row first) spread over the masks from its 8-bit channels.
struct BitFields {
  std::uint32_t red, green, blue;
};

// Finds the mask's lowest set bit (shift) and the length of the run above it (bits). It then
// widens or narrows the 8-bit value to that length and places it at shift. For mask 0x3FF00000,
// shift is 20 and bits is 10, so 0xFF becomes 0x3FC << 20. The mask must have at least one set
// bit.
std::uint32_t spread(std::uint32_t value, std::uint32_t mask) {
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  int bits = 0;
  while (shift + bits < 32 && ((mask >> (shift + bits)) & 1)) ++bits;
  return (bits >= 8 ? value << (bits - 8) : value >> (8 - bits)) << shift & mask;
}

std::vector<std::uint8_t> makeBitFieldsBmp(const std::vector<std::uint32_t>& pixels,
                                           BitFields fields) {
  // Starts from a plain 32-bit bottom-up BMP and turns it into the BI_BITFIELDS form.
  std::vector<std::uint8_t> out = makeBmp(W, H, pixels, 32, false);
  auto putAt = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  const std::size_t pixelsAt = 14 + 40;
  // Offset 10 holds the pixel offset. It moves 12 bytes later to make room for the three masks
  // inserted at 54.
  putAt(10, pixelsAt + 12);
  putAt(30, 3);  // BI_BITFIELDS
  std::vector<std::uint8_t> masks(12);
  out.insert(out.begin() + pixelsAt, masks.begin(), masks.end());
  putAt(54, fields.red);
  putAt(58, fields.green);
  putAt(62, fields.blue);
  // File row 0 is the image's bottom row. Rows of three 4-byte pixels are 12 bytes, so no padding
  // is needed.
  for (int row = 0; row < H; ++row) {
    for (int x = 0; x < W; ++x) {
      const std::uint32_t p = pixels[static_cast<std::size_t>(H - 1 - row) * W + x];
      putAt(pixelsAt + 12 + (row * W + x) * 4, spread(p >> 16, fields.red) |
                                                   spread((p >> 8) & 0xFF, fields.green) |
                                                   spread(p & 0xFF, fields.blue));
    }
  }
  return out;
}

// `make` is called on each run, so every test decodes freshly built bytes. `expected` lists the
// pixels top row first.
struct DecodeCase {
  const char* name;
  std::function<std::vector<std::uint8_t>()> make;
  std::vector<std::uint32_t> expected;
};
void PrintTo(const DecodeCase& c, std::ostream* out) { *out << c.name; }

class DecodeLayouts : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeLayouts, GiveThePixelsTopRowFirst) {
  DecodedImage image;
  std::string error;
  ASSERT_TRUE(decodeImage(GetParam().make(), image, error)) << error;
  EXPECT_EQ(image.width, W);
  EXPECT_EQ(image.height, H);
  EXPECT_EQ(image.pixels, GetParam().expected);
}

// Every layout must decode to the same COLOURS, except the grey PNG, which gives GREYS.
INSTANTIATE_TEST_SUITE_P(
    Table, DecodeLayouts,
    ::testing::Values(
        DecodeCase{"Bmp24BottomUp", [] { return makeBmp(W, H, COLOURS, 24, false); }, COLOURS},
        DecodeCase{"Bmp24TopDown", [] { return makeBmp(W, H, COLOURS, 24, true); }, COLOURS},
        DecodeCase{"Bmp32", [] { return makeBmp(W, H, COLOURS, 32, false); }, COLOURS},
        DecodeCase{"Bmp32BitFieldsBgr",
                   [] {
                     return makeBitFieldsBmp(COLOURS, {0x000000FF, 0x0000FF00, 0x00FF0000});
                   },
                   COLOURS},
        DecodeCase{"Bmp32BitFieldsTenBits",
                   [] {
                     return makeBitFieldsBmp(COLOURS, {0x3FF00000, 0x000FFC00, 0x000003FF});
                   },
                   COLOURS},
        DecodeCase{"Bmp8Palette", [] { return makeBmp(W, H, COLOURS, 8, false); }, COLOURS},
        DecodeCase{"Bmp8PaletteTopDown", [] { return makeBmp(W, H, COLOURS, 8, true); }, COLOURS},
        DecodeCase{"PngRgb", [] { return makePng(PNG_FORMAT_RGB, COLOURS); }, COLOURS},
        DecodeCase{"PngRgbaDropsAlpha", [] { return makePng(PNG_FORMAT_RGBA, COLOURS); }, COLOURS},
        DecodeCase{"PngPalette", [] { return makePng(PNG_FORMAT_RGB_COLORMAP, COLOURS); }, COLOURS},
        DecodeCase{"PngGrey", [] { return makePng(PNG_FORMAT_GRAY, GREYS); }, GREYS}),
    [](const ::testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

// Changes to a good image that must make it undecodable.
struct DamageCase {
  const char* name;
  std::function<void(std::vector<std::uint8_t>&)> damage;
};
void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

// Writes `v` little-endian over the four bytes at `at`, matching the BMP header fields it patches.
void putU32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

class DamagedBmp : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedBmp, IsRefusedWithAReason) {
  // An 8-bit bottom-up BMP with a six-entry palette. Each row is 3 index bytes plus 1 padding
  // byte, since the stride is (24 + 31) / 32 × 4 = 4.
  std::vector<std::uint8_t> bytes = makeBmp(W, H, COLOURS, 8, false);
  GetParam().damage(bytes);
  DecodedImage image;
  std::string error;
  EXPECT_FALSE(decodeImage(bytes, image, error));
  EXPECT_FALSE(error.empty());
  // A refused image must leave no pixels behind.
  EXPECT_TRUE(image.pixels.empty());
}

// The offsets patched are: 10 pixel offset, 14 header size, 18 width, 22 height, 28 bits per
// pixel, 30 compression, 46 palette count. PixelsCutShort removes only the top row's padding byte.
// IndexOutsidePalette leaves two entries while indices go up to 5.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedBmp,
    ::testing::Values(DamageCase{"PixelsCutShort", [](auto& b) { b.resize(b.size() - 1); }},
                      DamageCase{"HeaderCutShort", [](auto& b) { b.resize(30); }},
                      DamageCase{"PixelOffsetPastEnd", [](auto& b) { putU32(b, 10, 0xFFFFFFF0); }},
                      DamageCase{"HugeWidth", [](auto& b) { putU32(b, 18, 0x7FFFFFFF); }},
                      DamageCase{"ZeroHeight", [](auto& b) { putU32(b, 22, 0); }},
                      DamageCase{"HeaderSizePastEnd", [](auto& b) { putU32(b, 14, 0xFFFFFF00); }},
                      DamageCase{"PaletteLargerThanDepth", [](auto& b) { putU32(b, 46, 257); }},
                      DamageCase{"IndexOutsidePalette", [](auto& b) { putU32(b, 46, 2); }},
                      DamageCase{"RunLengthCompressed", [](auto& b) { putU32(b, 30, 1); }},
                      DamageCase{"SixteenBits", [](auto& b) { b[28] = 16; }}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

// A mask that is not one run of bits is no colour channel; read as one, its stray bits spilt
// into the neighbouring channels and gave pixel values above 0xFFFFFF.
TEST(BmpBitFields, ThatAreNotOneRunOfBitsAreRefused) {
  // In each row one mask has a gap or a stray bit: red 0x0024F800, green 0xF0F0, or blue with bit
  // 31 set.
  const BitFields cases[] = {
      {0x0024F800, 0x000007E0, 0x0000001F},
      {0x00FF0000, 0x0000F0F0, 0x000000FF},
      {0x00FF0000, 0x0000FF00, 0x800000FF},
  };
  for (const BitFields& fields : cases) {
    // Built with the standard masks and then only the masks are overwritten, so the pixel bytes
    // are the same in every case.
    std::vector<std::uint8_t> bytes =
        makeBitFieldsBmp(COLOURS, {0x00FF0000, 0x0000FF00, 0x000000FF});
    putU32(bytes, 54, fields.red);
    putU32(bytes, 58, fields.green);
    putU32(bytes, 62, fields.blue);
    DecodedImage image;
    std::string error;
    EXPECT_FALSE(decodeImage(bytes, image, error))
        << std::hex << fields.red << " " << fields.green << " " << fields.blue;
    EXPECT_TRUE(image.pixels.empty());
  }
}

TEST(DamagedPng, EveryTruncationOfTheDataAndACorruptedChunkAreRefused) {
  std::vector<std::uint8_t> good = makePng(PNG_FORMAT_RGB, COLOURS);
  DecodedImage image;
  std::string error;
  // Only the final 12-byte IEND chunk may go missing: the pixels are all there without it.
  for (std::size_t length = 0; length < good.size() - 12; ++length) {
    std::vector<std::uint8_t> cut(good.begin(), good.begin() + length);
    EXPECT_FALSE(decodeImage(cut, image, error)) << length;
  }
  std::vector<std::uint8_t> corrupted = good;
  // 8 signature bytes, 4 length bytes and 4 type bytes put IHDR's data at 16, so byte 20 is the
  // first byte of the height.
  corrupted[20] ^= 0xFF;  // inside IHDR: the checksum no longer matches
  EXPECT_FALSE(decodeImage(corrupted, image, error));
  // Four bytes that are neither signature must give this exact message.
  EXPECT_FALSE(decodeImage(std::vector<std::uint8_t>{'G', 'I', 'F', '8'}, image, error));
  EXPECT_EQ(error, "not a PNG or BMP image");
}

}  // namespace
