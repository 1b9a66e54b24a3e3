// Measuring and drawing one line of text (internal to platform/).
#pragma once

#include <string_view>

#include "platform/gdi/dc.h"
#include "platform/text/font.h"

// Sum of the characters' advances.
int textWidth(const FontObject& font, std::u16string_view text);

// Draws a line with its cell's top left at (x, y) (DC coordinates) in the DC's text colour, the
// cell filled first when the background mode is OPAQUE. With clipRect the drawing is also
// clipped to it. advances (optional) replace the characters' own advances.
void drawTextLine(DeviceContext& dc, int x, int y, std::u16string_view text, const RECT* clipRect,
                  const INT* advances);
