// Registering the controls' window classes under the null instance (the device's own classes).
#include "platform/controls/control_common.h"

namespace controls {

namespace {

void registerDeviceClass(LPCWSTR name, WNDPROC procedure) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = procedure;
  windowClass.cbWndExtra = kExtraBytes;
  windowClass.hInstance = nullptr;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = name;
  // Registering again fails harmlessly: the class is there already.
  RegisterClassW(&windowClass);
}

}  // namespace

}  // namespace controls

void registerDeviceControlClasses() {
  controls::registerDeviceClass(WC_EDITW, controls::editWindowProc());
  controls::registerDeviceClass(WC_LISTVIEWW, controls::listViewWindowProc());
  controls::registerDeviceClass(PROGRESS_CLASSW, controls::progressWindowProc());
}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
  if (init == nullptr || init->dwSize != sizeof(INITCOMMONCONTROLSEX)) return FALSE;
  registerDeviceControlClasses();
  return TRUE;
}

void InitCommonControls() { registerDeviceControlClasses(); }
