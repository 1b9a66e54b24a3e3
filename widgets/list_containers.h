// The widget library's two small lists with the rules the controls rely on: TextList owns copies
// of texts (at most kMaxListText units each), kept one after the other in large blocks so that
// thousands of result rows cost a few allocations; ValueList holds 32-bit values. Elements are
// addressed by their position from the first (0); an index at or below 0 means the first, an index
// at or past the count means none.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace qvdict::widgets {

inline constexpr int kMaxListText = 255;

class TextList {
 public:
  int count() const { return static_cast<int>(texts_.size()); }
  // The text of element i (an index <= 0 gives the first); none when i is not below the count.
  // It stays valid until an element is removed or the list cleared.
  const char16_t* at(int index) const;
  // Appends a copy of the text; a text longer than kMaxListText is cut to its first kMaxListText.
  void append(const char16_t* text);
  // The first element equal to the text (unit by unit, case-sensitive), its index in *index;
  // none and -1 when there is none.
  const char16_t* find(const char16_t* text, int* index) const;
  // Removes element i (an index <= 0 removes the first); returns i. Nothing happens when i is not
  // below the count.
  int removeAt(int index);
  // Removes the first element equal to the text and returns its index; -1 when there is none.
  int remove(const char16_t* text);
  // Removes every element; the blocks are kept for the texts appended next.
  void clear();

 private:
  // Copies the text with its terminator into the current block (or a new one).
  const char16_t* store(std::u16string_view text);

  std::deque<const char16_t*> texts_;
  std::vector<std::unique_ptr<char16_t[]>> blocks_;
  std::size_t block_ = 0;      // the block being filled
  std::size_t blockUsed_ = 0;  // units used in it
  std::size_t liveUnits_ = 0;  // units of the texts still listed (a removed one leaves a gap)
  std::size_t usedUnits_ = 0;  // units of every text stored since the last clear
};

class ValueList {
 public:
  int count() const { return static_cast<int>(values_.size()); }
  // The value of element i (an index <= 0 gives the first); 0 when i is not below the count.
  std::int32_t at(int index) const;
  // Appends the value; returns its index (the count before the call).
  int append(std::int32_t value);
  // The index of the first element holding the value; -1 when there is none.
  int indexOf(std::int32_t value) const;
  // Removes the first element holding the value, if any.
  void remove(std::int32_t value);
  void clear() { values_.clear(); }

 private:
  std::deque<std::int32_t> values_;
};

}  // namespace qvdict::widgets
