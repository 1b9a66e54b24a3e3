// The script runner (internal to platform/device/): the lines of a script and the steps of the
// command being run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/script.h"

enum class ScriptProgress { Progressed, Waiting, Finished };

struct ScriptRunner {
  std::vector<std::string> lines;
  std::size_t nextLine = 0;
  std::size_t currentLine = 0;  // 1-based number of the command being run
  ScriptSteps pending;
  std::uint64_t waitUntil = 0;

  // Takes the next step (or the next command's first step). While a wait runs, lets the clock
  // run towards its end, but not past `deadline`, when `mayLetTimePass`; otherwise Waiting.
  ScriptProgress step(std::uint64_t& clock, std::uint64_t deadline, bool mayLetTimePass);
  bool finished(std::uint64_t clock) const;
  // Whether the first line has been taken.
  bool started() const { return nextLine > 0; }
};

// What one script line is: a blank line or a comment ("#" first), a command whose steps were added,
// a command name nobody registered, or a command whose arguments it refused.
enum class ScriptLine { Blank, Command, Unknown, Malformed };

// Parses one line (a trailing CR is ignored) and adds its command's steps to `steps`.
ScriptLine parseScriptLine(std::string_view line, ScriptSteps& steps);

// Reads a script file ("-": standard input); false when it cannot be read.
bool loadScript(const std::string& path, std::vector<std::string>& lines);
