// The main window's controls and its menu commands.
#pragma once

#include "platform/winapi.h"

namespace qvdict::app {

// Creates the definition pane with Previous and Next, the search box, the Search button, the
// count label and the result list, and hands them to the search command.
void createControls(HWND mainWindow, HMODULE resourceModule);
// A menu command; false when the identifier is not one of the program's. Before the controls
// exist every command is taken and ignored.
bool handleCommand(WORD command);
// Check mark of an item of the Options menu.
void setOptionCheck(UINT command, bool checked);
// Greys or enables Copy Word and Copy Pronunciation.
void setCopyItemsEnabled(bool enabled);
// Puts a copy of the text on the clipboard (an empty text empties the clipboard).
void copyToClipboard(LPCWSTR text);
// Gives the keyboard focus to the search box, once it exists.
void focusSearchBox();
// Puts `text` in the search box and searches for it as Search does; the query ends selected.
void searchFor(LPCWSTR text);
// Shift+Page Up and Shift+Page Down, wherever the focus is, scroll the definition pane's glosses a
// page (the key's release is taken too). False for every other message, which goes on as usual.
bool scrollDefinitionPage(const MSG& message);

}  // namespace qvdict::app
