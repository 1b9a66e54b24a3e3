// Where the device's modules hook in at set-up: each control module adds the registration of its
// window class below, each module with script commands its registration call.
#include "platform/device/device.h"
#include "platform/device/script.h"

void registerDeviceClasses() {
  // The controls ("edit", "SysListView32", "msctls_progress32") register here, with a null
  // instance (RegisterClassW with hInstance NULL).
}

void registerDeviceScriptCommands() {
  // The shell registers "menu", "print-clipboard", "print-events" and "clipboard" here.
}
