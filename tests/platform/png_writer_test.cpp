// The PNG writer: what it writes reads back as the same pixels.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/device/png_writer.h"
#include "png_file.h"

// Writes a 3-by-2 surface of pure channels, a mixed colour, white and black, reads it back row by
// row, and expects a write into a missing folder to fail.
TEST(PngWriter, WritesRgbPixelsThatReadBackUnchanged) {
  Surface surface(3, 2);
  const std::uint32_t pixels[] = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF, 0x000000};
  std::copy(std::begin(pixels), std::end(pixels), surface.pixels.begin());
  std::string path = (std::filesystem::temp_directory_path() / "qv_png_writer_test.png").string();
  ASSERT_TRUE(writePng(path, surface));

  PngPixels image;
  ASSERT_TRUE(readPng(path, image));
  EXPECT_EQ(image.width, 3);
  EXPECT_EQ(image.height, 2);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(image.pixels[i], pixels[i]) << i;
  // Removes the temporary file before the failing write is tried.
  std::remove(path.c_str());
  EXPECT_FALSE(writePng("/nonexistent-folder/x.png", surface));
}
