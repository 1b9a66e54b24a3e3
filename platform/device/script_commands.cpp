// The built-in script commands and the input steps they are made of.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <utility>
#include <vector>

#include "common/utf8.h"
#include "platform/device/device.h"
#include "platform/device/script.h"
#include "platform/gdi/gdi.h"
#include "platform/machine/screen.h"
#include "platform/window/window_types.h"

void ScriptSteps::penDown(int x, int y) {
  then([x, y](ScriptSteps&) { devicePenDown(x, y); });
}
void ScriptSteps::penMove(int x, int y) {
  then([x, y](ScriptSteps&) { devicePenMove(x, y); });
}
void ScriptSteps::penUp(int x, int y) {
  then([x, y](ScriptSteps&) { devicePenUp(x, y); });
}
void ScriptSteps::tap(int x, int y) {
  penDown(x, y);
  penUp(x, y);
}
void ScriptSteps::hold(int x, int y) {
  penDown(x, y);
  wait(600);
  penUp(x, y);
}
void ScriptSteps::rightDown(int x, int y) {
  then([x, y](ScriptSteps&) { deviceRightDown(x, y); });
}
void ScriptSteps::rightUp(int x, int y) {
  then([x, y](ScriptSteps&) { deviceRightUp(x, y); });
}
void ScriptSteps::middle(int x, int y) {
  then([x, y](ScriptSteps&) { deviceMiddleDown(x, y); });
  then([x, y](ScriptSteps&) { deviceMiddleUp(x, y); });
}
void ScriptSteps::key(WPARAM virtualKey) {
  then([virtualKey](ScriptSteps&) { deviceKeyDown(virtualKey); });
  then([virtualKey](ScriptSteps&) { deviceKeyUp(virtualKey); });
}
void ScriptSteps::type(std::u16string text) {
  then([text = std::move(text)](ScriptSteps&) { deviceTypeText(text); });
}

namespace {

// Blank-separated words; false unless there are exactly `count`.
bool splitWords(std::string_view text, std::size_t count, std::vector<std::string_view>& words) {
  words.clear();
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i == text.size()) break;
    std::size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
    words.push_back(text.substr(start, i - start));
  }
  return words.size() == count;
}

bool parseInt(std::string_view word, int& value) {
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  return error == std::errc() && end == word.data() + word.size();
}

bool parsePoint(std::string_view arguments, int& x, int& y) {
  std::vector<std::string_view> words;
  return splitWords(arguments, 2, words) && parseInt(words[0], x) && parseInt(words[1], y);
}

// A command taking X Y.
ScriptCommand pointCommand(void (ScriptSteps::*add)(int, int)) {
  return [add](std::string_view arguments, ScriptSteps& steps) {
    int x = 0;
    int y = 0;
    if (!parsePoint(arguments, x, y)) return false;
    (steps.*add)(x, y);
    return true;
  };
}

const std::pair<const char*, WPARAM> kKeyNames[] = {
    {"RETURN", VK_RETURN}, {"UP", VK_UP},     {"DOWN", VK_DOWN},     {"LEFT", VK_LEFT},
    {"RIGHT", VK_RIGHT},   {"BACK", VK_BACK}, {"DELETE", VK_DELETE}, {"TAB", VK_TAB},
    {"ESCAPE", VK_ESCAPE}, {"HOME", VK_HOME}, {"END", VK_END},       {"PRIOR", VK_PRIOR},
    {"NEXT", VK_NEXT},     {"F10", VK_F10},
};

// ALT+letter (or digit): the letter's key pressed and released while Alt is held.
bool altKey(std::string_view name, ScriptSteps& steps) {
  constexpr std::string_view kAlt = "ALT+";
  if (name.size() != kAlt.size() + 1 || name.substr(0, kAlt.size()) != kAlt) return false;
  char letter = name.back();
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  if (!((letter >= 'A' && letter <= 'Z') || (letter >= '0' && letter <= '9'))) return false;
  steps.then([](ScriptSteps&) { deviceKeyDown(VK_MENU); });
  steps.key(static_cast<WPARAM>(letter));
  steps.then([](ScriptSteps&) { deviceKeyUp(VK_MENU); });
  return true;
}

bool keyCommand(std::string_view arguments, ScriptSteps& steps) {
  std::vector<std::string_view> words;
  if (!splitWords(arguments, 1, words)) return false;
  // SHIFT+NAME: the named key pressed and released while Shift is held.
  constexpr std::string_view kShift = "SHIFT+";
  const bool shifted = words[0].substr(0, kShift.size()) == kShift;
  const std::string_view name = shifted ? words[0].substr(kShift.size()) : words[0];
  for (const auto& [known, key] : kKeyNames) {
    if (name == known) {
      if (shifted) steps.then([](ScriptSteps&) { deviceKeyDown(VK_SHIFT); });
      steps.key(key);
      if (shifted) steps.then([](ScriptSteps&) { deviceKeyUp(VK_SHIFT); });
      return true;
    }
  }
  return !shifted && altKey(words[0], steps);
}

