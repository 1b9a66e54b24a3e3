// The records behind menu handles, for the device's menu bar and pop-up menus (internal to
// platform/). Read them; change them only through the menu calls.
#pragma once

#include <string>
#include <vector>

#include "platform/win_types.h"

struct MenuItemData {
  std::u16string text;
  UINT id = 0;
  // MF_SEPARATOR, MF_POPUP, MF_CHECKED, MF_GRAYED, MF_DISABLED.
  UINT flags = 0;
  // The sub-menu of a pop-up item, NULL otherwise.
  HMENU submenu = nullptr;
};

struct MenuData {
  std::vector<MenuItemData> items;
};

// The record of a live menu handle, null otherwise.
const MenuData* findMenuData(HMENU menu);
// Number of menus alive (for leak checks in tests).
int deviceLiveMenus();
