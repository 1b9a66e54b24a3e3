// SHCreateMenuBar: the bar along the bottom of the screen, its buttons and their pop-ups.
#include <memory>

#include "common/ascii.h"
#include "platform/gdi/gdi.h"
#include "platform/shell/menu_bar_description.h"
#include "platform/shell/menu_style.h"
#include "platform/shell/menu_windows.h"
#include "platform/shell/shell.h"
#include "platform/shell/single_instance.h"
#include "platform/system/errors.h"
#include "platform/system/menus.h"
#include "platform/system/resources.h"
#include "platform/text/text.h"
#include "platform/window/window.h"

namespace {

// False when no RT_RCDATA resource has this id or when parseMenuBarDescription rejects its bytes.
bool readDescription(HINSTANCE instance, UINT id, MenuBarDescription* description) {
  HRSRC resource = FindResourceW(instance, MAKEINTRESOURCEW(static_cast<WORD>(id)), RT_RCDATA);
  if (!resource) return false;
  HGLOBAL loaded = LoadResource(instance, resource);
  const auto* bytes = static_cast<const BYTE*>(LockResource(loaded));
  return parseMenuBarDescription(bytes, SizeofResource(instance, resource), description);
}

std::u16string loadString(HINSTANCE instance, UINT id) {
  // An id of 0 means the button has no label.
  if (id == 0) return {};
  const WCHAR* text = nullptr;
  // With a buffer length of 0, LoadStringW stores a pointer to the resource's own text and returns
  // its length; that text is not terminated, so the length bounds the copy.
  int length = LoadStringW(instance, id, reinterpret_cast<LPWSTR>(&text), 0);
  return length > 0 && text ? std::u16string(text, static_cast<std::size_t>(length))
                            : std::u16string();
}

// Buttons from the description, or (SHCMBF_HMENU) one per pop-up of the menu.
bool makeButtons(const SHMENUBARINFO& info, MenuBar& bar) {
  // An empty bar succeeds with no buttons and no menu.
  if (info.dwFlags & SHCMBF_EMPTYBAR) return true;
  if (info.dwFlags & SHCMBF_HMENU) {
    // Here nToolBarId names a menu. Each pop-up item becomes a drop-down whose subMenu is its own
    // index i, so GetSubMenu(bar.menu, i) finds it. Other items get NOMENU, and a tap posts their
    // id as a command.
    bar.menu = LoadMenuW(info.hInstRes, MAKEINTRESOURCEW(static_cast<WORD>(info.nToolBarId)));
    const MenuData* data = findMenuData(bar.menu);
    if (!data) return false;
    for (std::size_t i = 0; i < data->items.size(); ++i) {
      const MenuItemData& item = data->items[i];
      bool popup = (item.flags & MF_POPUP) != 0;
      bar.buttons.push_back(MenuBarButton{item.id,
                                          TBSTATE_ENABLED,
                                          popup ? TBSTYLE_DROPDOWN : TBSTYLE_BUTTON,
                                          menuLabel(item.text),
                                          popup ? static_cast<WORD>(i) : NOMENU,
                                          {}});
    }
    return true;
  }
  MenuBarDescription description;
  if (!readDescription(info.hInstRes, info.nToolBarId, &description)) return false;
  // The described buttons' subMenu values are indexes into this menu.
  bar.menu = LoadMenuW(info.hInstRes, MAKEINTRESOURCEW(description.menuId));
  if (!bar.menu) return false;
  for (const DescribedButton& described : description.buttons) {
    bar.buttons.push_back(MenuBarButton{described.command,
                                        static_cast<BYTE>(described.state),
                                        static_cast<BYTE>(described.style),
                                        menuLabel(loadString(info.hInstRes, described.labelString)),
                                        described.subMenu,
                                        {}});
  }
  return true;
}

// Buttons are laid out left to right from x = 0, each as wide as its label plus padding on both
// sides. With a padding of 4, labels 30 and 40 pixels wide give 0–38 and 38–86. Hidden buttons get
// zero width, so buttonAt can never hit them.
void layoutButtons(MenuBar& bar) {
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT font = createMenuFont(true);
  HGDIOBJ oldFont = SelectObject(dc, font);
  int x = 0;
  for (MenuBarButton& button : bar.buttons) {
    int width = 0;
    if (!(button.state & TBSTATE_HIDDEN)) {
      SIZE size{};
      GetTextExtentPoint32W(dc, button.label.c_str(), static_cast<int>(button.label.size()), &size);
      width = size.cx + 2 * kMenuBarButtonPadding;
    }
    // The top starts at 1, leaving row 0 for the line paintBar draws across the bar.
    button.rect = RECT{x, 1, x + width, MENU_BAR_HEIGHT};
    x += width;
  }
  SelectObject(dc, oldFont);
  DeleteObject(font);
  DeleteDC(dc);
}

void paintBar(HDC dc, const MenuBar& bar, int width) {
  HBRUSH background = CreateSolidBrush(bar.background);
  RECT whole{0, 0, width, MENU_BAR_HEIGHT};
  FillRect(dc, &whole, background);
  DeleteObject(background);
  HPEN line = CreatePen(PS_SOLID, 1, kMenuBarTopLine);
  HGDIOBJ oldPen = SelectObject(dc, line);
  MoveToEx(dc, 0, 0, nullptr);
  LineTo(dc, width, 0);
  SelectObject(dc, oldPen);
  DeleteObject(line);

  HFONT font = createMenuFont(true);
  HGDIOBJ oldFont = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  for (std::size_t i = 0; i < bar.buttons.size(); ++i) {
    const MenuBarButton& button = bar.buttons[i];
    if (button.state & TBSTATE_HIDDEN) continue;
    COLORREF color = (button.state & TBSTATE_ENABLED) ? kMenuBarText : kMenuGreyText;
    if (static_cast<int>(i) == bar.pressed) {
      HBRUSH pressed = CreateSolidBrush(kMenuHighlight);
      FillRect(dc, &button.rect, pressed);
      DeleteObject(pressed);
      color = kMenuHighlightText;
    }
    SetTextColor(dc, color);
    // This centres the label vertically: a rect from 1 to 26 with a text height of 15 gives top =
    // 1 + (25 − 15) / 2 = 6.
    int top = button.rect.top + (button.rect.bottom - button.rect.top - metrics.tmHeight) / 2;
    ExtTextOutW(dc, button.rect.left + kMenuBarButtonPadding, top, 0, nullptr, button.label.c_str(),
                static_cast<UINT>(button.label.size()), nullptr);
  }
  SelectObject(dc, oldFont);
  DeleteObject(font);
}

// The test starts at y = 0 rather than rect.top, so a tap on the top line still hits a button;
// returns the first hit or -1.
int buttonAt(const MenuBar& bar, int x, int y) {
  for (std::size_t i = 0; i < bar.buttons.size(); ++i) {
    const RECT& r = bar.buttons[i].rect;
    if (x >= r.left && x < r.right && y >= 0 && y < r.bottom) return static_cast<int>(i);
  }
  return -1;
}

// UpdateWindow repaints at once, so the highlight is on screen before tapButton enters the
// pop-up's loop.
void setPressed(HWND hwnd, int index) {
  MenuBar* bar = menuBarOfWindow(hwnd);
  if (!bar || bar->pressed == index) return;
  bar->pressed = index;
  InvalidateRect(hwnd, nullptr, FALSE);
  UpdateWindow(hwnd);
}

void tapButton(HWND hwnd, int index) {
  MenuBar* bar = menuBarOfWindow(hwnd);
  if (!bar) return;
  // The button and the owner are copied because the pop-up loop may destroy the bar, and
  // WM_NCDESTROY deletes the record these come from.
  MenuBarButton button = bar->buttons[index];
  HWND owner = bar->owner;
  if (!(button.state & TBSTATE_ENABLED)) return;
  HMENU popup = popupOfButton(*bar, button);
  if (!popup) {
    // A button without a pop-up only posts its command to the owner.
    PostMessageW(owner, WM_COMMAND, MAKEWPARAM(button.command, 0), 0);
    return;
  }
  setPressed(hwnd, index);
  PopupAnchor anchor = popupAnchorOf(hwnd, button);
  // runPopupMenu blocks until the pop-up closes; TPM_RETURNCMD makes it return the chosen command,
  // 0 for none.
  UINT chosen = runPopupMenu(popup, anchor.flags, anchor.x, anchor.y);
  // The bar (and its record) may be gone by now.
  if (IsWindow(hwnd)) setPressed(hwnd, -1);
  // The copied owner is used, so the command is posted even when the bar is already gone.
  if (chosen) PostMessageW(owner, WM_COMMAND, MAKEWPARAM(static_cast<int>(chosen), 0), 0);
}

const MenuBarButton* buttonWithCommand(const MenuBar& bar, UINT command) {
  for (const MenuBarButton& button : bar.buttons) {
    if (button.command == command) return &button;
  }
  return nullptr;
}

}  // namespace

