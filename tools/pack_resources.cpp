// pack-resources OUTPUT ID=FILE [ID=FILE ...]
//
// Builds a resource module (the container LoadLibraryW opens) from PNG and BMP files, each
// stored as it is under its number. Every image must decode; numbers are 1-65535, each once.
// Exit code 0 on success, 1 when an input is bad or the output cannot be written, 2 on misuse.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "platform/system/file_bytes.h"
#include "platform/system/image_decode.h"
#include "platform/system/module_format.h"

namespace {

int usage() {
  std::cerr << "usage: pack-resources OUTPUT ID=FILE [ID=FILE ...]\n"
               "  ID: the bitmap's number (1-65535); FILE: a PNG or BMP image\n";
  return 2;
}

int failure(const std::string& what, const std::string& reason) {
  std::cerr << "pack-resources: " << what << ": " << reason << "\n";
  return 1;
}

bool parseId(const std::string& text, std::uint16_t& id) {
  if (text.empty() || text.size() > 5 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return false;
  }
  unsigned long value = std::stoul(text);
  if (value == 0 || value > 0xFFFF) return false;
  id = static_cast<std::uint16_t>(value);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  std::string output = argv[1];
  std::vector<ModuleImage> images;
  std::set<std::uint16_t> ids;
  std::size_t total = MODULE_HEADER_SIZE;
  for (int i = 2; i < argc; ++i) {
    std::string argument = argv[i];
    std::string::size_type equals = argument.find('=');
    if (equals == std::string::npos) return failure(argument, "expected ID=FILE");
    ModuleImage image;
    std::string file = argument.substr(equals + 1);
    if (!parseId(argument.substr(0, equals), image.id)) {
      return failure(argument, "the number must be 1 to 65535");
    }
    if (!ids.insert(image.id).second)
      return failure(argument, "number " + std::to_string(image.id) + " given twice");
    switch (readWholeFile(file, MODULE_MAX_SIZE, image.bytes)) {
      case ReadResult::Read: break;
      case ReadResult::Missing: return failure(file, "no such file");
      case ReadResult::TooLarge: return failure(file, "file too large");
      case ReadResult::Unreadable: return failure(file, "cannot be read");
    }
    DecodedImage decoded;
    std::string reason;
    if (!decodeImage(image.bytes, decoded, reason)) return failure(file, reason);
    image.format = imageFormatOf(image.bytes);
    total += MODULE_ENTRY_SIZE + image.bytes.size();
    if (total > MODULE_MAX_SIZE) return failure(output, "images too large for one module");
    images.push_back(std::move(image));
  }
  std::sort(images.begin(), images.end(),
            [](const ModuleImage& a, const ModuleImage& b) { return a.id < b.id; });
  std::vector<std::uint8_t> module = buildResourceModule(images);

  // Written beside the output and renamed, so a failed run never leaves half a module.
  std::string partial = output + ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(module.data()),
              static_cast<std::streamsize>(module.size()));
    if (!out.flush()) {
      std::remove(partial.c_str());
      return failure(output, "cannot be written");
    }
  }
  std::error_code error;
  std::filesystem::rename(partial, output, error);
  if (error) {
    std::remove(partial.c_str());
    return failure(output, error.message());
  }
  return 0;
}
