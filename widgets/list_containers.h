// The widget library's two small lists, thin layers over std::deque with the rules the controls
// rely on: TextList owns copies of texts (at most kMaxListText units each), ValueList holds 32-bit
// values. Elements are addressed by their position from the first (0); an index at or below 0
// means the first, an index at or past the count means none.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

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
  void clear() { texts_.clear(); }

 private:
  std::deque<std::u16string> texts_;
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
