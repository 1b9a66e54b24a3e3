// Conversions between the program's paths and the host's.
#include "platform/system/paths.h"

#include <cstdint>

#include "common/utf8.h"

namespace {

constexpr char16_t kByteMark = 0xDC00;  // kByteMark + b stands for the host byte b

// The bytes written as marked units: "\\", and bytes that are not part of a UTF-8 character
// (always 0x80 or more).
bool isMarkedByte(char16_t byte) { return byte == '\\' || (byte >= 0x80 && byte <= 0xFF); }

// The character of a well-formed UTF-8 sequence at `at` (shortest form, no surrogate, at most
// U+10FFFF) and its length; length 0 when the bytes there are no such sequence.
char32_t decodeUtf8(const std::string& text, std::size_t at, std::size_t& length) {
  length = 0;
  const auto byteAt = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byteAt(at);
  std::size_t count;
  char32_t code;
  char32_t smallest;
  if (lead < 0x80) {
    length = 1;
    return lead;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    count = 2, code = lead & 0x1F, smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    count = 3, code = lead & 0x0F, smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    count = 4, code = lead & 0x07, smallest = 0x10000;
  } else {
    return 0;
  }
  if (at + count > text.size()) return 0;
  for (std::size_t i = 1; i < count; ++i) {
    const std::uint8_t next = byteAt(at + i);
    if ((next & 0xC0) != 0x80) return 0;
    code = (code << 6) | (next & 0x3F);
  }
  if (code < smallest || code > 0x10FFFF || isLowSurrogate(code) || isHighSurrogate(code)) return 0;
  length = count;
  return code;
}

}  // namespace

std::string hostPath(LPCWSTR units) {
  if (!units) return {};
  const std::u16string_view path(units);
  std::string out;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const char16_t unit = path[i];
    if (unit == u'\\' || unit == u'/') {
      out += '/';
    } else if (isHighSurrogate(unit) && i + 1 < path.size() && isLowSurrogate(path[i + 1])) {
      appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (path[i + 1] - 0xDC00));
      ++i;
    } else if (unit >= kByteMark && isMarkedByte(unit - kByteMark)) {
      out += static_cast<char>(unit - kByteMark);
    } else {
      appendUtf8(out, unit);
    }
  }
  return out;
}

std::u16string devicePath(const std::string& hostPath) {
  std::u16string out;
  for (std::size_t at = 0; at < hostPath.size();) {
    std::size_t length = 0;
    const char32_t code = decodeUtf8(hostPath, at, length);
    if (length == 0 || code == '\\') {
      out += static_cast<char16_t>(kByteMark + static_cast<std::uint8_t>(hostPath[at]));
      length = 1;
    } else if (code == '/') {
      out += u'\\';
    } else if (code >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(code);
    }
    at += length;
  }
  return out;
}
