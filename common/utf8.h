// Conversions between UTF-8 (files, terminals, the desktop) and the UTF-16 text the program
// works in.
#pragma once

#include <string>
#include <string_view>

// A surrogate pair becomes one code point; a lone surrogate becomes U+FFFD.
std::string toUtf8(std::u16string_view text);

// Code points above U+FFFF become surrogate pairs; malformed bytes become U+FFFD.
std::u16string fromUtf8(std::string_view text);

inline bool isHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
inline bool isLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Appends the code point in 1 to 4 bytes of UTF-8, the form of a surrogate included (callers that
// must not write one replace it first).
void appendUtf8(std::string& out, char32_t codePoint);
