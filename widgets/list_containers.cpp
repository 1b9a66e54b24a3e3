#include "widgets/list_containers.h"

#include <algorithm>

namespace qvdict::widgets {

namespace {

constexpr std::size_t kBlockUnits = 64 * 1024;  // 128 KiB; holds at least 255 texts

// The position of the index in a list of count elements (<= 0: the first), or -1 past the end
// and in an empty list.
int positionOf(int index, int count) {
  if (index >= count || count == 0) return -1;
  return std::max(index, 0);
}

}  // namespace

const char16_t* TextList::at(int index) const {
  const int position = positionOf(index, count());
  return position < 0 ? nullptr : texts_[position];
}

const char16_t* TextList::store(std::u16string_view text) {
  const std::size_t units = text.size() + 1;
  if (!blocks_.empty() && blockUsed_ + units > kBlockUnits) ++block_, blockUsed_ = 0;
  if (block_ == blocks_.size()) blocks_.push_back(std::make_unique<char16_t[]>(kBlockUnits));
  char16_t* stored = blocks_[block_].get() + blockUsed_;
  text.copy(stored, text.size());
  stored[text.size()] = u'\0';
  blockUsed_ += units;
  liveUnits_ += units;
  usedUnits_ += units;
  return stored;
}

void TextList::append(const char16_t* text) {
  texts_.push_back(store(std::u16string_view(text).substr(0, kMaxListText)));
}

void TextList::clear() {
  texts_.clear();
  block_ = blockUsed_ = liveUnits_ = usedUnits_ = 0;
}

const char16_t* TextList::find(const char16_t* text, int* index) const {
  const std::u16string_view wanted(text);
  const auto found =
      std::find_if(texts_.begin(), texts_.end(), [&](const char16_t* t) { return wanted == t; });
  if (found == texts_.end()) {
    *index = -1;
    return nullptr;
  }
  *index = static_cast<int>(found - texts_.begin());
  return *found;
}

int TextList::removeAt(int index) {
  const int position = positionOf(index, count());
  if (position < 0) return index;
  liveUnits_ -= std::char_traits<char16_t>::length(texts_[position]) + 1;
  texts_.erase(texts_.begin() + position);
  // Removed texts leave gaps; when the gaps outgrow the texts, the texts are stored afresh (into
  // new blocks, since the ones listed still point into the old).
  if (usedUnits_ - liveUnits_ > liveUnits_ + kBlockUnits) {
    std::vector<std::u16string> kept(texts_.begin(), texts_.end());
    texts_.clear();
    blocks_.clear();
    block_ = blockUsed_ = liveUnits_ = usedUnits_ = 0;
    for (const std::u16string& text : kept) texts_.push_back(store(text));
  }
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
