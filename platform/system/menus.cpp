// Menus as records behind handles, and the menu templates of the program.
#include "platform/system/menus.h"

#include <map>
#include <unordered_map>

#include "platform/system/handles.h"
#include "platform/system/menu_data.h"
#include "platform/system/module_table.h"

namespace {

// Records keyed by handle value. The static is built on first use and lives for the whole program.
std::unordered_map<std::uintptr_t, MenuData>& menus() {
  static std::unordered_map<std::uintptr_t, MenuData> table;
  return table;
}

// Templates keyed by numeric menu id. deviceRegisterMenu replaces any earlier template with the
// same id.
std::map<UINT, std::vector<MenuTemplateItem>>& menuTemplates() {
  static std::map<UINT, std::vector<MenuTemplateItem>> templates;
  return templates;
}

// Sets ERROR_INVALID_MENU_HANDLE when the handle is unknown. findMenuData does the same lookup
// without touching the last error.
MenuData* findMenu(HMENU menu) {
  auto found = menus().find(valueOfHandle(menu));
  if (found == menus().end()) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return nullptr;
  }
  return &found->second;
}

HMENU newMenu() {
  std::uintptr_t value = nextHandleValue();
  menus().emplace(value, MenuData{});
  return handleOfValue<HMENU>(value);
}

// A null menu means not found. The menu may be a sub-menu of the one searched, and index counts
// within its items.
struct ItemPlace {
  MenuData* menu = nullptr;
  std::size_t index = 0;
};

// By position, or by command depth-first through the sub-menus (pop-up items themselves are
// never matched by command).
ItemPlace findItem(MenuData& menu, UINT item, UINT flags, int depth = 0) {
  // By position, only the menu's own items are used; sub-menus are not searched.
  if (flags & MF_BYPOSITION) {
    return item < menu.items.size() ? ItemPlace{&menu, item} : ItemPlace{};
  }
  // The depth cap bounds the recursion. Pop-up items whose sub-menu is gone are skipped.
  if (depth > 32) return {};
  for (std::size_t i = 0; i < menu.items.size(); ++i) {
    MenuItemData& entry = menu.items[i];
    if (entry.flags & MF_POPUP) {
      auto sub = menus().find(valueOfHandle(entry.submenu));
      if (sub == menus().end()) continue;
      ItemPlace place = findItem(sub->second, item, flags, depth + 1);
      // The first match depth-first wins, so with a repeated command the earlier item is found.
      if (place.menu) return place;
    } else if (entry.id == item) {
      return ItemPlace{&menu, i};
    }
  }
  return {};
}

// Sets ERROR_INVALID_MENU_HANDLE for a bad handle, through findMenu, and ERROR_MENU_ITEM_NOT_FOUND
// for a missing item.
ItemPlace findItemOf(HMENU handle, UINT item, UINT flags) {
  MenuData* menu = findMenu(handle);
  if (!menu) return {};
  ItemPlace place = findItem(*menu, item, flags);
  if (!place.menu) SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
  return place;
}

// Whether `menu` is `target` or holds it somewhere below (so inserting would make a cycle).
bool reaches(HMENU menu, HMENU target, int depth = 0) {
  // A stale handle reaches nothing, and search beyond depth 32 answers false.
  if (menu == target) return true;
  auto found = menus().find(valueOfHandle(menu));
  if (found == menus().end() || depth > 32) return false;
  for (const MenuItemData& entry : found->second.items) {
    if ((entry.flags & MF_POPUP) && reaches(entry.submenu, target, depth + 1)) return true;
  }
  return false;
}

HMENU menuFromTemplate(const std::vector<MenuTemplateItem>& items) {
  HMENU menu = newMenu();
  for (const MenuTemplateItem& item : items) {
    // An item with children becomes a pop-up even without MF_POPUP. Its sub-menu is built first so
    // its handle can be appended.
    if ((item.flags & MF_POPUP) || !item.items.empty()) {
      HMENU sub = menuFromTemplate(item.items);
      AppendMenuW(menu, (item.flags | MF_POPUP), reinterpret_cast<UINT_PTR>(sub),
                  item.text.c_str());
    } else {
      AppendMenuW(menu, item.flags, item.id, item.text.c_str());
    }
  }
  return menu;
}

constexpr UINT STATE_FLAGS = MF_CHECKED | MF_GRAYED | MF_DISABLED;

}  // namespace

const MenuData* findMenuData(HMENU menu) {
  auto found = menus().find(valueOfHandle(menu));
  return found == menus().end() ? nullptr : &found->second;
}

int deviceLiveMenus() { return static_cast<int>(menus().size()); }

HMENU CreateMenu() { return newMenu(); }
HMENU CreatePopupMenu() { return newMenu(); }

// Sub-menu handles are copied before the record is erased. Each one is destroyed only if
// findMenuData still finds it, so a sub-menu that was already destroyed is skipped.
BOOL DestroyMenu(HMENU menu) {
  MenuData* data = findMenu(menu);
  if (!data) return FALSE;
  std::vector<HMENU> submenus;
  for (const MenuItemData& entry : data->items) {
    if (entry.flags & MF_POPUP) submenus.push_back(entry.submenu);
  }
  menus().erase(valueOfHandle(menu));
  for (HMENU sub : submenus) {
    if (findMenuData(sub)) DestroyMenu(sub);
  }
  return TRUE;
}

BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR idOrSubmenu, LPCWSTR text) {
  MenuData* data = findMenu(menu);
  if (!data) return FALSE;
  // These are refused, not dropped.
  if (flags & (MF_BITMAP | MF_OWNERDRAW)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  MenuItemData item;
  // Only state, separator and pop-up bits are kept, so for example MF_BYPOSITION is not stored on
  // the item.
  item.flags = flags & (STATE_FLAGS | MF_SEPARATOR | MF_POPUP);
  if (flags & MF_POPUP) {
    item.submenu = reinterpret_cast<HMENU>(idOrSubmenu);
    // The sub-menu must be alive and must not already hold `menu`. For example, putting A into its
    // own sub-menu B fails, because reaches(A, B) finds B under A.
    if (!findMenuData(item.submenu) || reaches(item.submenu, menu)) {
      SetLastError(ERROR_INVALID_MENU_HANDLE);
      return FALSE;
    }
  } else {
    item.id = static_cast<UINT>(idOrSubmenu);
  }
  // Separator items never keep text.
  if (!(flags & MF_SEPARATOR) && text) item.text = text;

  // The default is the end. A position at or past the end leaves it there, which is how
  // AppendMenuW's -1 appends.
  ItemPlace place{data, data->items.size()};
  if (flags & MF_BYPOSITION) {
    if (position < data->items.size()) place.index = position;
  } else {
    // By command, the new item goes before the match, inside whichever sub-menu holds it.
    place = findItem(*data, position, MF_BYCOMMAND);
    if (!place.menu) {
      SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
      return FALSE;
    }
  }
  place.menu->items.insert(place.menu->items.begin() + static_cast<std::ptrdiff_t>(place.index),
                           std::move(item));
  return TRUE;
}

BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR idOrSubmenu, LPCWSTR text) {
  return InsertMenuW(menu, static_cast<UINT>(-1), flags | MF_BYPOSITION, idOrSubmenu, text);
}

// Only the MF_CHECKED bit changes. flags serves both for the lookup (MF_BYPOSITION) and for the
// new state. The result is 0 or MF_CHECKED.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
  ItemPlace place = findItemOf(menu, item, flags);
  if (!place.menu) return static_cast<DWORD>(-1);
  UINT& state = place.menu->items[place.index].flags;
  DWORD previous = state & MF_CHECKED;
  state = (state & ~MF_CHECKED) | (flags & MF_CHECKED);
  return previous;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) {
  ItemPlace place = findItemOf(menu, item, flags);
  // The result holds only the grey and disabled bits of the previous state.
  if (!place.menu) return -1;
  UINT& state = place.menu->items[place.index].flags;
  BOOL previous = static_cast<BOOL>(state & (MF_GRAYED | MF_DISABLED));
  state = (state & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
  return previous;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  ItemPlace place = findItemOf(menu, item, flags);
  if (!place.menu) return static_cast<UINT>(-1);
  const MenuItemData& entry = place.menu->items[place.index];
  if (entry.flags & MF_POPUP) {
    const MenuData* sub = findMenuData(entry.submenu);
    UINT count = sub ? static_cast<UINT>(sub->items.size()) : 0;
    // The item count goes from bit 8 up, above the low byte of the flags. A pop-up with 3 items
    // and flags MF_POPUP | MF_GRAYED (0x11) gives 0x311.
    return (count << 8) | (entry.flags & 0xFF);
  }
  return entry.flags;
}

int GetMenuItemCount(HMENU menu) {
  MenuData* data = findMenu(menu);
  return data ? static_cast<int>(data->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
  MenuData* data = findMenu(menu);
  if (!data || position < 0 || static_cast<std::size_t>(position) >= data->items.size())
    return static_cast<UINT>(-1);
  const MenuItemData& entry = data->items[position];
  return (entry.flags & MF_POPUP) ? static_cast<UINT>(-1) : entry.id;
}

HMENU GetSubMenu(HMENU menu, int position) {
  MenuData* data = findMenu(menu);
  if (!data || position < 0 || static_cast<std::size_t>(position) >= data->items.size())
    return nullptr;
  const MenuItemData& entry = data->items[position];
  return (entry.flags & MF_POPUP) ? entry.submenu : nullptr;
}

// Only the program's module, given as null or its own handle, and only numbered names are found.
// Each call builds a new menu tree, which the caller then owns.
HMENU LoadMenuW(HINSTANCE instance, LPCWSTR name) {
  ResourceName key = resourceNameOf(name);
  bool program =
      instance == nullptr || reinterpret_cast<std::uintptr_t>(instance) == programModuleValue();
  auto found = key.numbered ? menuTemplates().find(key.number) : menuTemplates().end();
  if (!program || found == menuTemplates().end()) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  return menuFromTemplate(found->second);
}

void deviceRegisterMenu(UINT id, std::vector<MenuTemplateItem> items) {
  menuTemplates()[id] = std::move(items);
}
