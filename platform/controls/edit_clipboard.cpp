// The edit's clipboard access, through the device's clipboard: Unicode text (CF_UNICODETEXT) in
// blocks of local memory that the clipboard owns once set.
#include "platform/controls/edit_clipboard.h"

#include "platform/shell/shell.h"
#include "platform/system/system.h"

namespace controls {

bool readClipboardText(HWND owner, std::u16string& text) {
  if (!OpenClipboard(owner)) return false;
  const auto* data = static_cast<const WCHAR*>(GetClipboardData(CF_UNICODETEXT));
  if (data != nullptr) {
    // The block's size bounds the text when it lacks its terminator.
    const std::size_t capacity = LocalSize(const_cast<WCHAR*>(data)) / sizeof(WCHAR);
    std::size_t length = 0;
    while (length < capacity && data[length] != 0) ++length;
    text.assign(data, length);
  }
  CloseClipboard();
  return data != nullptr;
}

bool writeClipboardText(HWND owner, const std::u16string& text) {
  if (!OpenClipboard(owner)) return false;
  EmptyClipboard();
  auto* data = static_cast<WCHAR*>(LocalAlloc(LMEM_FIXED, (text.size() + 1) * sizeof(WCHAR)));
  if (data != nullptr) {
    text.copy(data, text.size());
    data[text.size()] = 0;
    SetClipboardData(CF_UNICODETEXT, data);
  }
  CloseClipboard();
  return data != nullptr;
}

}  // namespace controls
