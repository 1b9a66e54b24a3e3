// Device paths (internal to platform/system/): the program's UTF-16 paths and the host's byte
// strings.
//
// A device path separates its names with "\" or "/"; the host separates with "/" alone, and a
// host name may hold any other byte but NUL: "\" too, and bytes that are no UTF-8. devicePath
// writes such a byte b as the lone unit U+DC00 + b (a low surrogate, which no UTF-8 text decodes
// to), every "/" as "\", and the rest decoded from UTF-8; hostPath turns those units back into
// their bytes. So a host path survives the trip to the device and back byte for byte. A lone
// surrogate that no host path gives is written in its three-byte form.
#pragma once

#include <string>

#include "platform/win_types.h"

std::string hostPath(LPCWSTR path);
std::u16string devicePath(const std::string& hostPath);
