// The headless backend (internal to platform/device/): virtual time, no window, input from a
// script or from the injection calls of tests.
#pragma once

#include <memory>

#include "platform/device/script_runner.h"
#include "platform/machine/backend.h"

struct HeadlessBackend : VirtualTimeBackend {
  std::unique_ptr<ScriptRunner> script;
  // Time slept since the script ended; a program that only sleeps and peeks (a modal wait) is
  // ended once a second of it has passed.
  std::uint64_t sleptAfterScript = 0;

  bool waitForInput(std::uint64_t deadline) override;
  void pollInput() override;
  void sleep(std::uint32_t ms) override;
};
