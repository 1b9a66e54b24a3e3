// The PNG writer: what it writes reads back as the same pixels.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/device/png_writer.h"

TEST(PngWriter, WritesRgbPixelsThatReadBackUnchanged) {
  Surface surface(3, 2);
  const std::uint32_t pixels[] = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF, 0x000000};
  std::copy(std::begin(pixels), std::end(pixels), surface.pixels.begin());
  std::string path = (std::filesystem::temp_directory_path() / "qv_png_writer_test.png").string();
  ASSERT_TRUE(writePng(path, surface));

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
  EXPECT_EQ(image.width, 3u);
  EXPECT_EQ(image.height, 2u);
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
  for (int i = 0; i < 6; ++i) {
    std::uint32_t read = (rgb[i * 3] << 16) | (rgb[i * 3 + 1] << 8) | rgb[i * 3 + 2];
    EXPECT_EQ(read, pixels[i]) << i;
  }
  std::remove(path.c_str());
  EXPECT_FALSE(writePng("/nonexistent-folder/x.png", surface));
}
