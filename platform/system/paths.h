// Device paths (internal to platform/system/): UTF-16 with "\" or "/" to UTF-8 with "/", and back.
#pragma once

#include <string>

#include "platform/win_types.h"

std::string hostPath(LPCWSTR path);
std::u16string devicePath(const std::string& hostPath);
