// The definition pane's content: the chosen entry (headword, reading or its romaji, tags and
// numbered glosses) or, with no entry chosen, the instructions. Choosing an entry works out what
// is shown of it (definition/shown_entry.h); painting draws that.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "definition/shown_entry.h"
#include "dictionary/entry_store.h"
#include "platform/winapi.h"

namespace qvdict::definition {

// The pane's state, one for the program (definitionState()).
struct DefinitionState {
  const dictionary::EntryTable* entries =
      nullptr;                      // the dictionary shown from; set once it is loaded
  bool wholeEntries = false;        // the full dictionary's: every sense, common words marked
  std::int32_t SelectedEntry = -1;  // the entry chosen; negative for none
  bool showRomaji = false;          // readings in romaji instead of kana
  std::optional<ShownEntry> shown;  // what painting draws; none: the instructions
  // How far the wheel has moved the glosses up (pixels); 0, as every entry starts, draws the
  // glosses that fit whole.
  int glossScroll = 0;
  // What Copy Word and Copy Pronunciation copy: the texts of the last entry shown, kept while the
  // instructions are.
  std::u16string ShownHeadword;
  std::u16string ShownPronunciation;
};

DefinitionState& definitionState();

// The dictionary the pane shows entries of, set once it is loaded; with `wholeEntries` (the full
// dictionary) every gloss of an entry can be read and common words are marked.
void setDefinitionEntries(const dictionary::EntryTable* table, bool wholeEntries = false);

// Chooses the entry shown (negative for none) and works out what is shown of it; an entry the
// dictionary does not hold shows the instructions, as none does.
void showEntry(std::int32_t entry);

// Turns the wheel over the pane: `notches` down (negative: up) move the glosses within the gloss
// area, from the first to the last gloss's end, the headword block staying; `dc` measures (its
// font is kept). Returns whether they moved (the pane is then to be painted again).
bool scrollGlosses(HDC dc, int notches);

// Readings in romaji (true) or kana from now on; the chosen entry is worked out again.
void setShowRomaji(bool romaji);

// The frame window's paint callback: draws what is shown into dc, which holds the pane's
// background. The state is not used.
int paintDefinition(HDC dc, int state);

}  // namespace qvdict::definition
