/*
 * Builds what the definition pane shows of one dictionary line. The line is laid out once, and its
 * headword is kept. The reading, in romaji when asked, becomes both the drawn reading and the
 * copied pronunciation; a line with no reading pronounces its headword instead.
 */
#include "definition/shown_entry.h"

#include "definition/entry_layout.h"
#include "dictionary/romaji.h"

namespace qvdict::definition {

namespace {

// Text of at most kMaxShownText units comes back whole; longer text keeps only its first
// kMaxShownText units.
std::u16string cut(std::u16string text) {
  if (text.size() > kMaxShownText) text.resize(kMaxShownText);
  return text;
}

}  // namespace

ShownEntry shownEntryOf(std::u16string_view line, bool romaji) {
  const EntryLayout layout = layoutEntry(line);
  ShownEntry shown;
  shown.line = std::u16string(line);
  shown.romaji = romaji;
  shown.headword = std::u16string(layout.headword);
  if (layout.hasReading) {
    shown.reading =
        romaji ? dictionary::kanaToRomaji(layout.reading) : std::u16string(layout.reading);
    // Only the copied pronunciation is cut, after any romaji conversion; the drawn reading stays
    // whole.
    shown.pronunciation = cut(shown.reading);
  } else {
    // Entries written in kana alone have no reading: the headword is what is pronounced.
    shown.pronunciation =
        cut(romaji ? dictionary::kanaToRomaji(layout.headword) : std::u16string(layout.headword));
  }
  return shown;
}

}  // namespace qvdict::definition
