// SHHandleWMActivate and SHHandleWMSettingChange: the device has no input panel, so there is
// nothing to raise, lower or resize for; the activation state is kept in the record.
#include "platform/shell/shell.h"

BOOL SHHandleWMActivate(HWND, WPARAM wParam, LPARAM, SHACTIVATEINFO* info, DWORD) {
  if (info) info->fActive = (wParam & 0xFFFF) != 0 ? 1 : 0;
  return TRUE;
}

BOOL SHHandleWMSettingChange(HWND, WPARAM, LPARAM, SHACTIVATEINFO*) { return TRUE; }
