// For tests of calls that must never wait (on a FIFO, say): should the call wait after all, the
// test process ends with a message after a generous while, so the fault fails the test instead
// of stopping the run.
#pragma once

#include <signal.h>
#include <unistd.h>

struct HangGuard {
  explicit HangGuard(unsigned seconds = 60) {
    struct sigaction action {};
    action.sa_handler = [](int) {
      static constexpr char kMessage[] = "HangGuard: the call under test is still waiting; ended\n";
      [[maybe_unused]] ssize_t written = ::write(2, kMessage, sizeof kMessage - 1);
      ::_exit(1);
    };
    ::sigaction(SIGALRM, &action, nullptr);
    ::alarm(seconds);
  }
  ~HangGuard() { ::alarm(0); }
  HangGuard(const HangGuard&) = delete;
  HangGuard& operator=(const HangGuard&) = delete;
};
