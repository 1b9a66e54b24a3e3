// What the definition pane shows of an entry, worked out once when the entry is chosen: the line
// itself (which the painting lays out), the reading as drawn, and the texts that Copy Word and
// Copy Pronunciation copy. Painting draws it and works nothing out.
#pragma once

#include <string>
#include <string_view>

namespace qvdict::definition {

struct ShownEntry {
  std::u16string line;      // the entry's line (the full dictionary's without its common-word mark)
  bool wholeEntry = false;  // every gloss is laid out, not only the first kMaxGlossSpans
  bool common = false;      // a common word (full dictionary): the pane marks it
  bool romaji = false;      // the reading is in romaji (drawn in a Latin font) rather than kana
  std::u16string reading;   // drawn after "Pronun:", whole; empty when the line has none
  std::u16string headword;  // copied by Copy Word: at most kMaxShownText units
  std::u16string pronunciation;  // copied by Copy Pronunciation: the reading, or the headword of an
                                 // entry written in kana alone; in romaji when asked; at most
                                 // kMaxShownText units
};

// The shown entry of a line, with readings in romaji (true) or kana.
ShownEntry shownEntryOf(std::u16string_view line, bool romaji);

}  // namespace qvdict::definition
