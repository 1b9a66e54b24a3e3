// Menus as data: menu handles, their items and the check and grey states. Nothing here draws;
// the menu bar and pop-up menus read the items through platform/system/menu_data.h.
#pragma once

#include <string>
#include <vector>

#include "platform/system/errors.h"
#include "platform/win_types.h"

inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_BYPOSITION = 0x0400;

inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_SEPARATOR = 0x0800;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_BITMAP = 0x0004;
inline constexpr UINT MF_OWNERDRAW = 0x0100;

inline constexpr UINT MF_ENABLED = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_UNCHECKED = 0x0000;
inline constexpr UINT MF_CHECKED = 0x0008;

HMENU CreateMenu();
HMENU CreatePopupMenu();
// Destroys the menu and the sub-menus of its pop-up items.
BOOL DestroyMenu(HMENU menu);

// A new item before position `position` (MF_BYPOSITION; -1 or past the end appends) or before
// the item with command `position` (MF_BYCOMMAND, searched in sub-menus too). `flags`: MF_STRING
// (text `text`), MF_SEPARATOR or MF_POPUP (`idOrSubmenu` is the HMENU, which the menu then owns),
// with MF_CHECKED, MF_GRAYED, MF_DISABLED. MF_BITMAP and MF_OWNERDRAW are refused.
BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR idOrSubmenu, LPCWSTR text);
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR idOrSubmenu, LPCWSTR text);

// By command (MF_BYCOMMAND, searched depth-first through sub-menus) or position
// (MF_BYPOSITION). Both return the previous state (MF_CHECKED / MF_UNCHECKED; MF_ENABLED,
// MF_GRAYED, MF_DISABLED), or -1 when there is no such item.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags);

// The item's flags; for a pop-up item the number of its items in the high byte. -1 if missing.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
int GetMenuItemCount(HMENU menu);
// The command of the item at `position`; -1 for a pop-up item or a bad position.
UINT GetMenuItemID(HMENU menu, int position);
HMENU GetSubMenu(HMENU menu, int position);

// A new menu made from a registered menu template (its top-level items are the pop-ups).
HMENU LoadMenuW(HINSTANCE instance, LPCWSTR name);

// Menu templates of the program (no Win32 counterpart). A pop-up is an item with MF_POPUP (or
// with items); its `id` is ignored.
struct MenuTemplateItem {
  std::u16string text;
  UINT id = 0;
  UINT flags = MF_STRING;
  std::vector<MenuTemplateItem> items = {};
};
void deviceRegisterMenu(UINT id, std::vector<MenuTemplateItem> items);
