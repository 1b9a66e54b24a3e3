// The shell events log: "open PATH" and "sound PATH" lines until someone takes them.
#include "platform/shell/shell_events.h"

#include <utility>

#include "platform/shell/shell.h"

namespace {

std::vector<std::string>& eventLog() {
  static auto* log = new std::vector<std::string>;
  return *log;
}

}  // namespace

void recordShellEvent(std::string line) { eventLog().push_back(std::move(line)); }

std::vector<std::string> deviceTakeShellEvents() {
  std::vector<std::string> taken;
  taken.swap(eventLog());
  return taken;
}
