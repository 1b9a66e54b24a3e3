// ShellExecuteEx: headless runs record the page; the desktop starts the page opener with the
// path as its one argument (fork and execve, never a shell) and does not wait for it. A page
// that cannot be opened (no such file, no opener, an opener that fails) gets one line on
// standard error.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/ascii.h"
#include "common/utf8.h"
#include "platform/shell/shell.h"
#include "platform/shell/shell_events.h"
#include "platform/system/errors.h"
#include "platform/system/paths.h"

extern char** environ;

namespace {

struct PageSettings {
  bool launch = false;
  std::string opener = "xdg-open";
};

PageSettings& pageSettings() {
  static auto* settings = new PageSettings;
  return *settings;
}

bool isUrl(const std::string& target) {
  return target.find("://") != std::string::npos || target.rfind("mailto:", 0) == 0;
}

bool isVerbOpen(LPCWSTR verb) {
  return !verb || !*verb || sameIgnoringAsciiCase(std::u16string_view(verb), u"open");
}

bool isExecutableFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The opener's file: a name with "/" as it is, otherwise the first match on PATH.
std::string resolveProgram(const std::string& program) {
  if (program.empty()) return {};
  if (program.find('/') != std::string::npos)
    return isExecutableFile(program) ? program : std::string();
  const char* pathVariable = std::getenv("PATH");
  std::string searchPath =
      pathVariable && *pathVariable ? pathVariable : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= searchPath.size()) {
    std::size_t end = searchPath.find(':', start);
    if (end == std::string::npos) end = searchPath.size();
    std::string folder = searchPath.substr(start, end - start);
    std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + program;
    if (isExecutableFile(candidate)) return candidate;
    start = end + 1;
  }
  return {};
}

// One line on standard error about a page that cannot be opened, written with one write() so
// that it stays whole (it may come from the watching process below).
std::string pageNotOpened(const std::string& target, const std::string& why) {
  return std::string(program_invocation_short_name) + ": the page " + target +
         " cannot be opened: " + why;
}

void sayPageNotOpened(const std::string& target, const std::string& why) {
  const std::string line = pageNotOpened(target, why) + "\n";
  [[maybe_unused]] ssize_t written = write(STDERR_FILENO, line.data(), line.size());
}

// Writes `start`, then `code` in decimal and a line end, in one write() and without anything
// that may take a lock (it runs in a forked copy of a process that has threads).
void writeEndLine(const std::string& start, int code) {
  char line[512];
  std::size_t length = std::min(start.size(), sizeof line - 16);
  std::copy_n(start.data(), length, line);
  char digits[12];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + code % 10);
    code /= 10;
  } while (code > 0 && count < 12);
  while (count > 0) line[length++] = digits[--count];
  line[length++] = '\n';
  [[maybe_unused]] ssize_t written = write(STDERR_FILENO, line, length);
}

// Starts `program` with the one argument `target` and does not wait for it. A detached watcher
// (a second fork, so no child is left to reap; it keeps none of the program's descriptors but
// standard input, output and error) starts the opener with standard input, output and
// error on /dev/null, waits for it and, when it cannot start or ends with a code other than 0,
// says so on standard error. The message is made before forking: the watcher only waits and
// writes.
bool startDetached(const std::string& program, const std::string& target) {
  std::string argument0 = program;
  std::string argument1 = target;
  char* arguments[] = {argument0.data(), argument1.data(), nullptr};
  const std::string name = program.substr(program.find_last_of('/') + 1);
  const std::string failed = pageNotOpened(target, name + " ended with code ");
  pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    pid_t watcher = fork();
    if (watcher == 0) {
      setsid();
      // The watcher outlives nothing of the program's: its sockets and files are not kept open.
      if (close_range(3, ~0u, 0) != 0) {
        for (int descriptor = 3; descriptor < 1024; ++descriptor) close(descriptor);
      }
      pid_t opener = fork();
      if (opener == 0) {
        int devNull = open("/dev/null", O_RDWR);
        if (devNull >= 0) {
          dup2(devNull, STDIN_FILENO);
          dup2(devNull, STDOUT_FILENO);
          dup2(devNull, STDERR_FILENO);
          if (devNull > STDERR_FILENO) close(devNull);
        }
        execve(program.c_str(), arguments, environ);
        _exit(127);
      }
      int status = 0;
      while (opener > 0 && waitpid(opener, &status, 0) < 0 && errno == EINTR) {
      }
      if (opener < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        writeEndLine(failed, opener < 0 ? 127 : WIFEXITED(status) ? WEXITSTATUS(status) : 128);
      _exit(0);
    }
    _exit(watcher < 0 ? 1 : 0);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

BOOL ShellExecuteEx(SHELLEXECUTEINFO* info) {
  if (!info || !info->lpFile || !*info->lpFile || !isVerbOpen(info->lpVerb)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  info->hProcess = nullptr;
  std::string utf8 = toUtf8(info->lpFile);
  std::string target = isUrl(utf8) ? utf8 : hostPath(info->lpFile);
  const PageSettings& settings = pageSettings();
  if (!settings.launch) {
    recordShellEvent("open " + target);
    return TRUE;
  }
  if (!isUrl(target)) {
    struct stat fileInfo {};
    if (stat(target.c_str(), &fileInfo) != 0) {
      sayPageNotOpened(target, "there is no such file");
      SetLastError(ERROR_FILE_NOT_FOUND);
      return FALSE;
    }
    // A relative path that looks like an option stays a path.
    if (target[0] == '-') target = "./" + target;
  }
  std::string program = resolveProgram(settings.opener);
  if (program.empty()) {
    sayPageNotOpened(target, "no program to open it was found (" + settings.opener +
                                 ", of the package xdg-utils)");
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  if (!startDetached(program, target)) {
    sayPageNotOpened(target, settings.opener + " could not be started");
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  return TRUE;
}

void deviceSetLaunchPages(bool launch) { pageSettings().launch = launch; }

void deviceSetPageOpener(const std::string& program) { pageSettings().opener = program; }
