// A private X server (Xvfb) for the desktop tests: started once per test suite on a display
// number it picks itself; tests skip when Xvfb is not installed or does not start.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

struct XvfbServer {
  pid_t pid = -1;
  std::string display;  // ":N"
};

inline bool executableOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= folders.size()) {
    std::size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    std::string candidate = folders.substr(start, end - start) + "/" + name;
    if (end > start && ::access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

inline void stopXvfb(XvfbServer& server) {
  if (server.pid <= 0) return;
  ::kill(server.pid, SIGTERM);
  ::waitpid(server.pid, nullptr, 0);
  server.pid = -1;
}

// Xvfb tells the display number it took on a pipe (-displayfd) once it accepts connections.
inline std::optional<XvfbServer> startXvfb() {
  if (!executableOnPath("Xvfb")) return std::nullopt;
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return std::nullopt;
  pid_t pid = ::fork();
  if (pid < 0) return std::nullopt;
  if (pid == 0) {
    ::close(pipeEnds[0]);
    std::string fd = std::to_string(pipeEnds[1]);
    int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x800x24", "-nolisten",
             "tcp", "-noreset", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(pipeEnds[1]);
  XvfbServer server{pid, {}};
  std::string number;
  pollfd wait{pipeEnds[0], POLLIN, 0};
  while (::poll(&wait, 1, 10000) > 0) {
    char c;
    if (::read(pipeEnds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  ::close(pipeEnds[0]);
  if (number.empty()) {
    stopXvfb(server);
    return std::nullopt;
  }
  server.display = ":" + number;
  return server;
}

// A test suite's own server on top of its base fixture: started before the suite's first test and
// stopped after its last. `server` is empty when none could start; SetUp then skips.
template <typename Base>
class WithXvfb : public Base {
 protected:
  static inline std::optional<XvfbServer> server;

  static void SetUpTestSuite() { server = startXvfb(); }
  static void TearDownTestSuite() {
    if (server) stopXvfb(*server);
    server.reset();
  }
};
