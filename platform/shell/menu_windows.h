// The shell's menu windows (internal to platform/shell/): pop-up geometry and painting, the
// pop-up loop, and the menu bar's record.
#pragma once

#include <string>
#include <vector>

#include "platform/system/menu_data.h"
#include "platform/win_types.h"
#include "platform/window/window_types.h"

LRESULT CALLBACK menuBarWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK popupMenuWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Pop-up menus. Item rectangles are in the pop-up window's coordinates (inside a 1-pixel border).
struct PopupLayout {
  int width = 0;
  int height = 0;
  std::vector<RECT> items;
};
PopupLayout layoutPopup(const MenuData& menu);
// Where a pop-up of this size shows for TrackPopupMenuEx's point and alignment flags, kept
// inside the work area; screen coordinates.
RECT placePopup(int width, int height, UINT flags, int x, int y);
// Not a separator, not greyed or disabled, not a pop-up item.
bool isChoosable(const MenuItemData& item);
// The text as shown: "&" marks removed ("&&" stays one "&").
std::u16string menuLabel(const std::u16string& text);
void paintPopup(HDC dc, const MenuData& menu, const PopupLayout& layout, int highlighted);

// Runs a pop-up menu at (x, y): the chosen command, or 0 when it was dismissed.
UINT runPopupMenu(HMENU menu, UINT flags, int x, int y);

// The menu bar.
struct MenuBarButton {
  UINT command = 0;
  BYTE state = 0;
  BYTE style = 0;
  std::u16string label;
  WORD subMenu = 0;  // index of its pop-up in the bar's menu, NOMENU for none
  RECT rect{};       // bar window coordinates
};
struct MenuBar {
  HWND owner = nullptr;
  HMENU menu = nullptr;
  std::vector<MenuBarButton> buttons;
  COLORREF background = 0;
  int pressed = -1;
};
// The pop-up of a button, NULL when it has none.
HMENU popupOfButton(const MenuBar& bar, const MenuBarButton& button);
// Where a button's pop-up opens: its left edge on the bar's top edge, above the bar.
struct PopupAnchor {
  int x = 0;
  int y = 0;
  UINT flags = 0;
};
PopupAnchor popupAnchorOf(HWND barWindow, const MenuBarButton& button);
MenuBar* menuBarOfWindow(HWND barWindow);

// Where the item with a command sits on the screen: its button's centre, and its pop-up as it
// opens (for the script's menu command). False when no visible menu bar has such an item.
struct MenuCommandPlace {
  HWND bar = nullptr;
  POINT buttonCentre{};
  POINT itemCentre{};
  bool choosable = false;
  bool isButton = false;  // a button without a pop-up: its tap is the choice
};
bool locateMenuCommand(UINT command, MenuCommandPlace* place);

// The keyboard's way into the menu bar of `owner` (the window the bar was made for): `letter` 0
// (F10) opens the first button's pop-up, a letter the pop-up of the first button whose label
// starts with it (case ignored), as a tap on that button does. False when no visible bar of
// `owner` has such a button.
bool openMenuBarFromKeyboard(HWND owner, WCHAR letter);
