// Scripted runs: the commands a script may use. Each command turns into steps; the device takes
// one step whenever the program asks for a message and none is waiting (GetMessageW,
// PeekMessageW, Sleep), so every step's messages are handled before the next step is taken.
// A wait step lets virtual time pass (timers run meanwhile) before the next step.
//
// Commands of the modules below are added with registerScriptCommand from
// registerDeviceScriptCommands (device_modules.cpp): the shell's menu, print-clipboard,
// print-events and clipboard.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "platform/win_types.h"

class ScriptSteps {
 public:
  using Step = std::function<void(ScriptSteps& more)>;

  // One step; steps it adds to `more` run right after it, before the steps that followed it.
  void then(Step step);
  // Lets `ms` of virtual time pass before the next step.
  void wait(std::uint32_t ms);

  // Input steps, screen coordinates. tap: down and up as two steps; hold: down, 600 ms, up;
  // key: key down and key up as two steps; type: every UTF-16 unit as WM_CHAR, one step.
  void penDown(int x, int y);
  void penMove(int x, int y);
  void penUp(int x, int y);
  void tap(int x, int y);
  void hold(int x, int y);
  void rightDown(int x, int y);
  void rightUp(int x, int y);
  // middle: the middle button pressed and released at a point, two steps.
  void middle(int x, int y);
  void key(WPARAM virtualKey);
  void type(std::u16string text);

  struct Entry {
    std::uint32_t waitMs = 0;
    Step run;  // empty: a wait
  };
  std::deque<Entry> entries;
};

// A command gets the rest of its line after the command name and one blank (may be empty) and
// adds its steps. Returning false marks the line malformed: the run stops with exit code 2.
using ScriptCommand = std::function<bool(std::string_view arguments, ScriptSteps& steps)>;
void registerScriptCommand(const std::string& name, ScriptCommand command);

// Stops the run from inside a step: "script line N: message" on standard error, exit code 2.
[[noreturn]] void scriptFail(const std::string& message);

// The window tree as print-windows writes it: one line per window, top-level windows in z-order
// from the top, children indented by two blanks under their parent:
// class="C" text="T" rect=L,T,R,B visible=0/1 enabled=0/1 focus=0/1 (screen coordinates).
std::string describeWindows();

// Modules' script commands; called once before a scripted run starts.
void registerDeviceScriptCommands();
// The shell's commands "menu", "print-clipboard", "print-events" and "clipboard"
// (shell_script_commands.cpp), registered by registerDeviceScriptCommands.
void registerShellScriptCommands();
