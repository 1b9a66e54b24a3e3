// The table of conjugated endings that word_forms.cpp searches with: each rule turns the ending
// of a conjugated word back into the ending of the word it was made from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dictionary/word_forms.h"

namespace qvdict::dictionary {

// What a word conjugates as: the bits of WordClasses, and three of the table's own.
using FormTypes = std::uint32_t;

inline constexpr FormTypes kEntryClassTypes =
    (FormTypes{1} << static_cast<int>(WordClass::kCount)) - 1;
inline constexpr FormTypes kPoliteType = FormTypes{1} << 28;  // a word ending in ます
inline constexpr FormTypes kTeType = FormTypes{1} << 29;      // a word ending in て or で
inline constexpr FormTypes kFinalType = FormTypes{1} << 30;   // conjugates no further
inline constexpr FormTypes kAnyType = kEntryClassTypes | kPoliteType | kTeType | kFinalType;

struct FormRule {
  std::u16string ending;      // of the conjugated word: "ました"
  std::u16string baseEnding;  // of the word it comes from: "ます"
  FormTypes conjugatesAs;     // what the conjugated word is: it follows a rule giving one of these
  FormTypes baseTypes;        // what the word it comes from is
  std::u16string_view label;  // "past"
  // Said only when no other rule of the chain says something (the te form inside "progressive").
  bool quietInChain = false;
};

// The whole table, made once; rules of one ending keep the table's order.
const std::vector<FormRule>& formRules();

}  // namespace qvdict::dictionary
