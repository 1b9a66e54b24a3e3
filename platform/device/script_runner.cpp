// Running a script: commands become steps, taken one at a time when the program is idle.
#include "platform/device/script_runner.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <map>

#include "platform/device/device.h"
#include "platform/device/device_state.h"
#include "platform/device/headless_backend.h"

namespace {

std::map<std::string, ScriptCommand>& scriptCommands() {
  static std::map<std::string, ScriptCommand>* commands = new std::map<std::string, ScriptCommand>;
  return *commands;
}

const ScriptRunner* currentRunner() {
  HeadlessBackend* headless = device().headless;
  return headless ? headless->script.get() : nullptr;
}

[[noreturn]] void failLine(std::size_t lineNumber, const std::string& message) {
  std::cerr << "script line " << lineNumber << ": " << message << std::endl;
  deviceEndRun(2);
}

}  // namespace

void registerScriptCommand(const std::string& name, ScriptCommand command) {
  scriptCommands()[name] = std::move(command);
}

void scriptFail(const std::string& message) {
  const ScriptRunner* runner = currentRunner();
  failLine(runner ? runner->currentLine : 0, message);
}

void ScriptSteps::then(Step step) { entries.push_back(Entry{0, std::move(step)}); }

void ScriptSteps::wait(std::uint32_t ms) { entries.push_back(Entry{ms, nullptr}); }

bool ScriptRunner::finished(std::uint64_t clock) const {
  return nextLine >= lines.size() && pending.entries.empty() && clock >= waitUntil;
}

ScriptProgress ScriptRunner::step(std::uint64_t& clock, std::uint64_t deadline,
                                  bool mayLetTimePass) {
  if (clock < waitUntil) {
    if (!mayLetTimePass) return ScriptProgress::Waiting;
    clock = std::max(clock, std::min(deadline, waitUntil));
    return ScriptProgress::Progressed;
  }
  while (pending.entries.empty()) {
    if (nextLine >= lines.size()) return ScriptProgress::Finished;
    std::string_view line = lines[nextLine++];
    currentLine = nextLine;
    const ScriptLine parsed = parseScriptLine(line, pending);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (parsed == ScriptLine::Unknown)
      failLine(currentLine, "unknown command: " + std::string(line));
    if (parsed == ScriptLine::Malformed)
      failLine(currentLine, "malformed command: " + std::string(line));
  }
  ScriptSteps::Entry entry = std::move(pending.entries.front());
  pending.entries.pop_front();
  if (!entry.run) {
    waitUntil = clock + entry.waitMs;
    return ScriptProgress::Progressed;
  }
  ScriptSteps more;
  entry.run(more);
  pending.entries.insert(pending.entries.begin(), std::make_move_iterator(more.entries.begin()),
                         std::make_move_iterator(more.entries.end()));
  return ScriptProgress::Progressed;
}

ScriptLine parseScriptLine(std::string_view line, ScriptSteps& steps) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const std::size_t start = line.find_first_not_of(" \t");
  if (start == std::string_view::npos || line[start] == '#') return ScriptLine::Blank;
  const std::size_t end = line.find_first_of(" \t", start);
  const std::string name(
      line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
  std::string_view arguments;
  if (end != std::string_view::npos) arguments = line.substr(end + 1);
  auto command = scriptCommands().find(name);
  if (command == scriptCommands().end()) return ScriptLine::Unknown;
  return command->second(arguments, steps) ? ScriptLine::Command : ScriptLine::Malformed;
}

bool loadScript(const std::string& path, std::vector<std::string>& lines) {
  std::ifstream file;
  std::istream* in = &std::cin;
  if (path != "-") {
    file.open(path);
    if (!file) return false;
    in = &file;
  }
  std::string line;
  while (std::getline(*in, line)) lines.push_back(line);
  return true;
}
