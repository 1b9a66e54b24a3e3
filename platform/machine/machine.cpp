// The device's low record, its backend, the hooks of the modules above and the end of a run.
#include "platform/machine/machine_state.h"

#include <cstdio>
#include <cstdlib>

#include "platform/machine/screen.h"
#include "platform/system/process.h"

Machine& machine() {
  // Never destroyed: the process may end from anywhere.
  static Machine* m = new Machine;
  return *m;
}

bool VirtualTimeBackend::waitForInput(std::uint64_t deadline) {
  if (deadline == kNoDeadline) return false;
  advanceTo(deadline);
  return true;
}

Backend& deviceBackend() {
  Machine& m = machine();
  if (!m.backend) {
    auto virtualTime = std::make_unique<VirtualTimeBackend>();
    VirtualTimeBackend* clock = virtualTime.get();
    machineUseBackend(std::move(virtualTime), clock);
  }
  return *m.backend;
}

void machineUseBackend(std::unique_ptr<Backend> backend, VirtualTimeBackend* virtualTime) {
  Machine& m = machine();
  m.virtualTime = virtualTime;
  m.backend = std::move(backend);
}

void releaseBackend() {
  Machine& m = machine();
  m.virtualTime = nullptr;
  m.backend.reset();
}

bool deviceKeepsVirtualTime() { return machine().virtualTime != nullptr; }

void deviceSetForeignWindowHooks(FindForeignWindowHook find, RaiseForeignWindowHook raise) {
  machine().findForeignWindow = find;
  machine().raiseForeignWindow = raise;
}

void deviceSetForeignDataHook(SendForeignDataHook send) { machine().sendForeignData = send; }

void deviceSetKeyMenuHook(KeyMenuHook hook) { machine().keyMenu = hook; }

void deviceAddIdleHook(void (*hook)()) {
  if (hook) machine().idleHooks.push_back(hook);
}

double deviceScale() { return machine().scale; }

void deviceInputEnded() {
  if (machine().running) deviceEndRun(deviceEndOfInputCode());
  std::fputs("GetMessageW: no input can ever arrive (no input source and no timer)\n", stderr);
  std::abort();
}

void deviceEndRun(int code) {
  // The exit hooks release the backend (registered by deviceMain); without them it goes here.
  releaseBackend();
  deviceExitProcess(static_cast<UINT>(code));
}
