/*
 * Implements the lists' lookups and removals on std::deque. Every indexed call goes through
 * positionOf, which turns a caller's index into a deque position: low indexes become the first
 * element and high ones become none. TextList::remove is built on find and removeAt, and
 * ValueList::remove on indexOf.
 */
#include "widgets/list_containers.h"

#include <algorithm>

namespace qvdict::widgets {

namespace {

// The position of the index in a list of count elements (<= 0: the first), or -1 past the end
// and in an empty list.
int positionOf(int index, int count) {
  // With count 3, -5 and 0 give 0, 2 gives 2 and 3 gives -1; with count 0 every index gives -1.
  if (index >= count || count == 0) return -1;
  return std::max(index, 0);
}

}  // namespace

const char16_t* TextList::at(int index) const {
  const int position = positionOf(index, count());
  return position < 0 ? nullptr : texts_[position].c_str();
}

void TextList::append(const char16_t* text) {
  std::u16string_view whole(text);
  // The cut counts UTF-16 units: a 300-unit text keeps its first 255.
  texts_.emplace_back(whole.substr(0, kMaxListText));
}

const char16_t* TextList::find(const char16_t* text, int* index) const {
  const auto found = std::find(texts_.begin(), texts_.end(), std::u16string_view(text));
  if (found == texts_.end()) {
    *index = -1;
    return nullptr;
  }
  *index = static_cast<int>(found - texts_.begin());
  return found->c_str();
}

int TextList::removeAt(int index) {
  const int position = positionOf(index, count());
  if (position >= 0) texts_.erase(texts_.begin() + position);
  // The argument comes back unchanged, not the position used: removeAt(-3) removes element 0 and
  // returns -3.
  return index;
}

int TextList::remove(const char16_t* text) {
  int index;
  if (find(text, &index) == nullptr) return -1;
  return removeAt(index);
}

std::int32_t ValueList::at(int index) const {
  const int position = positionOf(index, count());
  return position < 0 ? 0 : values_[position];
}

int ValueList::append(std::int32_t value) {
  values_.push_back(value);
  return count() - 1;
}

int ValueList::indexOf(std::int32_t value) const {
  const auto found = std::find(values_.begin(), values_.end(), value);
  return found == values_.end() ? -1 : static_cast<int>(found - values_.begin());
}

void ValueList::remove(std::int32_t value) {
  const int index = indexOf(value);
  if (index >= 0) values_.erase(values_.begin() + index);
}

}  // namespace qvdict::widgets
