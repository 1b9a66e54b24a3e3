// Pop-up menu geometry and painting: white, a thin dark border, a navy bar with white text under
// the pen, check marks, grey text for items that cannot be chosen, separators.
#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/shell/menu_style.h"
#include "platform/shell/menu_windows.h"
#include "platform/shell/shell.h"
#include "platform/system/menus.h"
#include "platform/text/text.h"
#include "platform/window/window.h"

// Pop-up items count as not choosable, so a pop-up item can be highlighted by neither pen nor
// keys.
bool isChoosable(const MenuItemData& item) {
  return !(item.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED | MF_POPUP));
}

// Drops each "&" and keeps the character after it as it is, so "&&" gives one "&"; a lone "&" at
// the very end stays; tabs become spaces. For example, "&Open\tCtrl+O" gives "Open Ctrl+O".
std::u16string menuLabel(const std::u16string& text) {
  std::u16string label;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'&' && i + 1 < text.size()) ++i;
    label.push_back(text[i] == u'\t' ? u' ' : text[i]);
  }
  return label;
}

// Measures with a memory DC and the same normal menu font that paintPopup draws with, so the
// measured widths match the drawn text.
PopupLayout layoutPopup(const MenuData& menu) {
  PopupLayout layout;
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT font = createMenuFont(false);
  HGDIOBJ oldFont = SelectObject(dc, font);
  int widest = 0;
  // Starts at 1 to leave the top border pixel; items are stacked downward with no gaps.
  int y = 1;
  for (const MenuItemData& item : menu.items) {
    int height = (item.flags & MF_SEPARATOR) ? kMenuSeparatorHeight : kMenuItemHeight;
    if (!(item.flags & MF_SEPARATOR)) {
      std::u16string label = menuLabel(item.text);
      SIZE size{};
      GetTextExtentPoint32W(dc, label.c_str(), static_cast<int>(label.size()), &size);
      widest = std::max(widest, static_cast<int>(size.cx));
    }
    // The right edge stays 0 until the width is known after the loop.
    layout.items.push_back(RECT{1, y, 0, y + height});
    y += height;
  }
  SelectObject(dc, oldFont);
  DeleteObject(font);
  DeleteDC(dc);
  // The width is the widest label plus the check column, the right padding and the two border
  // pixels, with a minimum of 48; for example, a 60-pixel label gives 60+16+12+2 = 90.
  layout.width = std::max(kMenuMinimumWidth, widest + kMenuCheckColumn + kMenuRightPadding + 2);
  // Adds the bottom border pixel.
  layout.height = y + 1;
  for (RECT& rect : layout.items) rect.right = layout.width - 1;
  return layout;
}

// Right alignment is tested before centring, and bottom alignment before vertical centring, so if
// both flags are set the first one wins.
RECT placePopup(int width, int height, UINT flags, int x, int y) {
  int left = x;
  if (flags & TPM_RIGHTALIGN) {
    left = x - width;
  } else if (flags & TPM_CENTERALIGN) {
    left = x - width / 2;
  }
  int top = y;
  if (flags & TPM_BOTTOMALIGN) {
    top = y - height;
  } else if (flags & TPM_VCENTERALIGN) {
    top = y - height / 2;
  }
  // Starts from the full screen size before the work area is asked for.
  RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  // min is applied before max, so a pop-up wider than the area is pinned to its left edge. For
  // example, x=230, width 90 and right edge 240 give left = min(230, 150) = 150.
  left =
      std::max(static_cast<int>(area.left), std::min(left, static_cast<int>(area.right) - width));
  top = std::max(static_cast<int>(area.top), std::min(top, static_cast<int>(area.bottom) - height));
  return RECT{left, top, left + width, top + height};
}

namespace {

// Draws two strokes one pixel apart, from x 4 to 13 inside the check column, to give a
// 2-pixel-thick tick.
void drawCheckMark(HDC dc, const RECT& item, COLORREF color) {
  HPEN pen = CreatePen(PS_SOLID, 1, color);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  int middle = (item.top + item.bottom) / 2;
  for (int thickness = 0; thickness < 2; ++thickness) {
    MoveToEx(dc, 4, middle + thickness, nullptr);
    LineTo(dc, 7, middle + 3 + thickness);
    LineTo(dc, 13, middle - 3 + thickness);
  }
  SelectObject(dc, oldPen);
  DeleteObject(pen);
}

void drawSeparator(HDC dc, const RECT& item) {
  HPEN pen = CreatePen(PS_SOLID, 1, kMenuSeparator);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  int middle = (item.top + item.bottom) / 2;
  MoveToEx(dc, item.left + 2, middle, nullptr);
  LineTo(dc, item.right - 2, middle);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
}

}  // namespace

// Paints the background, then the border with NULL_BRUSH so the inside is not filled again, then
// the items. The loop is bounded by both lists in case the menu changed after it was laid out.
void paintPopup(HDC dc, const MenuData& menu, const PopupLayout& layout, int highlighted) {
  HBRUSH background = CreateSolidBrush(kMenuBackground);
  RECT whole{0, 0, layout.width, layout.height};
  FillRect(dc, &whole, background);
  DeleteObject(background);

  HPEN border = CreatePen(PS_SOLID, 1, kMenuBorder);
  HGDIOBJ oldPen = SelectObject(dc, border);
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, 0, 0, layout.width, layout.height);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(border);

  HFONT font = createMenuFont(false);
  HGDIOBJ oldFont = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  for (std::size_t i = 0; i < menu.items.size() && i < layout.items.size(); ++i) {
    const MenuItemData& item = menu.items[i];
    const RECT& rect = layout.items[i];
    if (item.flags & MF_SEPARATOR) {
      drawSeparator(dc, rect);
      continue;
    }
    COLORREF color = isChoosable(item) ? kMenuText : kMenuGreyText;
    if (static_cast<int>(i) == highlighted) {
      HBRUSH bar = CreateSolidBrush(kMenuHighlight);
      FillRect(dc, &rect, bar);
      DeleteObject(bar);
      color = kMenuHighlightText;
    }
    if (item.flags & MF_CHECKED) drawCheckMark(dc, rect, color);
    SetTextColor(dc, color);
    std::u16string label = menuLabel(item.text);
    // Centres the text vertically: a 20-pixel item with a 14-pixel font starts 3 pixels below the
    // item's top.
    int textTop = rect.top + (rect.bottom - rect.top - metrics.tmHeight) / 2;
    // Text starts one pixel past the check column, so it clears the border.
    ExtTextOutW(dc, kMenuCheckColumn + 1, textTop, 0, nullptr, label.c_str(),
                static_cast<UINT>(label.size()), nullptr);
  }
  SelectObject(dc, oldFont);
  DeleteObject(font);
}
