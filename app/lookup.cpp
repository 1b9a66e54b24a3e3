#include "app/lookup.h"

#include <cstring>

#include "app/main_controls.h"
#include "search/search_command.h"

namespace qvdict::app {

namespace {

// The dwData of a lookup handed to another copy: its text follows as UTF-16 units.
constexpr ULONG_PTR kLookupData = 0x51564C4B;
// The search box's text limit (its buffer, terminator included): a search text has one unit less.
constexpr std::size_t kLongestLookup = 99;
// Posted to the main window when a lookup waits; the timer tries again while a search runs.
constexpr UINT kLookupMessage = WM_APP + 24;
constexpr UINT_PTR kLookupTimer = 24;
constexpr UINT kLookupRetryMs = 100;

// The lookup waiting for the program to be free (one: a newer one replaces it).
std::u16string& waitingLookup() {
  static auto* text = new std::u16string;
  return *text;
}

bool isBlankControl(char16_t unit) {
  return unit == u'\t' || unit == u'\n' || unit == u'\r' || unit == u'\v' || unit == u'\f';
}

bool isControl(char16_t unit) { return unit < 0x20 || (unit >= 0x7F && unit <= 0x9F); }

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

}  // namespace

ProgramCommandLine parseProgramCommandLine(const char16_t* commandLine) {
  ProgramCommandLine parsed;
  std::u16string_view rest = commandLine == nullptr ? std::u16string_view() : commandLine;
  while (!rest.empty()) {
    const std::size_t blank = rest.find(u' ');
    const std::u16string_view word = rest.substr(0, blank);
    const std::u16string_view after =
        blank == std::u16string_view::npos ? std::u16string_view() : rest.substr(blank + 1);
    if (word == u"--") {
      parsed.words = after;
      if (!parsed.words.empty()) parsed.source = LookupSource::Words;
      break;
    }
    if (word == u"--selection") parsed.source = LookupSource::Selection;
    if (word == u"--clipboard") parsed.source = LookupSource::Clipboard;
    if (!parsed.options.empty()) parsed.options += u' ';
    parsed.options += word;
    rest = after;
  }
  return parsed;
}

std::u16string lookupText(std::u16string_view raw) {
  std::u16string text;
  for (char16_t unit : raw) {
    if (isBlankControl(unit)) {
      text += u' ';
    } else if (!isControl(unit)) {
      text += unit;
    }
  }
  const std::size_t first = text.find_first_not_of(u' ');
  if (first == std::u16string::npos) return {};
  text = text.substr(first, text.find_last_not_of(u' ') - first + 1);
  if (text.size() > kLongestLookup) {
    text.resize(kLongestLookup);
    if (isHighSurrogate(text.back())) text.pop_back();
    text.erase(text.find_last_not_of(u' ') + 1);
  }
  return text;
}

std::u16string textToLookUp(const ProgramCommandLine& commandLine) {
  std::u16string raw;
  switch (commandLine.source) {
    case LookupSource::None: break;
    case LookupSource::Words: raw = commandLine.words; break;
    case LookupSource::Selection: readPrimarySelectionText(raw); break;
    case LookupSource::Clipboard: readClipboardText(nullptr, raw); break;
  }
  return lookupText(raw);
}

bool sendLookupToCopy(HWND otherCopy, const std::u16string& text) {
  COPYDATASTRUCT data{kLookupData, static_cast<DWORD>(text.size() * sizeof(char16_t)),
                      const_cast<char16_t*>(text.data())};
  return SendMessageW(otherCopy, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)) != FALSE;
}

LRESULT receiveLookup(HWND mainWindow, const COPYDATASTRUCT* data) {
  if (data == nullptr || data->dwData != kLookupData || data->cbData % sizeof(char16_t) != 0 ||
      (data->cbData > 0 && data->lpData == nullptr))
    return FALSE;
  // The other copy's text is checked again here: it is cleaned and cut as any lookup is.
  std::u16string raw(data->cbData / sizeof(char16_t), u'\0');
  if (!raw.empty()) std::memcpy(raw.data(), data->lpData, data->cbData);
  const std::u16string text = lookupText(raw);
  if (!text.empty()) lookUpWhenFree(mainWindow, text);
  return TRUE;
}

void lookUpWhenFree(HWND mainWindow, const std::u16string& text) {
  waitingLookup() = text;
  PostMessageW(mainWindow, kLookupMessage, 0, 0);
}

bool handleLookupMessage(HWND mainWindow, UINT message, WPARAM wParam) {
  if (message == WM_TIMER && wParam == kLookupTimer) {
    KillTimer(mainWindow, kLookupTimer);
    PostMessageW(mainWindow, kLookupMessage, 0, 0);
    return true;
  }
  if (message != kLookupMessage) return false;
  if (waitingLookup().empty()) return true;
  // A search running (this message came while it pumps) or the controls not there yet: later.
  if (search::searchState().searchRunning || search::searchState().controls.searchBox == nullptr) {
    SetTimer(mainWindow, kLookupTimer, kLookupRetryMs, nullptr);
    return true;
  }
  const std::u16string text = std::move(waitingLookup());
  waitingLookup().clear();
  searchFor(text.c_str());
  return true;
}

}  // namespace qvdict::app
