// The shell's script commands: menu ID, print-clipboard, print-events, clipboard TEXT, selection
// TEXT. They drive the shell through its device-level calls and find menu items with its
// menu-window helpers.
#include <charconv>
#include <cstdio>
#include <string>

#include "common/utf8.h"
#include "platform/device/script.h"
#include "platform/shell/menu_windows.h"
#include "platform/shell/shell.h"

namespace {

void printLine(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Taps the item's button, then the item, as a person would. A greyed item does nothing, so its
// menu is then closed with a second tap on the button.
bool menuCommand(std::string_view arguments, ScriptSteps& steps) {
  std::string_view word = trimmed(arguments);
  unsigned int command = 0;
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), command);
  if (word.empty() || error != std::errc() || end != word.data() + word.size()) return false;
  steps.then([command](ScriptSteps& more) {
    MenuCommandPlace place;
    if (!locateMenuCommand(command, &place))
      scriptFail("menu: no menu bar item " + std::to_string(command));
    more.tap(place.buttonCentre.x, place.buttonCentre.y);
    if (place.isButton) return;
    more.tap(place.itemCentre.x, place.itemCentre.y);
    if (!place.choosable) more.tap(place.buttonCentre.x, place.buttonCentre.y);
  });
  return true;
}

bool printClipboardCommand(std::string_view arguments, ScriptSteps& steps) {
  if (!trimmed(arguments).empty()) return false;
  steps.then([](ScriptSteps&) {
    std::u16string text;
    deviceClipboardText(&text);
    printLine(toUtf8(text));
  });
  return true;
}

bool printEventsCommand(std::string_view arguments, ScriptSteps& steps) {
  if (!trimmed(arguments).empty()) return false;
  steps.then([](ScriptSteps&) {
    for (const std::string& event : deviceTakeShellEvents()) printLine(event);
  });
  return true;
}

bool clipboardCommand(std::string_view arguments, ScriptSteps& steps) {
  steps.then([text = fromUtf8(arguments)](ScriptSteps&) {
    if (!deviceSetClipboardTextFromOutside(text))
      scriptFail("clipboard: the program has the clipboard open");
  });
  return true;
}

bool selectionCommand(std::string_view arguments, ScriptSteps& steps) {
  steps.then(
      [text = fromUtf8(arguments)](ScriptSteps&) { deviceSetPrimarySelectionFromOutside(text); });
  return true;
}

}  // namespace

void registerShellScriptCommands() {
  registerScriptCommand("menu", menuCommand);
  registerScriptCommand("print-clipboard", printClipboardCommand);
  registerScriptCommand("print-events", printEventsCommand);
  registerScriptCommand("clipboard", clipboardCommand);
  registerScriptCommand("selection", selectionCommand);
}
