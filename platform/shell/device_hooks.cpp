// Where the shell joins the device: the window manager's hooks for the windows of other copies
// of the program, the idle hook that takes their raise requests, and the menu bar opened from
// the keyboard.
#include "platform/machine/machine.h"
#include "platform/shell/menu_windows.h"
#include "platform/shell/shell.h"
#include "platform/shell/single_instance.h"

namespace {

bool raiseForeignWindow(HWND hwnd, BOOL* result) {
  bool asked = false;
  if (!raisePeerWindow(hwnd, &asked)) return false;
  *result = asked ? TRUE : FALSE;
  return true;
}

bool sendForeignData(HWND hwnd, const COPYDATASTRUCT* data, LRESULT* result) {
  bool delivered = false;
  if (!sendPeerData(hwnd, data, &delivered)) return false;
  *result = delivered ? TRUE : FALSE;
  return true;
}

}  // namespace

void installShellDeviceHooks() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  deviceSetForeignWindowHooks(findPeerWindow, raiseForeignWindow);
  deviceSetForeignDataHook(sendForeignData);
  deviceAddIdleHook(deviceServeInstanceRequests);
  deviceSetKeyMenuHook(openMenuBarFromKeyboard);
}
