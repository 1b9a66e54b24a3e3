// The process: its identifier, and its end (the program's Exit command and its start-up checks
// end at once with a code, after the device has released what it holds: its exit hooks).
#pragma once

#include "platform/win_types.h"

// Runs the exit hooks (last registered first, each once), flushes standard output and error,
// and ends the process with `code`. No static destructors run. Never returns.
[[noreturn]] void deviceExitProcess(UINT code);
[[noreturn]] void ExitProcess(UINT code);

// Registers a hook for deviceExitProcess (e.g. the backend releasing the screen). A hook that
// calls deviceExitProcess itself changes the exit code; the remaining hooks still run, once.
void deviceAtExit(void (*hook)());

// The code a run ends with when its input ends while the program still runs (a scripted run
// whose script is over): 0 unless set. A program waiting on an answer that decides how it ends
// (a message before it ends with 1) sets that code for the time it waits.
void deviceSetEndOfInputCode(int code);
int deviceEndOfInputCode();

// The host's identifier of this process.
DWORD GetCurrentProcessId();
