// EnumFontFamiliesW and hiding faces.
#include <algorithm>

#include "platform/text/face_table.h"
#include "platform/text/font.h"

// Walks faceTable() in its order and builds, for each face listed, a 12-pixel regular description
// and its metrics. Each callback result replaces the previous one, and 0 stops the walk.
int EnumFontFamiliesW(HDC, LPCWSTR family, FONTENUMPROCW callback, LPARAM lParam) {
  if (!callback) return 0;
  int result = 1;
  for (const FaceMapping& mapping : faceTable()) {
    // With a family, findMapping picks at most one table entry, ignoring ASCII case. An unknown
    // name lists nothing, so the result stays 1.
    if (family && findMapping(family) != &mapping) continue;
    // Skips faces that are hidden or that have no installed family. Only the regular file is
    // checked.
    if (!mappedFaceFile(mapping, false)) continue;
    LOGFONTW description{};
    description.lfHeight = -12;
    description.lfWeight = FW_NORMAL;
    description.lfCharSet = mapping.name == u"MS Gothic" ? SHIFTJIS_CHARSET : ANSI_CHARSET;
    // Copies at most LF_FACESIZE - 1 characters, so the zero-initialised last element always ends
    // the name.
    std::size_t length = std::min<std::size_t>(mapping.name.size(), LF_FACESIZE - 1);
    std::copy_n(mapping.name.begin(), length, description.lfFaceName);
    auto font = createFontObject(description);
    TEXTMETRICW metrics = textMetrics(*font);
    result = callback(&description, &metrics, TRUETYPE_FONTTYPE, lParam);
    if (result == 0) break;
  }
  return result;
}

void deviceHideFont(LPCWSTR faceName) {
  if (faceName) hideFace(faceName);
}
