// DrawTextW: line breaks, word wrapping, alignment and measuring.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/text/text_render.h"

namespace {

// Only space and tab count as break points for wrapping.
bool isBlank(char16_t c) { return c == u' ' || c == u'\t'; }

// "&x" shows as "x", "&&" as "&".
std::u16string withoutPrefixes(std::u16string_view text) {
  std::u16string result;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A lone "&" at the very end is kept. Example: "&&a" becomes "&a" and "a&" stays "a&".
    if (text[i] == u'&' && i + 1 < text.size()) ++i;
    result.push_back(text[i]);
  }
  return result;
}

// Greedy wrapping of one paragraph: a line takes as many words as fit (the blanks between
// them included, blanks at its end dropped); a word wider than the line is cut where it must
// be, after at least one character. Wrapped lines start at their first non-blank.
void wrapParagraph(const FontObject& font, std::u16string_view paragraph, int maxWidth,
                   std::vector<std::u16string_view>& lines) {
  std::size_t n = paragraph.size();
  if (n == 0) {
    lines.push_back(paragraph);
    return;
  }
  // Prefix sums make the width of any span a single subtraction. Example: advances 3 and 4 give
  // extent 0, 3, 7, so width(1, 2) is 4.
  std::vector<int> extent(n + 1, 0);  // extent[i]: width of the first i characters
  for (std::size_t i = 0; i < n; ++i)
    extent[i + 1] = extent[i] + fontGlyph(font, paragraph[i]).advance;
  auto width = [&](std::size_t from, std::size_t to) { return extent[to] - extent[from]; };

  std::size_t start = 0;
  while (start < n) {
    std::size_t lineEnd = start;
    std::size_t next = start;
    std::size_t i = start;
    // Each pass adds one more word, counting the blanks before it, and stops at the first word
    // that would overflow.
    while (true) {
      std::size_t wordStart = i;
      while (wordStart < n && isBlank(paragraph[wordStart])) ++wordStart;
      std::size_t wordEnd = wordStart;
      while (wordEnd < n && !isBlank(paragraph[wordEnd])) ++wordEnd;
      // When only blanks remain, the paragraph is done and those blanks are dropped.
      if (wordEnd == wordStart) {  // only blanks left
        next = n;
        break;
      }
      if (width(start, wordEnd) > maxWidth) break;
      lineEnd = next = i = wordEnd;
    }
    // No whole word fit, so the word is cut instead. At least one character is taken, which keeps
    // the loop moving even when one glyph is wider than maxWidth.
    if (lineEnd == start && next != n) {
      std::size_t cut = start + 1;
      while (cut < n && !isBlank(paragraph[cut]) && width(start, cut + 1) <= maxWidth) ++cut;
      lineEnd = next = cut;
    }
    lines.push_back(paragraph.substr(start, lineEnd - start));
    start = next;
    while (start < n && isBlank(paragraph[start])) ++start;
  }
}

std::vector<std::u16string_view> layOut(const FontObject& font, std::u16string_view text,
                                        UINT format, int maxWidth) {
  std::vector<std::u16string_view> lines;
  // Empty text gives no lines at all, while an empty paragraph inside the text still gives one
  // empty line.
  if (text.empty()) return lines;
  std::size_t start = 0;
  while (true) {
    std::size_t end = text.find_first_of(u"\r\n", start);
    std::u16string_view paragraph =
        text.substr(start, end == std::u16string_view::npos ? end : end - start);
    if (format & DT_WORDBREAK) {
      wrapParagraph(font, paragraph, maxWidth, lines);
    } else {
      lines.push_back(paragraph);
    }
    if (end == std::u16string_view::npos) break;
    start = end + 1;
    // "\r\n" counts as one break; "\n\r" counts as two.
    if (text[end] == u'\r' && start < text.size() && text[start] == u'\n') ++start;
  }
  return lines;
}

}  // namespace

int DrawTextW(HDC hdc, LPCWSTR text, int count, LPRECT rect, UINT format) {
  DeviceContext* dc = findDeviceContext(hdc);
  if (!dc || !rect || !text) return 0;
  std::u16string content =
      count < 0 ? std::u16string(text) : std::u16string(text, static_cast<std::size_t>(count));
  if (!(format & DT_NOPREFIX)) content = withoutPrefixes(content);
  // Line breaks are removed rather than replaced by blanks, so the text on both sides joins.
  if (format & DT_SINGLELINE)
    std::erase_if(content, [](char16_t c) { return c == u'\r' || c == u'\n'; });

  const FontObject& font = selectedFont(*dc);
  TEXTMETRICW metrics = textMetrics(font);
  int lineHeight =
      metrics.tmHeight + ((format & DT_EXTERNALLEADING) ? metrics.tmExternalLeading : 0);
  int boxWidth = rect->right - rect->left;
  std::vector<std::u16string_view> lines = layOut(font, content, format, boxWidth);
  int height = static_cast<int>(lines.size()) * lineHeight;

  int top = rect->top;
  if (format & DT_SINGLELINE) {
    // Vertical placement applies only with DT_SINGLELINE. If both DT_VCENTER and DT_BOTTOM are
    // set, DT_BOTTOM wins.
    if (format & DT_VCENTER) top = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
    if (format & DT_BOTTOM) top = rect->bottom - lineHeight;
  }
  // With vertical placement, the result is the bottom of the text measured from rect->top.
  // Example: top 0, bottom 30, line height 10 and DT_VCENTER give top 10 and result 20.
  int result = (format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM))
                   ? top - rect->top + height
                   : height;

  // Only right and bottom are changed, to the widest line and the total height; nothing is drawn,
  // and the vertical offset is not applied.
  if (format & DT_CALCRECT) {
    int widest = 0;
    for (std::u16string_view line : lines) widest = std::max(widest, textWidth(font, line));
    rect->right = rect->left + widest;
    rect->bottom = rect->top + height;
    return result;
  }

  const RECT box = *rect;
  // The copy keeps the clip box fixed while lines are drawn; DT_NOCLIP passes no clip.
  const RECT* clip = (format & DT_NOCLIP) ? nullptr : &box;
  int y = top;
  for (std::u16string_view line : lines) {
    int x = box.left;
    if (format & (DT_CENTER | DT_RIGHT)) {
      int lineWidth = textWidth(font, line);
      // Centering halves the spare width with integer division. Example: a 30-wide line in a
      // 100-wide box starts at left + 35; a line wider than the box starts left of it.
      x = (format & DT_CENTER) ? box.left + (boxWidth - lineWidth) / 2 : box.right - lineWidth;
    }
    drawTextLine(*dc, x, y, line, clip, nullptr);
    y += lineHeight;
  }
  return result;
}
