// Looking words up from outside the program: the words of its command line, the text selected in
// another program (--selection) or the clipboard's (--clipboard). A copy that finds another copy
// running hands it the text (WM_COPYDATA) and brings it to the front; otherwise it searches the
// text itself once its window is up.
#pragma once

#include <string>
#include <string_view>

#include "platform/winapi.h"

namespace qvdict::app {

// Where the text to look up comes from.
enum class LookupSource { None, Words, Selection, Clipboard };

// The command line taken apart: the program's options (what comes before "--") and the lookup.
struct ProgramCommandLine {
  std::u16string options;
  LookupSource source = LookupSource::None;
  std::u16string words;  // the words after "--", as they came
};
ProgramCommandLine parseProgramCommandLine(const char16_t* commandLine);

// The text a lookup searches for: line breaks and tabs become blanks, other control characters
// are dropped, blanks at the ends go, and what is left is cut where the search box cuts a search
// text (99 units; a character of two units is not split).
std::u16string lookupText(std::u16string_view raw);

// The text of the command line's lookup (reading the selection or the clipboard), ready for
// the search; empty when there is nothing to look up.
std::u16string textToLookUp(const ProgramCommandLine& commandLine);

// Hands `text` to the main window of another copy; whether that copy took it.
bool sendLookupToCopy(HWND otherCopy, const std::u16string& text);

// The main window's WM_COPYDATA: a lookup from another copy is kept and searched for as soon as
// the program is free (TRUE); other data is refused (FALSE).
LRESULT receiveLookup(HWND mainWindow, const COPYDATASTRUCT* data);
// Searches for `text` once the program is free: the search box gets the text and the search runs
// as if Search had been tapped.
void lookUpWhenFree(HWND mainWindow, const std::u16string& text);
// The main window's messages for lookups waiting; true when `message` was one of them.
bool handleLookupMessage(HWND mainWindow, UINT message, WPARAM wParam);

}  // namespace qvdict::app
