// Font objects: what an HFONT holds (internal to platform/).
#pragma once

#include <memory>

#include "platform/gdi/dc.h"
#include "platform/text/sized_font.h"
#include "platform/text/text.h"

struct FontObject {
  LOGFONTW description{};
  // Resolved at first use: the face's sized font and the Japanese one at the same size.
  mutable const SizedFont* primary = nullptr;
  mutable const SizedFont* fallback = nullptr;
};

std::shared_ptr<const FontObject> createFontObject(const LOGFONTW& description);
// The stock system font: Tahoma bold, 12 pixels.
LOGFONTW systemFontDescription();

const SizedFont& primaryFont(const FontObject& font);
// The glyph of a character: from the face, else from the Japanese face, else the face's
// missing-glyph box.
const Glyph& fontGlyph(const FontObject& font, char16_t c);
// The font selected into a DC (the system font if the selection is somehow invalid).
const FontObject& selectedFont(const DeviceContext& dc);
TEXTMETRICW textMetrics(const FontObject& font);
