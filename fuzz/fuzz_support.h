// Shared by the fuzz targets: checks that end the run as a crash, and fuzz bytes read as text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "dictionary/entry_store.h"

// A broken promise of the code under test: says which and aborts, which libFuzzer reports as a
// crash and saves the input for.
inline void fuzzCheck(bool holds, const char* promise) {
  if (holds) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", promise);
  std::abort();
}

// The bytes as UTF-16LE units, as a file holds them; a trailing odd byte is no unit.
inline std::u16string unitsOfBytes(const std::uint8_t* data, std::size_t size) {
  std::u16string units(size / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i)
    units[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
  return units;
}

// `count` empty lines (CR LF pairs, up to one more than the entry count) for filling a
// dictionary file up, made once: built pair by pair on every run, they would cost more than the
// code under test.
inline std::u16string_view emptyLines(std::size_t count) {
  static const std::u16string pairs = [] {
    std::u16string text;
    for (int k = 0; k <= qvdict::dictionary::kEntryCount; ++k) text += u"\r\n";
    return text;
  }();
  return std::u16string_view(pairs).substr(0, 2 * count);
}
