// The shell events log: "open PATH" and "sound PATH" lines until someone takes them.
#include "platform/shell/shell_events.h"

#include <cstdio>
#include <utility>

#include "platform/shell/shell.h"

namespace {

std::vector<std::string>& eventLog() {
  static auto* log = new std::vector<std::string>;
  return *log;
}

std::FILE*& mirrorFile() {
  static std::FILE* file = nullptr;
  return file;
}

}  // namespace

void recordShellEvent(std::string line) {
  if (std::FILE* mirror = mirrorFile()) {
    std::fprintf(mirror, "%s\n", line.c_str());
    std::fflush(mirror);
  }
  eventLog().push_back(std::move(line));
}

bool deviceMirrorShellEvents(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) return false;
  if (mirrorFile() != nullptr) std::fclose(mirrorFile());
  mirrorFile() = file;
  return true;
}

std::vector<std::string> deviceTakeShellEvents() {
  std::vector<std::string> taken;
  taken.swap(eventLog());
  return taken;
}
