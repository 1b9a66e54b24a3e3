// Where the device's modules hook in at set-up: each control module adds the registration of its
// window class below, each module with script commands its registration call.
#include "platform/controls/controls.h"
#include "platform/device/device.h"
#include "platform/device/script.h"
#include "platform/shell/shell.h"

void registerDeviceClasses() {
  // "edit", "SysListView32" and "msctls_progress32", with a null instance.
  registerDeviceControlClasses();
}

void registerDeviceScriptCommands() {
  // The shell's device hooks, and its commands "menu", "print-clipboard", "print-events" and
  // "clipboard".
  installShellDeviceHooks();
  registerShellScriptCommands();
}
