// The edit's clipboard access.
//
// TODO(shell clipboard): the device's clipboard calls (OpenClipboard, GetClipboardData and
// SetClipboardData with CF_UNICODETEXT, EmptyClipboard, CloseClipboard) are not there yet.
// Until they are, the edits of this process share the text below; wire these two functions to
// those calls when they land.
#include "platform/controls/edit_clipboard.h"

namespace controls {

namespace {
std::u16string localClipboard;
bool localClipboardHasText = false;
}  // namespace

bool readClipboardText(HWND, std::u16string& text) {
  if (!localClipboardHasText) return false;
  text = localClipboard;
  return true;
}

bool writeClipboardText(HWND, const std::u16string& text) {
  localClipboard = text;
  localClipboardHasText = true;
  return true;
}

}  // namespace controls
