// Fonts of the shell's menus and the registration of its window classes.
#include "platform/shell/menu_style.h"

#include "platform/gdi/gdi.h"
#include "platform/shell/menu_windows.h"
#include "platform/text/text.h"
#include "platform/window/window.h"

HFONT createMenuFont(bool bold) {
  LOGFONTW font{};
  font.lfHeight = -12;
  font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  font.lfQuality = ANTIALIASED_QUALITY;
  const char16_t face[] = u"Tahoma";
  for (int i = 0; face[i]; ++i) font.lfFaceName[i] = face[i];
  return CreateFontIndirectW(&font);
}

void ensureShellClasses() {
  // Registering an existing class fails harmlessly; the device drops classes at each set-up.
  WNDCLASSW bar{};
  bar.lpfnWndProc = menuBarWindowProc;
  bar.lpszClassName = kMenuBarClass;
  RegisterClassW(&bar);
  WNDCLASSW popup{};
  popup.lpfnWndProc = popupMenuWindowProc;
  popup.lpszClassName = kPopupMenuClass;
  RegisterClassW(&popup);
}
