// The last error and process end.
#include "platform/system/process.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <vector>

#include "platform/system/errors.h"

namespace {

thread_local DWORD lastError = 0;
int endOfInputCode = 0;

std::vector<void (*)()>& exitHooks() {
  static std::vector<void (*)()> hooks;
  return hooks;
}

}  // namespace

DWORD GetLastError() { return lastError; }
void SetLastError(DWORD error) { lastError = error; }

void deviceAtExit(void (*hook)()) {
  if (hook) exitHooks().push_back(hook);
}

void deviceSetEndOfInputCode(int code) { endOfInputCode = code; }
int deviceEndOfInputCode() { return endOfInputCode; }

void deviceExitProcess(UINT code) {
  // Each hook is taken off the list before it runs, so a hook that ends the process itself
  // goes on with the remaining hooks, and none runs twice.
  while (!exitHooks().empty()) {
    void (*hook)() = exitHooks().back();
    exitHooks().pop_back();
    hook();
  }
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  _exit(static_cast<int>(code));
}

void ExitProcess(UINT code) { deviceExitProcess(code); }

DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }
