// An entry line taken apart for the definition pane: headword, reading, tags and glosses.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qvdict::definition {

inline constexpr std::size_t kMaxShownText =
    259;  // headword and pronunciation buffers hold 259 + 0
inline constexpr std::size_t kMaxTagsText = 49;
inline constexpr std::size_t kMaxGlossSpans = 20;

struct GlossSpan {
  std::size_t start;
  std::size_t length;
};

struct EntryLayout {
  std::u16string_view headword;          // up to the blank in front of "[" or the first "/"
  std::u16string_view measuredHeadword;  // the headword with that blank
  bool hasReading = false;
  std::u16string_view reading;     // between "[" and "]"
  std::u16string tags;             // "(n, vs) ": the leading tag groups, empty when none
  std::vector<GlossSpan> glosses;  // at most kMaxGlossSpans, each cut at Japanese text
};

// Lays out at most `maxGlosses` glosses.
EntryLayout layoutEntry(std::u16string_view line, std::size_t maxGlosses = kMaxGlossSpans);

}  // namespace qvdict::definition
