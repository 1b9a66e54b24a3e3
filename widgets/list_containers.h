// The widget library's two small doubly linked lists: TextList owns copies of texts (at most
// kMaxListText characters each), ValueList holds 32-bit values. Elements are addressed by their
// position from the first (0). Indexed access walks from the nearest of the first node, the last
// node and the node the previous indexed access reached, so reading neighbouring elements one
// after another (the rows a list control paints) costs a step or two each, not a walk from the
// first node.
#pragma once

#include <cstdint>

inline constexpr int kMaxListText = 255;

struct TextNode {
  TextNode* previous;
  char16_t text[kMaxListText + 1];
  TextNode* next;
};

struct TextList {
  TextNode* first = nullptr;
  TextNode* last = nullptr;
  std::int32_t count = 0;
  // The node the last indexed access reached and its index; forgotten when a node is removed.
  mutable TextNode* recentNode = nullptr;
  mutable std::int32_t recentIndex = 0;

  TextList() = default;
  TextList(const TextList&) = delete;
  TextList& operator=(const TextList&) = delete;
  ~TextList();

  // The text of element i (an index <= 0 gives the first); none when i is not below the count.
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
};

struct ValueNode {
  ValueNode* previous;
  std::int32_t value;
  ValueNode* next;
};

struct ValueList {
  ValueNode* first = nullptr;
  ValueNode* last = nullptr;
  std::int32_t count = 0;
  // The node the last indexed access reached and its index; forgotten when a node is removed.
  mutable ValueNode* recentNode = nullptr;
  mutable std::int32_t recentIndex = 0;

  ValueList() = default;
  ValueList(const ValueList&) = delete;
  ValueList& operator=(const ValueList&) = delete;
  ~ValueList();

  // The value of element i (an index <= 0 gives the first); 0 when i is not below the count.
  std::int32_t at(int index) const;
  // Appends the value; returns its index (the count before the call).
  int append(std::int32_t value);
  // The first node holding the value, or none.
  ValueNode* find(std::int32_t value) const;
  // Removes the first node holding the value, if any.
  void remove(std::int32_t value);
};
