// Tooltip: a button's explanation in a small pale-yellow box under the pointer, shown once the
// pointer has rested on the button for kTooltipDelayMs without a pen-down. One tooltip at a time
// (class "QvdictTooltip", a pop-up that is never activated); it goes on a pen-down or when the
// pointer leaves the button. Buttons call tooltipHover from their pen moves with no pen down and
// hideTooltip from their pen-downs.
#pragma once

#include "platform/winapi.h"

namespace qvdict::widgets {

inline constexpr UINT kTooltipDelayMs = 700;

// The pointer moved over `button`, whose explanation is `text` (nothing happens for an empty
// text): a rest of kTooltipDelayMs from the first move over it shows the tooltip.
void tooltipHover(HWND button, LPCWSTR text);
// Hides the tooltip, or forgets the rest that would show it.
void hideTooltip();
// The tooltip window while it shows, else null.
HWND tooltipWindow();

}  // namespace qvdict::widgets
