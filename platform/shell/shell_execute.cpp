// ShellExecuteEx: headless runs record the page; the desktop starts the page opener with the
// path as its one argument (fork and execve, never a shell) and does not wait for it.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Starts `program` with the one argument `target`, detached (a second fork, so no child is left
// to reap); standard input and output go to /dev/null.
bool startDetached(const std::string& program, const std::string& target) {
  std::string argument0 = program;
  std::string argument1 = target;
  char* arguments[] = {argument0.data(), argument1.data(), nullptr};
  pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    pid_t grandchild = fork();
    if (grandchild == 0) {
      int devNull = open("/dev/null", O_RDWR);
      if (devNull >= 0) {
        dup2(devNull, STDIN_FILENO);
        dup2(devNull, STDOUT_FILENO);
        if (devNull > STDERR_FILENO) close(devNull);
      }
      setsid();
      execve(program.c_str(), arguments, environ);
      _exit(127);
    }
    _exit(grandchild < 0 ? 1 : 0);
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
      SetLastError(ERROR_FILE_NOT_FOUND);
      return FALSE;
    }
    // A relative path that looks like an option stays a path.
    if (target[0] == '-') target = "./" + target;
  }
  std::string program = resolveProgram(settings.opener);
  if (program.empty() || !startDetached(program, target)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  return TRUE;
}

void deviceSetLaunchPages(bool launch) { pageSettings().launch = launch; }

void deviceSetPageOpener(const std::string& program) { pageSettings().opener = program; }
