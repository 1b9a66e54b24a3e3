// The clipboard: one opening at a time, Unicode text only. Headless it lives in memory; with a
// clipboard host installed (the desktop) the text is read from the host when the clipboard is
// opened and written to it when a changed clipboard is closed.
#include <cstring>
#include <utility>

#include "common/utf8.h"
#include "platform/shell/shell.h"
#include "platform/system/errors.h"
#include "platform/system/strings.h"

namespace {

constexpr DWORD kErrorClipboardNotOpen = 1418;

struct ClipboardState {
  bool open = false;
  HWND openedBy = nullptr;
  HWND owner = nullptr;
  // The clipboard's own LocalAlloc block with a terminated UTF-16 text, or NULL.
  HLOCAL text = nullptr;
  bool changedWhileOpen = false;
  bool hasHost = false;
  ClipboardHost host{};
  // The headless device's primary selection (the desktop's is the host's).
  std::u16string selection;
};

ClipboardState& clipboard() {
  static auto* state = new ClipboardState;
  return *state;
}

std::u16string textOfBlock(HLOCAL block) {
  SIZE_T units = LocalSize(block) / sizeof(WCHAR);
  const auto* text = static_cast<const WCHAR*>(block);
  SIZE_T length = 0;
  while (length < units && text[length] != 0) ++length;
  return std::u16string(text, length);
}

// A LocalAlloc block holding the text and its terminator; NULL when there is no memory.
HLOCAL blockOfText(std::u16string_view text) {
  HLOCAL block = LocalAlloc(LMEM_FIXED, (text.size() + 1) * sizeof(WCHAR));
  if (!block) return nullptr;
  std::memcpy(block, text.data(), text.size() * sizeof(WCHAR));
  static_cast<WCHAR*>(block)[text.size()] = 0;
  return block;
}

void replaceText(HLOCAL block) {
  ClipboardState& state = clipboard();
  if (state.text && state.text != block) LocalFree(state.text);
  state.text = block;
}

// Takes the desktop's text when it differs from what the clipboard holds (a block handed out
// earlier stays valid while the text is the same).
void refreshFromHost() {
  ClipboardState& state = clipboard();
  if (!state.hasHost || !state.host.readText) return;
  std::string utf8;
  if (!state.host.readText(&utf8)) {
    replaceText(nullptr);
    return;
  }
  std::u16string text = fromUtf8(utf8);
  if (state.text && textOfBlock(state.text) == text) return;
  replaceText(blockOfText(text));
}

void writeToHost() {
  ClipboardState& state = clipboard();
  if (!state.hasHost || !state.host.writeText) return;
  state.host.writeText(state.text ? toUtf8(textOfBlock(state.text)) : std::string());
}

bool requireOpen() {
  if (clipboard().open) return true;
  SetLastError(kErrorClipboardNotOpen);
  return false;
}

}  // namespace

BOOL OpenClipboard(HWND owner) {
  ClipboardState& state = clipboard();
  if (state.open) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  refreshFromHost();
  state.open = true;
  state.openedBy = owner;
  state.changedWhileOpen = false;
  return TRUE;
}

BOOL CloseClipboard() {
  ClipboardState& state = clipboard();
  if (!requireOpen()) return FALSE;
  if (state.changedWhileOpen) writeToHost();
  state.open = false;
  state.openedBy = nullptr;
  state.changedWhileOpen = false;
  return TRUE;
}

BOOL EmptyClipboard() {
  ClipboardState& state = clipboard();
  if (!requireOpen()) return FALSE;
  replaceText(nullptr);
  state.owner = state.openedBy;
  state.changedWhileOpen = true;
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
  ClipboardState& state = clipboard();
  if (!requireOpen()) return nullptr;
  if (format != CF_UNICODETEXT || !data || LocalSize(data) < sizeof(WCHAR)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  replaceText(data);
  state.changedWhileOpen = true;
  return data;
}

HANDLE GetClipboardData(UINT format) {
  if (!requireOpen()) return nullptr;
  if (format != CF_UNICODETEXT) return nullptr;
  return clipboard().text;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  if (format != CF_UNICODETEXT) return FALSE;
  if (!clipboard().open) refreshFromHost();
  return clipboard().text ? TRUE : FALSE;
}

HWND GetClipboardOwner() { return clipboard().owner; }

bool readPrimarySelectionText(std::u16string& text) {
  const ClipboardState& state = clipboard();
  if (!state.hasHost) {
    text = state.selection;
    return true;
  }
  std::string utf8;
  if (!state.host.readSelection || !state.host.readSelection(&utf8)) return false;
  text = fromUtf8(utf8);
  return true;
}

void deviceSetPrimarySelectionFromOutside(const std::u16string& text) {
  clipboard().selection = text;
}

void deviceSetClipboardHost(const ClipboardHost* host) {
  ClipboardState& state = clipboard();
  state.hasHost = host != nullptr;
  state.host = host ? *host : ClipboardHost{};
}

bool deviceSetClipboardTextFromOutside(const std::u16string& text) {
  ClipboardState& state = clipboard();
  if (state.open) return false;
  replaceText(blockOfText(text));
  state.owner = nullptr;
  writeToHost();
  return true;
}

bool deviceClipboardText(std::u16string* text) {
  ClipboardState& state = clipboard();
  if (!state.open) refreshFromHost();
  if (!state.text) return false;
  *text = textOfBlock(state.text);
  return true;
}

bool writeClipboardText(HWND owner, std::u16string_view text) {
  if (!OpenClipboard(owner)) return false;
  EmptyClipboard();
  bool written = true;
  if (!text.empty()) {
    HLOCAL block = blockOfText(text);
    written = block != nullptr && SetClipboardData(CF_UNICODETEXT, block) == block;
    if (block != nullptr && !written) LocalFree(block);
  }
  CloseClipboard();
  return written;
}

bool readClipboardText(HWND owner, std::u16string& text) {
  if (!OpenClipboard(owner)) return false;
  HANDLE block = GetClipboardData(CF_UNICODETEXT);
  if (block != nullptr) text = textOfBlock(block);
  CloseClipboard();
  return block != nullptr;
}
