#include "widgets/list_containers.h"

namespace {

bool sameText(const char16_t* a, const char16_t* b) {
  for (; *a == *b; ++a, ++b) {
    if (*a == 0) return true;
  }
  return false;
}

// The node at the index (<= 0: the first), or none past the end. The walk starts from whichever
// of the first node, the last node and the recently reached node is nearest.
template <typename List>
auto nodeAt(const List& list, int index) -> decltype(list.first) {
  if (index >= list.count || list.count == 0) return nullptr;
  if (index < 0) index = 0;
  auto* node = list.first;
  int at = 0;
  if (list.count - 1 - index < index) {
    node = list.last;
    at = list.count - 1;
  }
  if (list.recentNode != nullptr) {
    const int fromRecent = index > list.recentIndex ? index - list.recentIndex : list.recentIndex - index;
    const int fromStart = index > at ? index - at : at - index;
    if (fromRecent < fromStart) {
      node = list.recentNode;
      at = list.recentIndex;
    }
  }
  for (; at < index; ++at) node = node->next;
  for (; at > index; --at) node = node->previous;
  list.recentNode = node;
  list.recentIndex = index;
  return node;
}

template <typename List, typename Node>
void linkLast(List& list, Node* node) {
  node->previous = list.count == 0 ? nullptr : list.last;
  node->next = nullptr;
  if (list.count == 0) list.first = node;
  else list.last->next = node;
  list.last = node;
  ++list.count;
}

template <typename List, typename Node>
void unlink(List& list, Node* node) {
  list.recentNode = nullptr;
  if (node == list.first) list.first = node->next;
  else node->previous->next = node->next;
  if (node == list.last) list.last = node->previous;
  else node->next->previous = node->previous;
  delete node;
  --list.count;
}

template <typename List>
void freeNodes(List& list) {
  while (list.count > 0) unlink(list, list.first);
}

}  // namespace

TextList::~TextList() { freeNodes(*this); }

const char16_t* TextList::at(int index) const {
  const TextNode* node = nodeAt(*this, index);
  return node == nullptr ? nullptr : node->text;
}

void TextList::append(const char16_t* text) {
  auto* node = new TextNode;
  int length = 0;
  for (; length < kMaxListText && text[length] != 0; ++length) node->text[length] = text[length];
  node->text[length] = 0;
  linkLast(*this, node);
}

const char16_t* TextList::find(const char16_t* text, int* index) const {
  const TextNode* node = first;
  for (int i = 0; i < count; ++i, node = node->next) {
    if (sameText(node->text, text)) {
      *index = i;
      return node->text;
    }
  }
  *index = -1;
  return nullptr;
}

int TextList::removeAt(int index) {
  if (TextNode* node = nodeAt(*this, index)) unlink(*this, node);
  return index;
}

int TextList::remove(const char16_t* text) {
  int index;
  if (find(text, &index) == nullptr) return -1;
  return removeAt(index);
}

ValueList::~ValueList() { freeNodes(*this); }

std::int32_t ValueList::at(int index) const {
  const ValueNode* node = nodeAt(*this, index);
  return node == nullptr ? 0 : node->value;
}

int ValueList::append(std::int32_t value) {
  auto* node = new ValueNode{nullptr, value, nullptr};
  linkLast(*this, node);
  return count - 1;
}

ValueNode* ValueList::find(std::int32_t value) const {
  ValueNode* node = first;
  for (int i = 0; i < count; ++i, node = node->next) {
    if (node->value == value) return node;
  }
  return nullptr;
}

void ValueList::remove(std::int32_t value) {
  if (ValueNode* node = find(value)) unlink(*this, node);
}
