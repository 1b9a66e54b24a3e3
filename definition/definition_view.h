// The definition pane's content: the chosen entry (headword, reading or its romaji, tags and
// numbered glosses) or, with no entry chosen, the instructions.
#pragma once

#include <cstdint>

#include "dictionary/entry_store.h"
#include "platform/winapi.h"

inline constexpr int kShownTextSize = 260;

// The entry shown; negative for none.
extern std::int32_t SelectedEntry;
// The shown entry's headword and reading (or the reading's romaji), for Copy Word and Copy
// Pronunciation.
extern WCHAR ShownHeadword[kShownTextSize];
extern WCHAR ShownPronunciation[kShownTextSize];
// Readings in romaji instead of kana.
extern bool showRomaji;

// The dictionary the pane shows entries of; set once it is loaded.
void setDefinitionEntries(const EntryTable* table);

// The frame window's paint callback: draws into dc, which holds the pane's background. The
// state is not used.
int paintDefinition(HDC dc, int state);
