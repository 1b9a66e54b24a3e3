// Reading the menu bar description resource.
#include "platform/shell/menu_bar_description.h"

namespace {

// Reads the 16-bit word at word position `index`, low byte first; the caller must already have
// checked that bytes 2*index and 2*index+1 lie inside the buffer.
WORD wordAt(const BYTE* bytes, std::size_t index) {
  return static_cast<WORD>(bytes[2 * index] | (bytes[2 * index + 1] << 8));
}

}  // namespace

bool parseMenuBarDescription(const BYTE* bytes, std::size_t size, MenuBarDescription* description) {
  if (!bytes || size < 4) return false;
  std::size_t count = wordAt(bytes, 1);
  // Each button is seven words after the two-word header, so a count of 2 needs 2*(2+14) = 32
  // bytes; the check runs before any write, so a false return leaves `description` unchanged.
  if (size < 2 * (2 + count * kDescribedButtonWords)) return false;
  description->menuId = wordAt(bytes, 0);
  description->buttons.clear();
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t first = 2 + i * kDescribedButtonWords;
    DescribedButton button;
    button.image = static_cast<short>(wordAt(bytes, first));
    button.command = wordAt(bytes, first + 1);
    button.state = wordAt(bytes, first + 2);
    button.style = wordAt(bytes, first + 3);
    button.labelString = wordAt(bytes, first + 4);
    // Word first+5, the description's fixed 0, is skipped.
    button.subMenu = wordAt(bytes, first + 6);
    description->buttons.push_back(button);
  }
  return true;
}
