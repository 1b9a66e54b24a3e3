// The shell events log: "open PATH" and "sound PATH" lines until someone takes them.
#include "platform/shell/shell_events.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/machine/machine.h"
#include "platform/shell/shell.h"

namespace {

// The log is allocated once and never freed, so it stays usable during static destruction; lines
// collect here until deviceTakeShellEvents empties it.
std::vector<std::string>& eventLog() {
  static auto* log = new std::vector<std::string>;
  return *log;
}

std::FILE*& mirrorFile() {
  static std::FILE* file = nullptr;
  return file;
}

std::string& mirrorPath() {
  static auto* path = new std::string;
  return *path;
}

}  // namespace

void recordShellEvent(std::string line) {
  if (std::FILE* mirror = mirrorFile()) {
    errno = 0;
    bool written = std::fprintf(mirror, "%s\n", line.c_str()) >= 0;
    // Both the print and the flush must succeed; the flush makes each line reach the file as soon
    // as it is recorded.
    written = std::fflush(mirror) == 0 && written;
    if (!written) {
      // Whoever reads the file would miss this event and believe it never happened.
      const int error = errno;
      // The mirror is cleared before it is closed, then deviceEndRun(2) is called.
      mirrorFile() = nullptr;
      std::fclose(mirror);
      std::fprintf(stderr, "qvdict: cannot write the events file %s: %s\n", mirrorPath().c_str(),
                   error != 0 ? std::strerror(error) : "write error");
      deviceEndRun(2);
    }
  }
  eventLog().push_back(std::move(line));
}

bool deviceMirrorShellEvents(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  // A failed open returns false and keeps any earlier mirror; a successful one closes and replaces
  // it.
  if (file == nullptr) return false;
  if (mirrorFile() != nullptr) std::fclose(mirrorFile());
  mirrorFile() = file;
  mirrorPath() = path;
  return true;
}

std::vector<std::string> deviceTakeShellEvents() {
  std::vector<std::string> taken;
  // Swapping hands over every line so far and leaves the log empty, so each line is taken once.
  taken.swap(eventLog());
  return taken;
}
