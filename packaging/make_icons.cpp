// make-icons: the desktop icons of the program, drawn from its art.
//
//   make-icons ART.png CELL OUTPUT_DIR SIZE...
//
// Takes the first CELL x CELL square of ART.png (the open book of the pop-up caption's icon) and
// writes OUTPUT_DIR/SIZExSIZE/qvdict.png for each SIZE. Up to kLargestPixelIcon, the square
// enlarged by the largest whole factor that fits (nearest pixel, so the art's pixels stay sharp),
// centred on a transparent square; larger icons draw the same book as shapes at their own size,
// smooth (each pixel sampled 4 x 4 times), in the art's colours. The art is opaque: its ground,
// every pixel reached from the square's edge without crossing the book's outline (its darkest
// colour) or its pages (its lightest), becomes transparent.
#include <png.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/art_ground.h"

namespace {

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0xAABBGGRR as libpng's RGBA bytes lie in memory
};

constexpr std::uint32_t kColourMask = 0x00ffffffu;

bool readRgba(const std::string& path, RgbaImage& image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
  png.format = PNG_FORMAT_RGBA;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, 0);
  return png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr) != 0;
}

bool writeRgba(const std::string& path, const RgbaImage& image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGBA;
  return png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr) != 0;
}

// The top-left cell x cell square of `art`, its ground made transparent.
RgbaImage cutOut(const RgbaImage& art, int cell) {
  RgbaImage square{cell, cell, std::vector<std::uint32_t>(static_cast<std::size_t>(cell) * cell)};
  for (int y = 0; y < cell; ++y) {
    for (int x = 0; x < cell; ++x) square.pixels[y * cell + x] = art.pixels[y * art.width + x];
  }
  const std::vector<bool> ground = artGround(square.pixels, cell);
  for (std::size_t i = 0; i < ground.size(); ++i) {
    if (ground[i]) square.pixels[i] &= kColourMask;
  }
  return square;
}

RgbaImage enlarge(const RgbaImage& square, int size) {
  const int factor = std::max(1, size / square.width);
  const int offset = (size - square.width * factor) / 2;
  RgbaImage icon{size, size, std::vector<std::uint32_t>(static_cast<std::size_t>(size) * size, 0)};
  for (int y = 0; y < square.height * factor && offset + y < size; ++y) {
    for (int x = 0; x < square.width * factor && offset + x < size; ++x) {
      icon.pixels[(offset + y) * size + offset + x] =
          square.pixels[(y / factor) * square.width + x / factor];
    }
  }
  return icon;
}

constexpr int kLargestPixelIcon = 48;

struct Point {
  double x;
  double y;
};

// Whether p lies inside the polygon (even-odd rule).
bool inside(const std::vector<Point>& polygon, Point p) {
  bool in = false;
  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const Point a = polygon[i];
    const Point b = polygon[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

std::vector<Point> box(double left, double top, double right, double bottom) {
  return {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
}

// The art's open book as shapes, in units of its pixels (13 wide, 11 high), each with the art's
// colour at a pixel of that part: the outline, the pages, the spine and the lines of text.
struct BookPart {
  std::vector<Point> shape;
  int artX;
  int artY;
};

std::vector<BookPart> bookParts() {
  std::vector<BookPart> parts = {
      {{{0, 1.3},
        {1.3, 0},
        {6.5, 2.2},
        {11.7, 0},
        {13, 1.3},
        {13, 10},
        {9.5, 10},
        {9.5, 11},
        {3.5, 11},
        {3.5, 10},
        {0, 10}},
       0,
       4},
      {{{1, 1.7},
        {1.5, 1.1},
        {6.5, 3.3},
        {11.5, 1.1},
        {12, 1.7},
        {12, 9},
        {8.5, 9},
        {8.5, 10},
        {4.5, 10},
        {4.5, 9},
        {1, 9}},
       1,
       5},
      {box(6, 3.1, 7, 10), 6, 6},
  };
  for (double top : {4.0, 6.0, 8.0}) {
    parts.push_back({box(2.2, top - 0.1, 4.6, top + 0.7), 2, 6});
    parts.push_back({box(8.4, top - 0.1, 10.8, top + 0.7), 2, 6});
  }
  return parts;
}

// The book drawn at `size`: each pixel the mean of 16 samples of the topmost part under them
// (colours weighted by their cover, so the edges are smooth and the ground stays transparent).
RgbaImage drawBook(const RgbaImage& square, int size) {
  const std::vector<BookPart> parts = bookParts();
  const double unit = size * 0.8 / 13;
  const double left = (size - 13 * unit) / 2;
  const double top = (size - 11 * unit) / 2;
  constexpr int kSamples = 4;
  RgbaImage icon{size, size, std::vector<std::uint32_t>(static_cast<std::size_t>(size) * size, 0)};
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      double sum[3] = {0, 0, 0};
      int covered = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const Point p{(x + (sx + 0.5) / kSamples - left) / unit,
                        (y + (sy + 0.5) / kSamples - top) / unit};
          const BookPart* shown = nullptr;
          for (const BookPart& part : parts)
            if (inside(part.shape, p)) shown = &part;
          if (shown == nullptr) continue;
          const std::uint32_t colour =
              square.pixels[static_cast<std::size_t>(shown->artY) * square.width + shown->artX];
          for (int c = 0; c < 3; ++c) sum[c] += (colour >> (8 * c)) & 0xFF;
          ++covered;
        }
      }
      if (covered == 0) continue;
      std::uint32_t pixel = static_cast<std::uint32_t>(255 * covered / (kSamples * kSamples)) << 24;
      for (int c = 0; c < 3; ++c)
        pixel |= static_cast<std::uint32_t>(sum[c] / covered + 0.5) << (8 * c);
      icon.pixels[static_cast<std::size_t>(y) * size + x] = pixel;
    }
  }
  return icon;
}

bool parseSize(std::string_view text, int& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value > 0 && value <= 1024;
}

}  // namespace

int main(int argc, char** argv) {
  int cell = 0;
  if (argc < 5 || !parseSize(argv[2], cell)) {
    std::fprintf(stderr, "usage: make-icons ART.png CELL OUTPUT_DIR SIZE...\n");
    return 2;
  }
  RgbaImage art;
  if (!readRgba(argv[1], art) || art.width < cell || art.height < cell) {
    std::fprintf(stderr, "make-icons: cannot read a %d x %d square from %s\n", cell, cell, argv[1]);
    return 1;
  }
  const RgbaImage square = cutOut(art, cell);
  for (int i = 4; i < argc; ++i) {
    int size = 0;
    if (!parseSize(argv[i], size)) {
      std::fprintf(stderr, "make-icons: %s is not a size\n", argv[i]);
      return 2;
    }
    const std::filesystem::path folder =
        std::filesystem::path(argv[3]) / (std::to_string(size) + "x" + std::to_string(size));
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::string path = (folder / "qvdict.png").string();
    const RgbaImage icon =
        size <= kLargestPixelIcon ? enlarge(square, size) : drawBook(square, size);
    if (!writeRgba(path, icon)) {
      std::fprintf(stderr, "make-icons: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
