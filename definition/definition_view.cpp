#include "definition/definition_view.h"

#include <algorithm>
#include <string>
#include <vector>

#include "definition/entry_layout.h"
#include "dictionary/romaji.h"
#include "widgets/drawing_helpers.h"

std::int32_t SelectedEntry = -1;
WCHAR ShownHeadword[kShownTextSize];
WCHAR ShownPronunciation[kShownTextSize];
bool showRomaji = false;

namespace {

const EntryTable* gEntries = nullptr;

constexpr COLORREF kHeadwordColour = 0x800000;
constexpr COLORREF kRuleColour = 0xC0C0C0;
constexpr COLORREF kPronunciationColour = 0x808080;
constexpr COLORREF kTagsColour = 0xC0C0C0;
constexpr COLORREF kGlossNumberColour = 0x000080;
constexpr COLORREF kGlossColour = 0xC00000;
constexpr COLORREF kInstructionsColour = 0xC0C0C0;
constexpr COLORREF kInstructionsRuleColour = 0xDCDCDC;

constexpr int kWideHeadword = 214;   // wider than this (with its blank) takes the small font
constexpr int kRightEdge = 217;      // tags end here
constexpr int kColumnRight = 214;
constexpr int kGlossAreaBottom = 117;
constexpr int kMaxGlossesShown = 10;

constexpr const char16_t* kInstructions[] = {
    u"Type search string in the text box and then press the 'Search' button.",
    u"The search results are listed below.",
    u"Select a word to see its definition displayed in the 'Word Definition' window.",
};

// Fonts of one paint, deleted when it ends.
struct PaintFonts {
  HDC dc;
  std::vector<HFONT> made;

  void use(LPCWSTR face, int height, bool bold, BYTE charSet = 0) {
    HFONT font = createLibraryFont(face, height, bold, ANTIALIASED_QUALITY, charSet);
    SelectObject(dc, font);
    made.push_back(font);
  }
  ~PaintFonts() {
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    for (HFONT font : made) DeleteObject(font);
  }
};

void drawText(HDC dc, int x, int y, std::u16string_view text, COLORREF colour) {
  SetTextColor(dc, colour);
  ExtTextOutW(dc, x, y, 0, nullptr, text.data(), static_cast<UINT>(text.size()), nullptr);
}

int textWidth(HDC dc, std::u16string_view text) { return textWidth(dc, text.data(), static_cast<int>(text.size())); }

void drawRule(HDC dc, int y, COLORREF colour) {
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  SelectObject(dc, pen);
  MoveToEx(dc, 10, y, nullptr);
  LineTo(dc, kColumnRight, y);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  DeleteObject(pen);
}

// The bottom of text word-wrapped into the column from (left, top) to the right edge x.
int wrappedBottom(HDC dc, std::u16string_view text, int left, int top, int right) {
  RECT area{left, top, right, top};
  DrawTextW(dc, text.data(), static_cast<int>(text.size()), &area, DT_CALCRECT | DT_WORDBREAK);
  return area.bottom;
}

void store(WCHAR* buffer, std::u16string_view text) {
  const std::size_t length = std::min<std::size_t>(text.size(), kShownTextSize - 1);
  std::copy_n(text.begin(), length, buffer);
  buffer[length] = 0;
}

// "1.", "2.", ...
std::u16string glossNumber(int k) {
  std::u16string number;
  for (char digit : std::to_string(k)) number += static_cast<char16_t>(digit);
  return number + u".";
}

void paintInstructions(HDC dc) {
  PaintFonts fonts{dc, {}};
  fonts.use(u"Arial", 12, false);
  drawText(dc, 10, 5, u"Instructions:", kInstructionsColour);
  drawRule(dc, 20, kInstructionsRuleColour);
  fonts.use(u"Arial", 11, false);
  int top = 26;
  for (std::u16string_view paragraph : kInstructions) {
    const int bottom = wrappedBottom(dc, paragraph, 20, top, 212);
    RECT column{20, top, 212, bottom};
    DrawTextW(dc, paragraph.data(), static_cast<int>(paragraph.size()), &column, DT_WORDBREAK);
    drawText(dc, 10, top, u"\u00bb", kInstructionsColour);
    top = bottom + 4;
  }
}

void paintEntry(HDC dc, std::u16string_view line) {
  const EntryLayout layout = layoutEntry(line);
  PaintFonts fonts{dc, {}};

  fonts.use(u"MS Gothic", 25, false, SHIFTJIS_CHARSET);
  const int headwordWidth = textWidth(dc, layout.measuredHeadword);
  if (headwordWidth > kWideHeadword) fonts.use(u"MS Gothic", 16, false, SHIFTJIS_CHARSET);
  store(ShownHeadword, layout.headword);
  drawText(dc, 10, 6, layout.headword, kHeadwordColour);
  drawRule(dc, 32, kRuleColour);

  if (layout.hasReading) {
    fonts.use(u"Arial", 12, false);
    drawText(dc, 12, 35, u"Pronun:", kPronunciationColour);
    if (showRomaji) {
      const std::u16string romaji = kanaToRomaji(layout.reading);
      fonts.use(u"Arial", 13, true);
      drawText(dc, 59, 34, romaji, kPronunciationColour);
      store(ShownPronunciation, romaji);
    } else {
      fonts.use(u"MS Gothic", 14, true, SHIFTJIS_CHARSET);
      drawText(dc, 59, 36, layout.reading, kPronunciationColour);
      store(ShownPronunciation, layout.reading);
    }
  } else if (showRomaji) {
    // Entries written in kana alone have no reading: the headword is what is pronounced.
    store(ShownPronunciation, kanaToRomaji(layout.headword));
  } else {
    store(ShownPronunciation, layout.headword);
  }

  if (!layout.tags.empty()) {
    fonts.use(u"Arial", 11, false);
    const int tagsWidth = textWidth(dc, layout.tags);
    if (headwordWidth + 11 < kRightEdge - tagsWidth) drawText(dc, kRightEdge - tagsWidth, 15, layout.tags, kTagsColour);
  }

  fonts.use(u"Arial", 12, false);
  int top = layout.hasReading ? 51 : 36;
  const int shown = std::min<int>(kMaxGlossesShown, static_cast<int>(layout.glosses.size()));
  for (int k = 1; k <= shown; ++k) {
    const GlossSpan span = layout.glosses[k - 1];
    std::u16string_view gloss = line.substr(span.start, span.length);
    if (!gloss.empty() && gloss.front() == u' ') gloss.remove_prefix(1);
    const int left = k == 10 ? 29 : 23;
    const int bottom = wrappedBottom(dc, gloss, left, top, kColumnRight);
    if (bottom > kGlossAreaBottom) break;
    drawText(dc, 10, top, glossNumber(k), kGlossNumberColour);
    SetTextColor(dc, kGlossColour);
    RECT column{left, top, kColumnRight, bottom};
    DrawTextW(dc, gloss.data(), static_cast<int>(gloss.size()), &column, DT_WORDBREAK);
    top = bottom + 2;
  }
}

}  // namespace

void setDefinitionEntries(const EntryTable* table) { gEntries = table; }

int paintDefinition(HDC dc, int state) {
  SetBkMode(dc, TRANSPARENT);
  if (SelectedEntry < 0 || gEntries == nullptr || !gEntries->loaded || SelectedEntry >= kEntryCount) {
    paintInstructions(dc);
  } else {
    const std::u16string line = copyEntry(*gEntries, SelectedEntry);
    paintEntry(dc, line);
  }
  return state;
}
