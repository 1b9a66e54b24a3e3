// The menu bar description resource (internal to platform/shell/): the RCDATA that
// SHCreateMenuBar reads. Little-endian 16-bit words (README.md):
//   menu identifier, button count,
//   then per button: image index (signed; I_IMAGENONE), command identifier, state (TBSTATE_*),
//   style (TBSTYLE_*), label string identifier (0: no label), 0, sub-menu index (NOMENU: none).
#pragma once

#include <cstddef>
#include <vector>

#include "platform/win_types.h"

struct DescribedButton {
  int image = 0;
  WORD command = 0;
  WORD state = 0;
  WORD style = 0;
  WORD labelString = 0;
  WORD subMenu = 0;
};

struct MenuBarDescription {
  WORD menuId = 0;
  std::vector<DescribedButton> buttons;
};

inline constexpr std::size_t kDescribedButtonWords = 7;

// False when the bytes are shorter than their button count says.
bool parseMenuBarDescription(const BYTE* bytes, std::size_t size, MenuBarDescription* description);
