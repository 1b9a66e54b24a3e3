// The edit's way to the clipboard: Unicode text in and out.
#pragma once

#include <string>

#include "platform/win_types.h"

namespace controls {

// False when the clipboard cannot be opened or holds no text.
bool readClipboardText(HWND owner, std::u16string& text);
bool writeClipboardText(HWND owner, const std::u16string& text);

}  // namespace controls