// Checking the window procedure keeps another window's GWL_USERDATA from being read as a MenuBar.
MenuBar* menuBarOfWindow(HWND barWindow) {
  if (!IsWindow(barWindow) ||
      reinterpret_cast<WNDPROC>(GetWindowLongW(barWindow, GWL_WNDPROC)) != menuBarWindowProc) {
    return nullptr;
  }
  return reinterpret_cast<MenuBar*>(GetWindowLongW(barWindow, GWL_USERDATA));
}

HMENU popupOfButton(const MenuBar& bar, const MenuBarButton& button) {
  if (button.subMenu == NOMENU || !bar.menu) return nullptr;
  return GetSubMenu(bar.menu, button.subMenu);
}

PopupAnchor popupAnchorOf(HWND barWindow, const MenuBarButton& button) {
  // The anchor is the button's left edge at the top of the bar, in screen coordinates;
  // TPM_BOTTOMALIGN opens the pop-up upward from there.
  POINT corner{button.rect.left, 0};
  ClientToScreen(barWindow, &corner);
  return PopupAnchor{corner.x, corner.y, TPM_LEFTALIGN | TPM_BOTTOMALIGN | TPM_RETURNCMD};
}

LRESULT CALLBACK menuBarWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The record is null while CreateWindowExW runs (SHCreateMenuBar stores it afterwards) and after
  // WM_NCDESTROY, so every case checks it.
  MenuBar* bar = menuBarOfWindow(hwnd);
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(hwnd, &paint);
      RECT client{};
      GetClientRect(hwnd, &client);
      if (bar) paintBar(dc, *bar, client.right);
      EndPaint(hwnd, &paint);
      return 0;
    }
    // Erasing is skipped because paintBar fills the whole bar.
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN:
      if (bar) {
        int index = buttonAt(*bar, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        if (index >= 0) tapButton(hwnd, index);
      }
      return 0;
    // lParam is a button's command; the answer is that button's pop-up, or 0.
    case SHCMBM_GETSUBMENU: {
      const MenuBarButton* button =
          bar ? buttonWithCommand(*bar, static_cast<UINT>(lParam)) : nullptr;
      return button ? reinterpret_cast<LRESULT>(popupOfButton(*bar, *button)) : 0;
    }
    case SHCMBM_GETMENU: return bar ? reinterpret_cast<LRESULT>(bar->menu) : 0;
    case WM_NCDESTROY:
      if (bar) {
        // The user data is cleared first so later lookups see no record; the bar owns both the
        // menu and the record.
        SetWindowLongW(hwnd, GWL_USERDATA, 0);
        if (bar->menu) DestroyMenu(bar->menu);
        delete bar;
      }
      return 0;
    default: return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

BOOL SHCreateMenuBar(SHMENUBARINFO* info) {
  if (!info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // hwndMB stays null on every failure path below.
  info->hwndMB = nullptr;
  auto bar = std::make_unique<MenuBar>();
  bar->owner = info->hwndParent;
  bar->background = (info->dwFlags & SHCMBF_COLORBK) ? info->clrBk : kMenuBarBackground;
  if (!makeButtons(*info, *bar)) {
    // The menu makeButtons may have loaded is destroyed here; the unique_ptr frees the record.
    if (bar->menu) DestroyMenu(bar->menu);
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return FALSE;
  }
  layoutButtons(*bar);
  ensureShellClasses();
  int width = GetSystemMetrics(SM_CXSCREEN);
  // The bar spans the screen's width along its bottom MENU_BAR_HEIGHT rows.
  int top = GetSystemMetrics(SM_CYSCREEN) - MENU_BAR_HEIGHT;
  DWORD style = WS_POPUP | ((info->dwFlags & SHCMBF_HIDDEN) ? 0 : WS_VISIBLE);
  HWND hwnd = CreateWindowExW(WS_EX_NOACTIVATE, kMenuBarClass, u"", style, 0, top, width,
                              MENU_BAR_HEIGHT, info->hwndParent, nullptr, nullptr, nullptr);
  if (!hwnd) {
    if (bar->menu) DestroyMenu(bar->menu);
    return FALSE;
  }
  // From here the window owns the record; WM_NCDESTROY deletes it.
  SetWindowLongW(hwnd, GWL_USERDATA, reinterpret_cast<LONG_PTR>(bar.release()));
  InvalidateRect(hwnd, nullptr, TRUE);
  info->hwndMB = hwnd;
  // The window that carries the menu bar is the program's main window: the one a second copy
  // of the program looks for.
  if (info->hwndParent) devicePublishInstanceWindow(info->hwndParent);
  return TRUE;
}

// This finds where a command can be tapped. Visible bars are walked in window order, and the first
// match wins. A plain button gives its centre for both points and marks the place as a button. A
// pop-up item gives the button's centre and the item's centre within the pop-up, laid out and
// anchored as tapButton would show it; it counts as enabled only if the button is enabled and the
// item is choosable.
bool locateMenuCommand(UINT command, MenuCommandPlace* place) {
  for (HWND hwnd = FindWindowW(kMenuBarClass, nullptr); hwnd; hwnd = GetWindow(hwnd, GW_HWNDNEXT)) {
    MenuBar* bar = menuBarOfWindow(hwnd);
    if (!bar || !IsWindowVisible(hwnd)) continue;
    for (const MenuBarButton& button : bar->buttons) {
      POINT centre{(button.rect.left + button.rect.right) / 2,
                   (button.rect.top + button.rect.bottom) / 2};
      ClientToScreen(hwnd, &centre);
      HMENU popup = popupOfButton(*bar, button);
      if (!popup) {
        if (button.command != command) continue;
        *place =
            MenuCommandPlace{hwnd, centre, centre, (button.state & TBSTATE_ENABLED) != 0, true};
        return true;
      }
      const MenuData* data = findMenuData(popup);
      if (!data) continue;
      for (std::size_t i = 0; i < data->items.size(); ++i) {
        const MenuItemData& item = data->items[i];
        // Separators and nested pop-ups are never targets.
        if ((item.flags & (MF_POPUP | MF_SEPARATOR)) || item.id != command) continue;
        PopupLayout layout = layoutPopup(*data);
        PopupAnchor anchor = popupAnchorOf(hwnd, button);
        RECT shown = placePopup(layout.width, layout.height, anchor.flags, anchor.x, anchor.y);
        const RECT& r = layout.items[i];
        POINT itemCentre{shown.left + (r.left + r.right) / 2, shown.top + (r.top + r.bottom) / 2};
        *place =
            MenuCommandPlace{hwnd, centre, itemCentre,
                             (button.state & TBSTATE_ENABLED) != 0 && isChoosable(item), false};
        return true;
      }
    }
  }
  return false;
}

namespace {

// The button the keyboard opens: the first with a pop-up for F10, else the first whose label
// starts with the letter; -1 for none.
int keyboardButton(const MenuBar& bar, WCHAR letter) {
  for (std::size_t i = 0; i < bar.buttons.size(); ++i) {
    const MenuBarButton& button = bar.buttons[i];
    if (button.state & TBSTATE_HIDDEN) continue;
    bool wanted = letter == 0 ? popupOfButton(bar, button) != nullptr
                              : !button.label.empty() && asciiLower(button.label[0]) == letter;
    if (wanted) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

bool openMenuBarFromKeyboard(HWND owner, WCHAR letter) {
  // The letter is lowered so an upper-case letter finds the same button.
  letter = asciiLower(letter);
  for (HWND hwnd = FindWindowW(kMenuBarClass, nullptr); hwnd; hwnd = GetWindow(hwnd, GW_HWNDNEXT)) {
    MenuBar* bar = menuBarOfWindow(hwnd);
    // Only visible bars that belong to this owner are considered.
    if (!bar || bar->owner != owner || !IsWindowVisible(hwnd)) continue;
    int index = keyboardButton(*bar, letter);
    if (index < 0) continue;
    // tapButton runs a pop-up to its end before this returns true.
    tapButton(hwnd, index);
    return true;
  }
  return false;
}
