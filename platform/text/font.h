// Fonts as the text layer uses them (internal to platform/): an HFONT's FontObject (a GDI
// object, platform/gdi/objects.h) resolved at first use into the face's sized font and the
// Japanese one at the same size.
#pragma once

#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/text/sized_font.h"
#include "platform/text/text.h"

const SizedFont& primaryFont(const FontObject& font);
// The glyph of a character: from the face, else from the Japanese face, else the face's
// missing-glyph box.
const Glyph& fontGlyph(const FontObject& font, char16_t c);
// The same character's glyph drawn for a device scale (only its shape is used: where it goes
// and how far the pen moves stay those of the logical glyph).
const Glyph& deviceGlyph(const FontObject& font, char16_t c, double scale);
// The font selected into a DC (the system font if the selection is somehow invalid).
const FontObject& selectedFont(const DeviceContext& dc);
TEXTMETRICW textMetrics(const FontObject& font);
