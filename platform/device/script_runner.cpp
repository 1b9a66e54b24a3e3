// Running a script: commands become steps, taken one at a time when the program is idle.
#include "platform/device/script_runner.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <iostream>
#include <map>

#include "platform/device/device.h"
#include "platform/device/device_state.h"
#include "platform/device/headless_backend.h"

namespace {

std::map<std::string, ScriptCommand>& scriptCommands() {
  // Never destroyed; registering a name a second time replaces its command.
  static std::map<std::string, ScriptCommand>* commands = new std::map<std::string, ScriptCommand>;
  return *commands;
}

const ScriptRunner* currentRunner() {
  // Only a headless backend carries a script, so any other backend yields no runner.
  HeadlessBackend* headless = device().headless;
  return headless ? headless->script.get() : nullptr;
}

// The length of the well-formed UTF-8 sequence at `text[at]` (no overlong form, no surrogate,
// nothing above U+10FFFF), 0 when there is none; its code point in *codePoint.
std::size_t utf8SequenceAt(std::string_view text, std::size_t at, char32_t* codePoint) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const unsigned char lead = byte(0);
  // Leads C0 and C1 could only start overlong forms and F5 and above only values past U+10FFFF, so
  // they count as invalid, as does a continuation byte in lead position.
  std::size_t length = lead < 0x80                    ? 1
                       : lead >= 0xC2 && lead <= 0xDF ? 2
                       : lead >= 0xE0 && lead <= 0xEF ? 3
                       : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                      : 0;
  if (length == 0 || at + length > text.size()) return 0;
  // The lead keeps its payload bits: 0x7F >> 2 = 0x1F for two bytes, 0x0F for three, 0x07 for
  // four.
  char32_t value = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    value = (value << 6) | (byte(i) & 0x3F);
  }
  // Example: E0 80 80 decodes to 0, under 0x800, so it is rejected as overlong; ED A0 80 decodes
  // to 0xD800, a surrogate, also rejected.
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
    return 0;
  *codePoint = value;
  return length;
}

// `text` safe to show on a terminal: control characters (C0, DEL, C1) and bytes that are not
// UTF-8 are written as escapes (\e, \t, \x1b, \u009b...), and so is the backslash itself.
std::string escapedForTerminal(std::string_view text) {
  std::string out;
  char escape[16];
  for (std::size_t i = 0; i < text.size();) {
    char32_t codePoint = 0;
    const std::size_t length = utf8SequenceAt(text, i, &codePoint);
    // A single bad byte is escaped and scanning resumes at the next byte, so a later valid
    // sequence is still shown as text.
    if (length == 0) {
      std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned char>(text[i]));
      out += escape;
      ++i;
      continue;
    }
    const char* named = nullptr;
    switch (codePoint) {
      case '\\': named = "\\\\"; break;
      case '\a': named = "\\a"; break;
      case '\b': named = "\\b"; break;
      case '\t': named = "\\t"; break;
      case '\n': named = "\\n"; break;
      case '\v': named = "\\v"; break;
      case '\f': named = "\\f"; break;
      case '\r': named = "\\r"; break;
      case 0x1B: named = "\\e"; break;
      default: break;
    }
    if (named) {
      out += named;
    } else if (codePoint < 0x20 || codePoint == 0x7F) {
      std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned>(codePoint));
      out += escape;
    } else if (codePoint >= 0x80 && codePoint <= 0x9F) {
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(codePoint));
      out += escape;
    } else {
      // Printable sequences are copied byte for byte.
      out.append(text.substr(i, length));
    }
    i += length;
  }
  return out;
}

// The message names what the script asked for; its text goes to a terminal escaped.
[[noreturn]] void failLine(std::size_t lineNumber, const std::string& message) {
  // std::endl flushes, so the message is out before the run ends with exit code 2.
  std::cerr << "script line " << lineNumber << ": " << escapedForTerminal(message) << std::endl;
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
  // Finished means every line read, no step pending and any wait over; a wait still running keeps
  // the script unfinished.
  return nextLine >= lines.size() && pending.entries.empty() && clock >= waitUntil;
}

// Each call does one thing: lets time pass within a wait, or takes one entry. Example with clock
// 100, waitUntil 700: a deadline of 300 moves the clock to 300, a later deadline of 1000 moves it
// to 700; the clock never goes backwards. Polling, which may not let time pass, just reports
// Waiting.
ScriptProgress ScriptRunner::step(std::uint64_t& clock, std::uint64_t deadline,
                                  bool mayLetTimePass) {
  if (clock < waitUntil) {
    if (!mayLetTimePass) return ScriptProgress::Waiting;
    clock = std::max(clock, std::min(deadline, waitUntil));
    return ScriptProgress::Progressed;
  }
  // Blank and comment lines are consumed here without a step being taken.
  while (pending.entries.empty()) {
    if (nextLine >= lines.size()) return ScriptProgress::Finished;
    std::string_view line = lines[nextLine++];
    // Set before the line is parsed, so a command that calls scriptFail while parsing reports this
    // 1-based line.
    currentLine = nextLine;
    const ScriptLine parsed = parseScriptLine(line, pending);
    // Removed only for the error message; parsing strips it on its own.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (parsed == ScriptLine::Unknown)
      failLine(currentLine, "unknown command: " + std::string(line));
    if (parsed == ScriptLine::Malformed)
      failLine(currentLine, "malformed command: " + std::string(line));
  }
  ScriptSteps::Entry entry = std::move(pending.entries.front());
  pending.entries.pop_front();
  if (!entry.run) {
    // The wait is measured from the current clock; the time itself passes in later calls.
    waitUntil = clock + entry.waitMs;
    return ScriptProgress::Progressed;
  }
  ScriptSteps more;
  entry.run(more);
  // Steps added by the running step go in front, in their order: pending [B] and a step adding
  // [A1, A2] give [A1, A2, B].
  pending.entries.insert(pending.entries.begin(), std::make_move_iterator(more.entries.begin()),
                         std::make_move_iterator(more.entries.end()));
  return ScriptProgress::Progressed;
}

ScriptLine parseScriptLine(std::string_view line, ScriptSteps& steps) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const std::size_t start = line.find_first_not_of(" \t");
  // A line of blanks, or whose first non-blank is '#', is a comment.
  if (start == std::string_view::npos || line[start] == '#') return ScriptLine::Blank;
  const std::size_t end = line.find_first_of(" \t", start);
  const std::string name(
      line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
  std::string_view arguments;
  // Only one separator is skipped, so further blanks stay in the arguments: "type  hi" passes "
  // hi".
  if (end != std::string_view::npos) arguments = line.substr(end + 1);
  auto command = scriptCommands().find(name);
  if (command == scriptCommands().end()) return ScriptLine::Unknown;
  return command->second(arguments, steps) ? ScriptLine::Command : ScriptLine::Malformed;
}

bool loadScript(const std::string& path, std::vector<std::string>& lines) {
  // Read with the system's calls, so that a read error (a folder, a device that fails) is told
  // apart from the end of the file.
  const bool standardInput = path == "-";
  // "-" reads standard input, which is left open afterwards.
  const int fd = standardInput ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::string text;
  bool readWhole = true;
  for (;;) {
    char buffer[65536];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    // A read interrupted by a signal is tried again, not taken as an error or as the end.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) readWhole = false;
    if (got <= 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  if (!standardInput) close(fd);
  if (!readWhole) return false;
  std::size_t start = 0;
  while (start < text.size()) {
    // A final newline adds no empty line, a last line without one is still kept, and lines are
    // appended to what `lines` already holds.
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return true;
}
