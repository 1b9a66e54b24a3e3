// The options file "qvdict.opt": five little-endian 32-bit slots, read at start-up and written
// back whole. Slot 0 is set to 1 at every start, slot 3 is "Show Romaji Pronuncation"; slots 1,
// 2 and 4 are kept as read.
#pragma once

#include <cstdint>

namespace qvdict::app {

inline constexpr int kOptionSlots = 5;
inline constexpr int kStartMarkerSlot = 0;
inline constexpr int kShowRomajiSlot = 3;

struct OptionsRecord {
  std::int32_t slots[kOptionSlots];
};

// The record in memory is appState().Options (app/app_state.h).

// Loads the record from the file, or creates a file of zeros when it cannot be opened.
void readOptions();
// Writes the whole record into a new file that then replaces the old one; false (and the old
// file as it was) when that cannot be done.
bool writeOptions();
void setOption(int slot, std::int32_t value);
std::int32_t getOption(int slot);
void resetOptions();
// Slot 3 becomes 1 if it was 0, else 0, in memory only; returns the new value.
std::int32_t toggleShowRomajiOption();

}  // namespace qvdict::app
