// The headless backend (internal to platform/device/): virtual time, no window, input from a
// script or from the injection calls of tests.
#pragma once

#include <memory>

#include "platform/device/backend.h"
#include "platform/device/script_runner.h"

struct HeadlessBackend : Backend {
  std::uint64_t clock = 0;
  std::unique_ptr<ScriptRunner> script;
  // Time slept since the script ended; a program that only sleeps and peeks (a modal wait) is
  // ended once a second of it has passed.
  std::uint64_t sleptAfterScript = 0;

  std::uint64_t now() override { return clock; }
  bool waitForInput(std::uint64_t deadline) override;
  void pollInput() override;
  void sleep(std::uint32_t ms) override;
  void present(const Surface&) override {}
  void advanceTo(std::uint64_t time) {
    if (time > clock) clock = time;
  }
};
