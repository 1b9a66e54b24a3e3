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

// Chooses the options file's folder (appState().OptionsFolder), then loads the record from the
// file there, or creates a file of zeros when it cannot be opened. The folder is the program's
// own when it can be written and the program is not an installed copy; otherwise the user's
// application data folder's "qvdict" (on the desktop $XDG_CONFIG_HOME/qvdict/), made when
// missing. Only the chosen folder's file is ever read or written: a file in the other place is
// left alone, so what is chosen in one run is what the next run of the same copy reads. When
// neither folder can be used, the program's folder stays chosen (the file is read if it is there;
// writes fail as they did). Before reading, the temporary files that killed writes left in the
// chosen folder are removed (app/stale_options_files.h). A file that is there but cannot be read
// (not this user's to read) is never written over in this run: the record stays zero, and a line
// on standard error says so.
void readOptions();
// Writes the whole record into a new file that then replaces the old one; false (and the old
// file as it was) when that cannot be done, with a line on standard error naming the file and
// the reason. The writes of readOptions and setOption tell a reason once until a write succeeds.
bool writeOptions();
void setOption(int slot, std::int32_t value);
std::int32_t getOption(int slot);
void resetOptions();
// Slot 3 becomes 1 if it was 0, else 0, in memory only; returns the new value.
std::int32_t toggleShowRomajiOption();

}  // namespace qvdict::app
