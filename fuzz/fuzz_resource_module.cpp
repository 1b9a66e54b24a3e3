// The resource module reader and the image decoders on arbitrary bytes. The bytes are read as a
// module, and every image of a module that is accepted is decoded; they are also decoded as one
// image, so PNG and BMP files are fuzzed straight. A decoded image has a size within the limits,
// one pixel for each place and only 0x00RRGGBB values. An accepted module written back is read
// again as the same images.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/system/image_decode.h"
#include "platform/system/module_format.h"

namespace {

void checkDecoding(std::span<const std::uint8_t> bytes) {
  DecodedImage image;
  std::string error;
  if (!decodeImage(bytes, image, error)) {
    fuzzCheck(image.width == 0 && image.height == 0 && image.pixels.empty(),
              "a refused image is left empty");
    fuzzCheck(!error.empty(), "a refused image says why");
    return;
  }
  fuzzCheck(image.width > 0 && image.width <= MAX_IMAGE_SIDE && image.height > 0 &&
                image.height <= MAX_IMAGE_SIDE &&
                static_cast<std::int64_t>(image.width) * image.height <= MAX_IMAGE_PIXELS,
            "a decoded image's size is within the limits");
  fuzzCheck(image.pixels.size() == static_cast<std::size_t>(image.width) * image.height,
            "a decoded image has one pixel for each place");
  for (std::uint32_t pixel : image.pixels) fuzzCheck(pixel <= 0xFFFFFF, "pixels are 0x00RRGGBB");
}

bool sameImages(const std::vector<ModuleImage>& a, const std::vector<ModuleImage>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].id != b[i].id || a[i].format != b[i].format || a[i].bytes != b[i].bytes) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  checkDecoding(bytes);

  std::vector<ModuleImage> images;
  std::string error;
  if (!parseResourceModule(bytes, images, error)) {
    fuzzCheck(images.empty() && !error.empty(), "a refused module gives no images and says why");
    return 0;
  }
  for (const ModuleImage& image : images) checkDecoding(image.bytes);
  std::vector<ModuleImage> again;
  fuzzCheck(
      parseResourceModule(buildResourceModule(images), again, error) && sameImages(images, again),
      "a module written back reads as the same images");
  return 0;
}
