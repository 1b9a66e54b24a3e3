// How the shell's menus and menu bar look (internal to platform/shell/): fonts, colours and
// measures, and the window classes they draw in.
#pragma once

#include "platform/win_types.h"

inline constexpr COLORREF kMenuBackground = 0xFFFFFF;
inline constexpr COLORREF kMenuBorder = 0x404040;
inline constexpr COLORREF kMenuText = 0x000000;
inline constexpr COLORREF kMenuGreyText = 0x9C9C9C;
inline constexpr COLORREF kMenuHighlight = 0x800000;  // navy
inline constexpr COLORREF kMenuHighlightText = 0xFFFFFF;
inline constexpr COLORREF kMenuSeparator = 0xB4B4B4;

inline constexpr COLORREF kMenuBarBackground = 0xEFEBE7;
inline constexpr COLORREF kMenuBarTopLine = 0x808080;
inline constexpr COLORREF kMenuBarText = 0x000000;

inline constexpr int kMenuItemHeight = 20;
inline constexpr int kMenuSeparatorHeight = 7;
inline constexpr int kMenuCheckColumn = 16;  // left of the text, where check marks go
inline constexpr int kMenuRightPadding = 12;
inline constexpr int kMenuMinimumWidth = 48;
inline constexpr int kMenuBarButtonPadding = 9;  // each side of a label

// A new font for menus (normal) or the menu bar's labels (bold); the caller deletes it.
HFONT createMenuFont(bool bold);

// The classes of the menu bar and the pop-up menu windows: registered with a null instance (the
// device's own classes) when first needed after each device set-up.
inline constexpr const WCHAR* kMenuBarClass = u"MenuBar";
inline constexpr const WCHAR* kPopupMenuClass = u"PopupMenu";
void ensureShellClasses();
