// The desktop icons: the small ones are the art's pixels enlarged (sharp at a whole factor), the
// large ones are the same book drawn at their own size, with smooth edges.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "png_file.h"

namespace {

std::set<std::uint32_t> coloursOf(int size) {
  PngPixels icon;
  const std::string path = std::string(QVDICT_ICON_DIR) + "/" + std::to_string(size) + "x" +
                           std::to_string(size) + "/qvdict.png";
  EXPECT_TRUE(readPng(path, icon)) << path;
  EXPECT_EQ(icon.width, size);
  EXPECT_EQ(icon.height, size);
  return std::set<std::uint32_t>(icon.pixels.begin(), icon.pixels.end());
}

TEST(DesktopIcons, SmallOnesKeepTheArtsPixelsLargeOnesAreDrawnAtTheirSize) {
  // The art has four colours and a transparent ground; enlarged, nothing new appears.
  for (int size : {16, 24, 32, 48}) EXPECT_LE(coloursOf(size).size(), 5u) << size;
  // Drawn at size, the slanted top of the pages and their corners take shades between the
  // colours; an enlarged 12-pixel square would still have its five.
  for (int size : {128, 256}) EXPECT_GT(coloursOf(size).size(), 20u) << size;
}

}  // namespace
