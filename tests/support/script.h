// Running script input on the headless device in tests, as a scripted run feeds the program: the
// nested loops (a pop-up menu, the tap-and-hold wait, a message box) take it as they wait.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/device/script.h"

// Runs the script lines, then the steps, to their end, letting virtual time pass while they wait
// (at most 10 s of it); a test failure when they do not finish.
void runScript(const std::vector<std::string>& lines,
               const std::function<void(ScriptSteps&)>& steps = {});
