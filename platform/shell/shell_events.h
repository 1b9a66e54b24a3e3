// The shell events log (internal to platform/shell/): what the headless device did instead of
// opening pages and playing sounds.
#pragma once

#include <string>

void recordShellEvent(std::string line);
