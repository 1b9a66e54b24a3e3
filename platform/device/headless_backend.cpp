// The headless backend: virtual time that passes only when the program waits or sleeps.
#include "platform/device/headless_backend.h"

#include <algorithm>

#include "platform/machine/machine.h"
#include "platform/system/process.h"

namespace {

constexpr std::uint64_t kIdleSleepAfterScript = 1000;

}  // namespace

bool HeadlessBackend::waitForInput(std::uint64_t deadline) {
  if (!script) return VirtualTimeBackend::waitForInput(deadline);
  return script->step(clock, deadline, true) != ScriptProgress::Finished;
}

void HeadlessBackend::pollInput() {
  if (script) script->step(clock, clock, false);
}

void HeadlessBackend::sleep(std::uint32_t ms) {
  clock += ms;
  if (script && script->finished(clock)) {
    sleptAfterScript += ms;
    if (sleptAfterScript >= kIdleSleepAfterScript) deviceEndRun(deviceEndOfInputCode());
  }
}