// wheel X Y CLICKS: the wheel turned CLICKS notches over a point, positive down (toward the
// user), negative up.
bool wheelCommand(std::string_view arguments, ScriptSteps& steps) {
  std::vector<std::string_view> words;
  int x = 0;
  int y = 0;
  int clicks = 0;
  constexpr int kMostClicks = 100;
  if (!splitWords(arguments, 3, words) || !parseInt(words[0], x) || !parseInt(words[1], y) ||
      !parseInt(words[2], clicks) || clicks < -kMostClicks || clicks > kMostClicks)
    return false;
  steps.then([x, y, clicks](ScriptSteps&) { deviceWheel(x, y, -clicks * WHEEL_DELTA); });
  return true;
}

bool typeCommand(std::string_view arguments, ScriptSteps& steps) {
  if (arguments.empty()) return false;
  steps.type(fromUtf8(arguments));
  return true;
}

// compose TEXT: the input method shows TEXT being composed (its cursor at the end); compose
// alone: composing ends (the text committed comes with `type`).
bool composeCommand(std::string_view arguments, ScriptSteps& steps) {
  std::u16string text = fromUtf8(arguments);
  steps.then([text](ScriptSteps&) { deviceComposeText(text, static_cast<int>(text.size())); });
  return true;
}

bool waitCommand(std::string_view arguments, ScriptSteps& steps) {
  std::vector<std::string_view> words;
  int ms = 0;
  if (!splitWords(arguments, 1, words) || !parseInt(words[0], ms) || ms < 0) return false;
  steps.wait(static_cast<std::uint32_t>(ms));
  return true;
}

bool shotCommand(std::string_view arguments, ScriptSteps& steps) {
  std::vector<std::string_view> words;
  if (!splitWords(arguments, 1, words)) return false;
  steps.then([file = std::string(words[0])](ScriptSteps&) {
    deviceRefreshNavigationBar();
    if (!deviceSaveScreenshot(file)) scriptFail("cannot write " + file);
  });
  return true;
}

bool printWindowsCommand(std::string_view arguments, ScriptSteps& steps) {
  std::vector<std::string_view> words;
  if (!splitWords(arguments, 0, words)) return false;
  steps.then([](ScriptSteps&) {
    std::string text = describeWindows();
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  });
  return true;
}

// The number of GDI objects and device contexts alive, to watch for leaks over a run.
bool printGdiObjectsCommand(std::string_view arguments, ScriptSteps& steps) {
  std::vector<std::string_view> words;
  if (!splitWords(arguments, 0, words)) return false;
  steps.then([](ScriptSteps&) {
    std::printf("gdi-objects %d\n", deviceLiveGdiObjects());
    std::fflush(stdout);
  });
  return true;
}

// Waits in real time, with the device idle (requests from other copies are served meanwhile),
// until a file exists: how a test holds a running copy while it starts another one. Messages
// the requests cause are handled after the step, like those of any other step (handling them
// here would take the script's next steps inside this one).
bool waitForFileCommand(std::string_view arguments, ScriptSteps& steps) {
  std::vector<std::string_view> words;
  if (!splitWords(arguments, 1, words)) return false;
  steps.then([path = std::string(words[0])](ScriptSteps&) {
    constexpr int kLimitMs = 10000;
    constexpr int kPollMs = 10;
    for (int waited = 0; !std::filesystem::exists(path); waited += kPollMs) {
      if (waited >= kLimitMs) scriptFail("no file " + path + " after 10 s");
      deviceIdle();
      std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    deviceIdle();  // a request that came in with the file is served too
  });
  return true;
}

}  // namespace

void registerBuiltInScriptCommands() {
  registerScriptCommand("tap", pointCommand(&ScriptSteps::tap));
  registerScriptCommand("down", pointCommand(&ScriptSteps::penDown));
  registerScriptCommand("move", pointCommand(&ScriptSteps::penMove));
  registerScriptCommand("up", pointCommand(&ScriptSteps::penUp));
  registerScriptCommand("hold", pointCommand(&ScriptSteps::hold));
  registerScriptCommand("middle", pointCommand(&ScriptSteps::middle));
  registerScriptCommand("key", keyCommand);
  registerScriptCommand("type", typeCommand);
  registerScriptCommand("compose", composeCommand);
  registerScriptCommand("wheel", wheelCommand);
  registerScriptCommand("wait", waitCommand);
  registerScriptCommand("shot", shotCommand);
  registerScriptCommand("print-windows", printWindowsCommand);
  registerScriptCommand("print-gdi-objects", printGdiObjectsCommand);
  registerScriptCommand("wait-for-file", waitForFileCommand);
}
