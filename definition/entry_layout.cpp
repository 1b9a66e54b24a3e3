/*
 * Splits an entry line into views of its headword and reading, a rebuilt tag text and gloss spans,
 * so the line must outlive the layout. readTags rebuilds the leading tag groups with blanks added
 * and tells layoutEntry where the glosses begin; glossEnd cuts each gloss short.
 */
#include "definition/entry_layout.h"

namespace qvdict::definition {

namespace {

constexpr char16_t kJapaneseFrom = 12000;

// The tag groups opening the gloss part at `open` (a "("), written as the pane shows them, and
// the position of their last ")"; npos when a group never closes.
std::size_t readTags(std::u16string_view line, std::size_t open, std::u16string& tags) {
  auto put = [&tags](char16_t unit) {
    // The tag text stops growing at kMaxTagsText units, but the scan still goes on to find the
    // last ")".
    if (tags.size() < kMaxTagsText) tags += unit;
  };
  for (std::size_t i = open; i < line.size();) {
    const char16_t unit = line[i];
    put(unit);
    if (unit == u',') put(u' ');
    if (unit != u')') {
      ++i;
      continue;
    }
    put(u' ');  // takes the place of the blank between two groups
    // Groups are taken to be one unit apart, so "(n) (vs) cat" jumps from the first ")" to the
    // second "(" and gives "(n) (vs) ".
    if (i + 2 < line.size() && line[i + 2] == u'(') {
      i += 2;
      continue;
    }
    return i;
  }
  tags.clear();
  return std::u16string_view::npos;
}

std::size_t glossEnd(std::u16string_view line, std::size_t start) {
  std::size_t end = start;
  while (end < line.size() && line[end] != u'/' && line[end] < kJapaneseFrom) ++end;
  return end;
}

}  // namespace

EntryLayout layoutEntry(std::u16string_view line, std::size_t maxGlosses) {
  EntryLayout layout;
  const std::size_t p = line.find_first_of(u"/[", 1);
  if (p == std::u16string_view::npos) {
    layout.headword = layout.measuredHeadword = line.substr(0, kMaxShownText);
    return layout;
  }
  // The blank in front of "[" or "/" is left out of the shown headword; "猫 [ねこ]" gives "猫" and a
  // measured "猫 ".
  layout.headword = line.substr(0, std::min(p - 1, kMaxShownText));
  layout.measuredHeadword = line.substr(0, p);
  if (line[p] == u'[') {
    layout.hasReading = true;
    const std::size_t close = line.find(u']', p + 1);
    layout.reading =
        line.substr(p + 1, (close == std::u16string_view::npos ? line.size() : close) - p - 1);
  }

  const std::size_t firstSlash = line.find(u'/');
  if (firstSlash == std::u16string_view::npos) return layout;
  std::size_t glossesFrom = firstSlash;
  if (firstSlash + 1 < line.size() && line[firstSlash + 1] == u'(') {
    const std::size_t lastClose = readTags(line, firstSlash + 1, layout.tags);
    if (lastClose != std::u16string_view::npos) glossesFrom = lastClose;
  }
  for (std::size_t i = glossesFrom; i + 1 < line.size() && layout.glosses.size() < maxGlosses;
       ++i) {
    // Example: in "/(n) cat/" the tags end at the ")", so the first gloss starts just after it as
    // " cat" and runs up to the next "/"; a final "/" with nothing after it starts no gloss.
    if (line[i] == u'/' || (i == glossesFrom && line[i] == u')')) {
      layout.glosses.push_back({i + 1, glossEnd(line, i + 1) - (i + 1)});
    }
  }
  return layout;
}

}  // namespace qvdict::definition
