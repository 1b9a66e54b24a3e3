// The built resource modules and sounds in the install folder: every bitmap the controls load
// is there at its size, the pieces that are stretched or repeated join without a seam, and the
// click sounds are short, quiet 16-bit mono WAV files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/utf8.h"
#include "module_bitmap.h"
#include "platform/winapi.h"

#ifndef QVDICT_INSTALL_DIR
#error "QVDICT_INSTALL_DIR must name the install folder"
#endif

namespace {

std::string installed(const std::string& name) {
  return std::string(QVDICT_INSTALL_DIR) + "/" + name;
}

HMODULE loadModule(const std::string& name) {
  std::u16string path = fromUtf8(installed(name));
  return LoadLibraryW(path.c_str());
}

struct Expected {
  const char* module;
  int id;
  int width;
  int height;
};
void PrintTo(const Expected& c, std::ostream* out) { *out << c.module << " bitmap " << c.id; }

class ResourceModules : public ::testing::TestWithParam<Expected> {};

TEST_P(ResourceModules, BitmapHasItsSize) {
  const Expected& e = GetParam();
  HMODULE module = loadModule(e.module);
  ASSERT_NE(module, nullptr) << e.module;
  ModuleBitmap image(module, e.id);
  ASSERT_NE(image.bitmap, nullptr) << e.module << " " << e.id;
  EXPECT_EQ(image.width, e.width);
  EXPECT_EQ(image.height, e.height);
  FreeLibrary(module);
}

INSTANTIATE_TEST_SUITE_P(
    Installed, ResourceModules,
    ::testing::Values(Expected{"ag.dll", 4, 120, 22}, Expected{"ag.dll", 800, 72, 15},
                      Expected{"ag.dll", 801, 72, 15}, Expected{"ag.dll", 810, 7, 20},
                      Expected{"ag.dll", 820, 57, 14}, Expected{"ag.dll", 850, 24, 12},
                      Expected{"ag.dll", 7000, 13, 59}, Expected{"ag.dll", 7200, 48, 15},
                      Expected{"picmain.dll", 13465, 32, 32},
                      Expected{"picmain.dll", 13466, 32, 32}),
    [](const ::testing::TestParamInfo<Expected>& info) {
      return std::string(info.param.module).substr(0, std::string(info.param.module).find('.')) +
             "_" + std::to_string(info.param.id);
    });

class ArtJoins : public ::testing::Test {
 protected:
  void SetUp() override {
    module = loadModule("ag.dll");
    ASSERT_NE(module, nullptr);
  }
  void TearDown() override {
    if (module != nullptr) FreeLibrary(module);
  }
  HMODULE module = nullptr;
};

// The middle slice of each face is stretched between the ends: all its columns, and the
// columns on either side of it, must be alike.
TEST_F(ArtJoins, PushButtonMiddleSlicesAreUniform) {
  ModuleBitmap faces(module, 4);
  ASSERT_NE(faces.bitmap, nullptr);
  for (int face = 0; face < 4; ++face) {
    int x = face * 30;
    for (int column = x + 9; column <= x + 20; ++column) {
      EXPECT_TRUE(faces.sameColumn(x + 10, column, 0, 22))
          << "face " << face << " column " << column;
    }
  }
}

// The caption's left end shows columns 2-4, the stretched middle column 5, and the right end
// columns 3-6: columns 3, 4 and 5 meet each other in every combination.
TEST_F(ArtJoins, CaptionStripMiddleColumnsAreAlike) {
  ModuleBitmap strip(module, 810);
  ASSERT_NE(strip.bitmap, nullptr);
  EXPECT_TRUE(strip.sameColumn(3, 5, 0, 20));
  EXPECT_TRUE(strip.sameColumn(4, 5, 0, 20));
}

// The edges of the titled frame serve both sides (one piece for top and bottom, one for left
// and right), so they are symmetric, and each corner runs into them.
TEST_F(ArtJoins, FramePiecesJoin) {
  ModuleBitmap pieces(module, 7000);
  ASSERT_NE(pieces.bitmap, nullptr);
  EXPECT_EQ(pieces.at(0, 56), pieces.at(0, 58));
  EXPECT_EQ(pieces.at(3, 56), pieces.at(5, 56));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(pieces.at(3 + i, 56), pieces.at(3 + i, 57));
    EXPECT_EQ(pieces.at(3 + i, 56), pieces.at(0, 56 + i));  // the same profile both ways
    // top-left corner: its top rows run into the horizontal edge, its left columns into the
    // vertical one
    EXPECT_EQ(pieces.at(12, i), pieces.at(0, 56 + i));
    EXPECT_EQ(pieces.at(i, 12), pieces.at(3 + i, 56));
    // top-right corner at y 14, bottom-left at y 28, bottom-right at y 42
    EXPECT_EQ(pieces.at(0, 14 + i), pieces.at(0, 56 + i));
    EXPECT_EQ(pieces.at(12 - i, 14 + 12), pieces.at(3 + i, 56));
    EXPECT_EQ(pieces.at(12, 28 + 12 - i), pieces.at(0, 56 + i));
    EXPECT_EQ(pieces.at(i, 28), pieces.at(3 + i, 56));
    EXPECT_EQ(pieces.at(0, 42 + 12 - i), pieces.at(0, 56 + i));
    EXPECT_EQ(pieces.at(12 - i, 42), pieces.at(3 + i, 56));
  }
}

std::vector<unsigned char> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>());
}

std::uint32_t le32(const std::vector<unsigned char>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
         (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t le16(const std::vector<unsigned char>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

class Sounds : public ::testing::TestWithParam<int> {};

TEST_P(Sounds, ShortQuietMonoPcm) {
  std::vector<unsigned char> wav =
      readFile(installed("res/" + std::to_string(GetParam()) + ".wav"));
  ASSERT_GE(wav.size(), 44u);
  ASSERT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
  ASSERT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(le16(wav, 20), 1);  // PCM
  EXPECT_EQ(le16(wav, 22), 1);  // mono
  EXPECT_EQ(le32(wav, 24), 22050u);
  EXPECT_EQ(le16(wav, 34), 16);
  ASSERT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data");
  std::uint32_t bytes = le32(wav, 40);
  ASSERT_LE(44u + bytes, wav.size());
  double ms = 1000.0 * (bytes / 2) / 22050.0;
  EXPECT_GE(ms, 20.0);
  EXPECT_LE(ms, 80.0);
  int peak = 0;
  for (std::uint32_t i = 0; i + 1 < bytes; i += 2) {
    int v = static_cast<std::int16_t>(le16(wav, 44 + i));
    peak = std::max(peak, std::abs(v));
  }
  double dbfs = 20.0 * std::log10(peak / 32768.0);
  EXPECT_LE(dbfs, -15.0);
  EXPECT_GE(dbfs, -24.0);
  // no click at either end
  EXPECT_LE(std::abs(static_cast<std::int16_t>(le16(wav, 44))), 64);
  EXPECT_LE(std::abs(static_cast<std::int16_t>(le16(wav, 44 + bytes - 2))), 64);
}

INSTANTIATE_TEST_SUITE_P(Installed, Sounds, ::testing::Values(0, 2, 6),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "res_" + std::to_string(info.param);
                         });

}  // namespace
