// Conversions between UTF-8 (files, terminals, the desktop) and the UTF-16 text the program
// works in.
#pragma once

#include <string>
#include <string_view>

// A surrogate pair becomes one code point; a lone surrogate becomes U+FFFD.
std::string toUtf8(std::u16string_view text);

// Code points above U+FFFF become surrogate pairs; malformed bytes become U+FFFD.
std::u16string fromUtf8(std::string_view text);
