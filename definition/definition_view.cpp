#include "definition/definition_view.h"

#include <algorithm>
#include <string>
#include <vector>

#include "definition/entry_layout.h"
#include "dictionary/row_text.h"
#include "widgets/drawing_helpers.h"

namespace qvdict::definition {

using namespace widgets;

namespace {

constexpr COLORREF kHeadwordColour = 0x800000;
constexpr COLORREF kRuleColour = 0xC0C0C0;
constexpr COLORREF kPronunciationColour = 0x808080;
constexpr COLORREF kTagsColour = 0xC0C0C0;
constexpr COLORREF kGlossNumberColour = 0x000080;
constexpr COLORREF kGlossColour = 0xC00000;
constexpr COLORREF kInstructionsColour = 0xC0C0C0;
constexpr COLORREF kInstructionsRuleColour = 0xDCDCDC;
constexpr COLORREF kCommonMarkColour = 0x008000;

// Where things go in the pane (its client coordinates).
constexpr int kLeftMargin = 10;     // headword, rules, gloss numbers, bullets, "Instructions:"
constexpr int kColumnRight = 214;   // rules and glosses end here
constexpr int kWideHeadword = 214;  // wider than this (with its blank) takes the small font
constexpr int kRightEdge = 217;     // tags end here
constexpr int kTagsGap = 11;        // the least room between the headword and the tags
constexpr int kHeadwordTop = 6;
constexpr int kTagsTop = 15;
constexpr int kCommonMarkTop = 3;
constexpr int kHeadwordRuleY = 32;
constexpr int kPronunLabelLeft = 12;
constexpr int kPronunLabelTop = 35;
constexpr int kReadingLeft = 59;
constexpr int kRomajiTop = 34;
constexpr int kKanaReadingTop = 36;
constexpr int kGlossesTopWithReading = 51;
constexpr int kGlossesTopWithoutReading = 36;
constexpr int kGlossLeft = 23;       // after "1." to "9."
constexpr int kTenthGlossLeft = 29;  // after "10."
constexpr int kGlossGap = 2;
constexpr int kGlossAreaBottom = 117;
constexpr int kMaxGlossesShown = 10;
// The more-below marker: a triangle of 4 rows, 7 pixels wide at the top, under the gloss area.
constexpr int kMarkerLeft = 12;
constexpr int kMarkerTop = kGlossAreaBottom + 2;
constexpr int kMarkerRows = 4;
// One notch of the wheel moves the glosses by about a line.
constexpr int kWheelStep = 15;

constexpr int kInstructionsTitleTop = 5;
constexpr int kInstructionsRuleY = 20;
constexpr int kInstructionsTop = 26;
constexpr int kParagraphLeft = 20;
constexpr int kParagraphRight = 212;
constexpr int kParagraphGap = 4;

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

int textWidth(HDC dc, std::u16string_view text) {
  return widgets::textWidth(dc, text.data(), static_cast<int>(text.size()));
}

void drawRule(HDC dc, int y, COLORREF colour) {
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  SelectObject(dc, pen);
  MoveToEx(dc, kLeftMargin, y, nullptr);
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

// The bottom of one line of dc's font from `top`, as a one-line text measures.
int oneLineBottom(HDC dc, int top) {
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  return top + metrics.tmHeight;
}

// "1.", "2.", ...
std::u16string glossNumber(int k) {
  std::u16string number;
  for (char digit : std::to_string(k)) number += static_cast<char16_t>(digit);
  return number + u".";
}

// Where one gloss goes: its number and text, its column's left edge and its rows.
struct GlossPlace {
  int number;
  std::u16string_view text;
  int left;
  int top;
  int bottom;
};

// Every gloss of the entry laid out from `top` down, one under the other (the font is dc's).
std::vector<GlossPlace> placeGlosses(HDC dc, std::u16string_view line, const EntryLayout& layout,
                                     int top) {
  std::vector<GlossPlace> places;
  for (std::size_t i = 0; i < layout.glosses.size(); ++i) {
    const GlossSpan span = layout.glosses[i];
    std::u16string_view gloss = line.substr(span.start, span.length);
    if (!gloss.empty() && gloss.front() == u' ') gloss.remove_prefix(1);
    const int number = static_cast<int>(i) + 1;
    const int left = number >= 10 ? kTenthGlossLeft : kGlossLeft;
    // An empty gloss (a field "//", only in damaged files) measures no height; it keeps its
    // number and takes a line, so that the numbers after it are not drawn over it.
    const int bottom =
        gloss.empty() ? oneLineBottom(dc, top) : wrappedBottom(dc, gloss, left, top, kColumnRight);
    places.push_back(GlossPlace{number, gloss, left, top, bottom});
    top = bottom + kGlossGap;
  }
  return places;
}

void drawGloss(HDC dc, const GlossPlace& place, int scroll) {
  drawText(dc, kLeftMargin, place.top - scroll, glossNumber(place.number), kGlossNumberColour);
  SetTextColor(dc, kGlossColour);
  RECT column{place.left, place.top - scroll, kColumnRight, place.bottom - scroll};
  DrawTextW(dc, place.text.data(), static_cast<int>(place.text.size()), &column, DT_WORDBREAK);
}

// A small triangle pointing down under the gloss area's left end, where no text goes: more
// glosses lie below.
void drawMoreBelowMarker(HDC dc) {
  HPEN pen = CreatePen(PS_SOLID, 1, kPronunciationColour);
  SelectObject(dc, pen);
  for (int row = 0; row < kMarkerRows; ++row) {
    MoveToEx(dc, kMarkerLeft + row, kMarkerTop + row, nullptr);
    LineTo(dc, kMarkerLeft + 2 * kMarkerRows - 1 - row, kMarkerTop + row);
  }
  SelectObject(dc, GetStockObject(BLACK_PEN));
  DeleteObject(pen);
}

void paintInstructions(HDC dc) {
  PaintFonts fonts{dc, {}};
  fonts.use(u"Arial", 12, false);
  drawText(dc, kLeftMargin, kInstructionsTitleTop, u"Instructions:", kInstructionsColour);
  drawRule(dc, kInstructionsRuleY, kInstructionsRuleColour);
  fonts.use(u"Arial", 11, false);
  int top = kInstructionsTop;
  for (std::u16string_view paragraph : kInstructions) {
    const int bottom = wrappedBottom(dc, paragraph, kParagraphLeft, top, kParagraphRight);
    RECT column{kParagraphLeft, top, kParagraphRight, bottom};
    DrawTextW(dc, paragraph.data(), static_cast<int>(paragraph.size()), &column, DT_WORDBREAK);
    drawText(dc, kLeftMargin, top, u"\u00bb", kInstructionsColour);
    top = bottom + kParagraphGap;
  }
}

// How many glosses of the shown entry the pane lays out.
std::size_t glossesLaidOut(const ShownEntry& shown) {
  return shown.wholeEntry ? std::u16string_view::npos : kMaxGlossSpans;
}

void paintEntry(HDC dc, const ShownEntry& shown) {
  const std::u16string_view line = shown.line;
  const EntryLayout layout = layoutEntry(line, glossesLaidOut(shown));
  PaintFonts fonts{dc, {}};

  fonts.use(u"MS Gothic", 25, false, SHIFTJIS_CHARSET);
  const int headwordWidth = textWidth(dc, layout.measuredHeadword);
  if (headwordWidth > kWideHeadword) fonts.use(u"MS Gothic", 16, false, SHIFTJIS_CHARSET);
  drawText(dc, kLeftMargin, kHeadwordTop, layout.headword, kHeadwordColour);
  drawRule(dc, kHeadwordRuleY, kRuleColour);

  if (layout.hasReading) {
    fonts.use(u"Arial", 12, false);
    drawText(dc, kPronunLabelLeft, kPronunLabelTop, u"Pronun:", kPronunciationColour);
    if (shown.romaji) {
      fonts.use(u"Arial", 13, true);
      drawText(dc, kReadingLeft, kRomajiTop, shown.reading, kPronunciationColour);
    } else {
      fonts.use(u"MS Gothic", 14, true, SHIFTJIS_CHARSET);
      drawText(dc, kReadingLeft, kKanaReadingTop, shown.reading, kPronunciationColour);
    }
  }

  if (!layout.tags.empty()) {
    fonts.use(u"Arial", 11, false);
    const int tagsWidth = textWidth(dc, layout.tags);
    if (headwordWidth + kTagsGap < kRightEdge - tagsWidth) {
      drawText(dc, kRightEdge - tagsWidth, kTagsTop, layout.tags, kTagsColour);
    }
  }

  if (shown.common) {
    // A common word: a small "common" at the top right, where the headword leaves room.
    fonts.use(u"Arial", 9, false);
    constexpr std::u16string_view kMark = u"common";
    const int markWidth = textWidth(dc, kMark);
    if (headwordWidth + kTagsGap < kRightEdge - markWidth)
      drawText(dc, kRightEdge - markWidth, kCommonMarkTop, kMark, kCommonMarkColour);
  }

  fonts.use(u"Arial", 12, false);
  const int glossTop = layout.hasReading ? kGlossesTopWithReading : kGlossesTopWithoutReading;
  const std::vector<GlossPlace> places = placeGlosses(dc, line, layout, glossTop);
  const int scroll = definitionState().glossScroll;
  bool cut = false;
  if (scroll == 0) {
    // As the pane has always drawn it: whole glosses, at most ten, that end above the bottom.
    int drawn = 0;
    for (const GlossPlace& place : places) {
      if ((drawn == kMaxGlossesShown && !shown.wholeEntry) || place.bottom > kGlossAreaBottom)
        break;
      drawGloss(dc, place, 0);
      ++drawn;
    }
    cut = drawn < static_cast<int>(places.size());
  } else {
    // Scrolled by the wheel: every gloss, moved up and clipped to the gloss area.
    HRGN area = CreateRectRgn(0, glossTop, kColumnRight + 1, kGlossAreaBottom);
    SelectClipRgn(dc, area);
    for (const GlossPlace& place : places) {
      if (place.bottom - scroll > glossTop && place.top - scroll < kGlossAreaBottom)
        drawGloss(dc, place, scroll);
    }
    SelectClipRgn(dc, nullptr);
    DeleteObject(area);
    cut = !places.empty() && places.back().bottom - scroll > kGlossAreaBottom;
  }
  if (cut) drawMoreBelowMarker(dc);
}

}  // namespace

DefinitionState& definitionState() {
  static DefinitionState state;
  return state;
}

void setDefinitionEntries(const dictionary::EntryTable* table, bool wholeEntries) {
  definitionState().entries = table;
  definitionState().wholeEntries = wholeEntries;
}

void showEntry(std::int32_t entry) {
  DefinitionState& state = definitionState();
  state.SelectedEntry = entry;
  state.glossScroll = 0;
  const dictionary::EntryTable* entries = state.entries;
  if (entry < 0 || entries == nullptr || !entries->loaded || entry >= entries->entryCount) {
    state.shown.reset();
    return;
  }
  if (state.wholeEntries) {
    const std::u16string line = dictionary::copyEntry(*entries, entry);
    state.shown = shownEntryOf(dictionary::withoutCommonMark(line), state.showRomaji);
    state.shown->wholeEntry = true;
    state.shown->common = dictionary::isCommonEntry(*entries, entry);
  } else {
    state.shown = shownEntryOf(dictionary::copyEntry(*entries, entry), state.showRomaji);
  }
  state.ShownHeadword = state.shown->headword;
  state.ShownPronunciation = state.shown->pronunciation;
}

bool scrollGlosses(HDC dc, int notches) {
  DefinitionState& state = definitionState();
  if (!state.shown.has_value() || notches == 0) return false;
  const std::u16string_view line = state.shown->line;
  const EntryLayout layout = layoutEntry(line, glossesLaidOut(*state.shown));
  const int glossTop = layout.hasReading ? kGlossesTopWithReading : kGlossesTopWithoutReading;
  PaintFonts fonts{dc, {}};
  fonts.use(u"Arial", 12, false);  // the glosses' font, as paintEntry measures them
  const std::vector<GlossPlace> places = placeGlosses(dc, line, layout, glossTop);
  const int most = places.empty() ? 0 : std::max(0, places.back().bottom - kGlossAreaBottom);
  const int scroll = std::clamp(state.glossScroll + notches * kWheelStep, 0, most);
  if (scroll == state.glossScroll) return false;
  state.glossScroll = scroll;
  return true;
}

void setShowRomaji(bool romaji) {
  DefinitionState& state = definitionState();
  state.showRomaji = romaji;
  showEntry(state.SelectedEntry);
}

int paintDefinition(HDC dc, int state) {
  SetBkMode(dc, TRANSPARENT);
  const std::optional<ShownEntry>& shown = definitionState().shown;
  if (shown.has_value()) {
    paintEntry(dc, *shown);
  } else {
    paintInstructions(dc);
  }
  return state;
}

}  // namespace qvdict::definition
