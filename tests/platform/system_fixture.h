// Small helpers of the system-service tests: a temporary folder, whole-file reads and writes,
// running a program without a shell, and BMP files made in memory.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/utf8.h"

// A fresh folder under the system's temporary folder, removed with everything in it.
struct TempFolder {
  std::filesystem::path path;
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qv_system_XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string file(const std::string& name) const { return (path / name).string(); }
  // The same path as the program writes it: UTF-16 with backslashes.
  std::u16string windowsPath(const std::string& name) const {
    std::u16string p = fromUtf8(file(name));
    for (char16_t& c : p) {
      if (c == u'/') c = u'\\';
    }
    return p;
  }
};

inline void writeFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::uint8_t> readFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>());
}

// Runs `arguments` (program first) directly, standard error into `errorFile`; the exit code,
// or -1 when it did not exit normally.
inline int runProgram(const std::vector<std::string>& arguments, const std::string& errorFile) {
  pid_t child = fork();
  if (child == 0) {
    int fd = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) dup2(fd, 2);
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A BMP file of 0x00RRGGBB pixels (top row first): 24 or 32 bits per pixel, or 8 with a
// palette made of the distinct colours; bottom-up unless `topDown`.
inline std::vector<std::uint8_t> makeBmp(int width, int height,
                                         const std::vector<std::uint32_t>& pixels, int bitsPerPixel,
                                         bool topDown) {
  std::vector<std::uint32_t> palette;
  if (bitsPerPixel == 8) {
    for (std::uint32_t p : pixels) {
      if (std::find(palette.begin(), palette.end(), p) == palette.end()) palette.push_back(p);
    }
  }
  int stride = (width * bitsPerPixel + 31) / 32 * 4;
  std::vector<std::uint8_t> out;
  auto u16 = [&](unsigned v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
  };
  auto u32 = [&](std::uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  };
  std::uint32_t pixelOffset = 14 + 40 + static_cast<std::uint32_t>(palette.size()) * 4;
  out.push_back('B');
  out.push_back('M');
  u32(pixelOffset + stride * height);
  u32(0);
  u32(pixelOffset);
  u32(40);
  u32(width);
  u32(topDown ? -height : height);
  u16(1);
  u16(bitsPerPixel);
  u32(0);
  u32(stride * height);
  u32(2835);
  u32(2835);
  u32(static_cast<std::uint32_t>(palette.size()));
  u32(0);
  for (std::uint32_t c : palette) u32(c);
  for (int row = 0; row < height; ++row) {
    int y = topDown ? row : height - 1 - row;
    std::size_t rowStart = out.size();
    for (int x = 0; x < width; ++x) {
      std::uint32_t p = pixels[static_cast<std::size_t>(y) * width + x];
      if (bitsPerPixel == 8) {
        out.push_back(static_cast<std::uint8_t>(std::find(palette.begin(), palette.end(), p) -
                                                palette.begin()));
      } else {
        out.push_back(p & 0xFF);
        out.push_back((p >> 8) & 0xFF);
        out.push_back((p >> 16) & 0xFF);
        if (bitsPerPixel == 32) out.push_back(0);
      }
    }
    out.resize(rowStart + stride, 0);
  }
  return out;
}
