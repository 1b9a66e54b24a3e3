// The drawing scale: images drawn for it, and every bitmap drawn again when it changes.
#include "platform/gdi/scaling.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/surface_dc.h"

namespace {

double currentScale = 1.0;

// Where device pixel `d` samples the image along one axis: the image pixel `first` and the
// weight (0 to 256) of the next one.
struct Sample {
  int first = 0;
  int weight = 0;
};

std::vector<Sample> samplesAlong(int deviceLength, int imageLength, double scale) {
  std::vector<Sample> samples(static_cast<std::size_t>(deviceLength));
  for (int d = 0; d < deviceLength; ++d) {
    double u = (d + 0.5) / scale - 0.5;  // in image pixels, 0 at the first pixel's centre
    double base = std::floor(u);
    // Sharpened: the weight moves from 0 to 1 across one device pixel around the image pixels'
    // common edge, instead of across a whole image pixel.
    double t = std::clamp((u - base - 0.5) * scale + 0.5, 0.0, 1.0);
    int first = static_cast<int>(base);
    int weight = static_cast<int>(std::lround(t * 256));
    if (first < 0) {
      first = 0;
      weight = 0;
    }
    if (first >= imageLength - 1) {
      first = imageLength - 1;
      weight = 0;
    }
    samples[static_cast<std::size_t>(d)] = Sample{first, weight};
  }
  return samples;
}

std::uint32_t mixPixels(std::uint32_t a, std::uint32_t b, int weight) {
  if (weight == 0 || a == b) return a;
  if (weight == 256) return b;
  std::uint32_t out = 0;
  for (int shift : {0, 8, 16}) {
    int ca = static_cast<int>((a >> shift) & 0xFF);
    int cb = static_cast<int>((b >> shift) & 0xFF);
    out |= static_cast<std::uint32_t>((ca * (256 - weight) + cb * weight + 128) >> 8) << shift;
  }
  return out;
}

void redrawBitmap(GdiObject& object) {
  auto* bitmap = std::get_if<BitmapData>(&object.data);
  if (!bitmap || bitmap->surface.scale == currentScale) return;
  const Surface old = std::move(bitmap->surface);
  bitmap->surface = Surface(old.width, old.height, 0, currentScale);
  Surface& surface = bitmap->surface;
  if (!bitmap->source.empty()) {
    drawImageForScale(bitmap->source.data(), surface);
    return;
  }
  // A bitmap the program drew into: its device pixels resampled (it is drawn again anyway).
  for (int y = 0; y < surface.deviceHeight; ++y) {
    int fromY =
        std::min(old.deviceHeight - 1, static_cast<int>((y + 0.5) * old.scale / currentScale));
    for (int x = 0; x < surface.deviceWidth; ++x) {
      int fromX =
          std::min(old.deviceWidth - 1, static_cast<int>((x + 0.5) * old.scale / currentScale));
      surface.at(x, y) = old.at(fromX, fromY);
    }
  }
}

}  // namespace

void drawImageForScale(const std::uint32_t* pixels, Surface& out) {
  if (out.scale == 1.0) {
    std::copy_n(pixels, out.pixels.size(), out.pixels.begin());
    return;
  }
  std::vector<Sample> columns = samplesAlong(out.deviceWidth, out.width, out.scale);
  std::vector<Sample> rows = samplesAlong(out.deviceHeight, out.height, out.scale);
  auto imageAt = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * out.width + x]; };
  for (int y = 0; y < out.deviceHeight; ++y) {
    const Sample& row = rows[static_cast<std::size_t>(y)];
    int nextRow = std::min(row.first + 1, out.height - 1);
    for (int x = 0; x < out.deviceWidth; ++x) {
      const Sample& column = columns[static_cast<std::size_t>(x)];
      int nextColumn = std::min(column.first + 1, out.width - 1);
      std::uint32_t top = mixPixels(imageAt(column.first, row.first),
                                    imageAt(nextColumn, row.first), column.weight);
      std::uint32_t bottom =
          mixPixels(imageAt(column.first, nextRow), imageAt(nextColumn, nextRow), column.weight);
      out.at(x, y) = mixPixels(top, bottom, row.weight);
    }
  }
}

double drawingScale() { return currentScale; }

void setDrawingScale(double scale) {
  scale = std::max(scale, 1.0);
  if (scale == currentScale) return;
  currentScale = scale;
  forEachGdiObject(redrawBitmap);
  updateEveryClip();
}
