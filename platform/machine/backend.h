// The boundary between the device and what runs it: time, waiting for input, presenting the
// screen. The headless backend keeps virtual time and takes its input from a script (or from
// tests); a desktop backend uses real time, a window and the desktop's input, and turns its
// events into input through the device's injection calls (platform/device/device.h).
#pragma once

#include <cstdint>
#include <limits>

#include "platform/gdi/surface.h"

inline constexpr std::uint64_t kNoDeadline = std::numeric_limits<std::uint64_t>::max();

struct Backend {
  virtual ~Backend() = default;
  // Milliseconds since the device started.
  virtual std::uint64_t now() = 0;
  // The program waits for a message and none is there: block until input has been injected or
  // the time has reached `deadline` (the next timer; kNoDeadline: none). Returns false when no
  // input will ever come again (the run is over).
  virtual bool waitForInput(std::uint64_t deadline) = 0;
  // The program looks for a message (PeekMessageW, Sleep) and none is there: inject input that
  // is ready now, without blocking and without letting time pass.
  virtual void pollInput() = 0;
  // Sleep: let `ms` pass.
  virtual void sleep(std::uint32_t ms) = 0;
  // The queue went idle: show the screen.
  virtual void present(const Surface& screen) = 0;
};

// Virtual time, which passes only when the program waits or sleeps, and no input source: waiting
// with no timer due means no input can ever come. The headless backend (platform/device/) adds
// its script on top; until a backend is installed the device runs on one of these.
struct VirtualTimeBackend : Backend {
  std::uint64_t clock = 0;

  std::uint64_t now() override { return clock; }
  bool waitForInput(std::uint64_t deadline) override;
  void pollInput() override {}
  void sleep(std::uint32_t ms) override { clock += ms; }
  void present(const Surface&) override {}
  void advanceTo(std::uint64_t time) {
    if (time > clock) clock = time;
  }
};

// The backend the device runs on: the one installed last (machineUseBackend), else a
// VirtualTimeBackend made at first use.
Backend& deviceBackend();
