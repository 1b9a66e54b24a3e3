// The shell's hooks on the desktop (internal to platform/device/): the desktop clipboard, sounds
// through SDL audio, and pages opened by the desktop's page opener.
#pragma once

// Installs them (after the desktop backend has started SDL).
void installDesktopShellHooks();
