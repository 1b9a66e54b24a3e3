// The device's GDI object table (internal to platform/): what a handle points at.
//
// A handle is the address of its record; the table maps live addresses to records, so a stale
// or foreign handle is recognised and refused.
#pragma once

#include <memory>
#include <variant>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"
#include "platform/win_types.h"

// What the text layer resolves a font to at its first use (its sized faces); the GDI only owns
// it, so the text layer derives its record from this one (platform/text/font.h).
struct FontFaces {
  virtual ~FontFaces() = default;
};

// What an HFONT holds: the font's description, and the faces resolved from it once text is
// measured or drawn with it.
struct FontObject {
  LOGFONTW description{};
  mutable std::unique_ptr<const FontFaces> faces;
};

struct PenData {
  int style = 0;
  int width = 1;
  COLORREF color = 0;
};

struct BrushData {
  bool hollow = false;
  COLORREF color = 0;
};

struct BitmapData {
  Surface surface;
  // A bitmap made from pixels (an image the program loaded) keeps them, at its logical size, so
  // that it can be drawn again for another scale.
  std::vector<std::uint32_t> source;
};

struct RegionData {
  Region region;
};

struct FontData {
  std::shared_ptr<const FontObject> font;
};

struct GdiObject {
  std::variant<PenData, BrushData, BitmapData, RegionData, FontData> data;
  bool stock = false;
  // Device contexts this object is selected into.
  int selections = 0;
};

std::shared_ptr<const FontObject> createFontObject(const LOGFONTW& description);
// The stock system font: Tahoma bold, 12 pixels.
LOGFONTW systemFontDescription();

// Adds a record to the table and returns its handle.
HGDIOBJ registerGdiObject(GdiObject object);
// The record of a live handle, null otherwise.
GdiObject* findGdiObject(HGDIOBJ handle);

template <typename Data>
Data* findGdiData(HGDIOBJ handle) {
  GdiObject* object = findGdiObject(handle);
  return object ? std::get_if<Data>(&object->data) : nullptr;
}

// Calls visit(object) for every object of the table, stock ones included.
void forEachGdiObject(void (*visit)(GdiObject& object));

// Device contexts are counted with the objects.
void countDeviceContext(int delta);
