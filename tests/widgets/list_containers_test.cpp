/*
 * Exercises the two list containers against plain arrays: TextList stores UTF-16 texts, cut to
 * kMaxListText characters, and hands them back as pointers by position, while ValueList stores
 * ints. The tests cover appending, lookup by text or value, and removal by position or by first
 * equal entry. They also read by index in orders that jump forwards and backwards around removals,
 * so any position remembered between reads must follow each change.
 */
#include "widgets/list_containers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qvdict::widgets;

namespace {

// Copies every text in position order, so a whole list can be compared with a vector of expected
// strings in one assertion.
std::vector<std::u16string> textsOf(const TextList& list) {
  std::vector<std::u16string> texts;
  for (int i = 0; i < list.count(); ++i) texts.emplace_back(list.at(i));
  return texts;
}

}  // namespace

TEST(TextList, AppendsFindsAndRemovesByPosition) {
  TextList list;
  for (const char16_t* text : {u"water", u"Water", u"fire", u"water"}) list.append(text);
  EXPECT_EQ(list.count(), 4);
  EXPECT_EQ(std::u16string(list.at(2)), u"fire");
  EXPECT_EQ(std::u16string(list.at(-3)), u"water");  // an index <= 0 gives the first
  // Reading one past the last position gives a null pointer rather than a text.
  EXPECT_EQ(list.at(4), nullptr);

  int index = 99;
  EXPECT_NE(list.find(u"water", &index), nullptr);
  EXPECT_EQ(index, 0);  // the first of equal texts
  EXPECT_NE(list.find(u"Water", &index), nullptr);
  EXPECT_EQ(index, 1);  // case-sensitive
  EXPECT_EQ(list.find(u"wate", &index), nullptr);
  // A miss writes -1 into the index as well as returning null.
  EXPECT_EQ(index, -1);

  // removeAt returns the position it removed; remove returns the position of the first equal text,
  // or -1 when none matches.
  EXPECT_EQ(list.removeAt(1), 1);
  EXPECT_EQ(textsOf(list),
            (std::vector<std::u16string>{u"water", u"fire", u"water"}));  // i + 1 is now i
  EXPECT_EQ(list.remove(u"water"), 0);
  EXPECT_EQ(list.remove(u"earth"), -1);
  EXPECT_EQ(textsOf(list), (std::vector<std::u16string>{u"fire", u"water"}));
  EXPECT_EQ(list.removeAt(1), 1);  // the last
  EXPECT_EQ(list.removeAt(0), 0);
  EXPECT_EQ(list.count(), 0);
  EXPECT_EQ(list.remove(u"fire"), -1);
  list.append(u"again");
  EXPECT_EQ(textsOf(list), (std::vector<std::u16string>{u"again"}));
}

TEST(TextList, KeepsTextsUpTo255CharactersAndCutsLongerOnes) {
  const std::u16string exact(255, u'a');
  const std::u16string longer = std::u16string(255, u'b') + u"cdef";
  TextList list;
  list.append(exact.c_str());
  list.append(longer.c_str());
  EXPECT_EQ(std::u16string(list.at(0)), exact);
  // A text of 259 characters keeps only its first 255, while one of exactly 255 is kept whole.
  EXPECT_EQ(std::u16string(list.at(1)), longer.substr(0, 255));
}

TEST(ValueList, AppendsInOrderAndRemovesTheFirstEqualValue) {
  ValueList list;
  EXPECT_EQ(list.indexOf(7), -1);
  list.remove(7);  // nothing on an empty list
  for (int expected = 0; expected < 4; ++expected)
    EXPECT_EQ(list.append(expected * 10 % 30), expected);
  // values: 0, 10, 20, 0
  EXPECT_EQ(list.at(1), 10);
  EXPECT_EQ(list.at(0), 0);
  EXPECT_EQ(list.indexOf(20), 2);
  // Of the two zeros, at positions 0 and 3, only the first goes, leaving 10, 20, 0.
  list.remove(0);
  EXPECT_EQ(list.count(), 3);
  EXPECT_EQ(list.at(0), 10);
  EXPECT_EQ(list.at(2), 0);
  EXPECT_EQ(list.at(list.count() - 1), 0);
  list.remove(42);
  EXPECT_EQ(list.count(), 3);
}

// Indexed access may start from the element reached before; whatever the order of reads, appends
// and removals, it must give what a plain array gives.
TEST(ValueList, IndexedAccessInAnyOrderMatchesAnArray) {
  ValueList list;
  std::vector<int> oracle;
  for (int value = 0; value < 40; ++value) {
    list.append(value * 3);
    oracle.push_back(value * 3);
  }
  // The reads jump ahead, back and ahead again; -4 is checked against position 0, since positions
  // below zero read the first element.
  const int reads[] = {0, 1, 2, 39, 38, 20, 21, 19, 5, 35, 0, 39, 17, -4, 18};
  for (int index : reads)
    EXPECT_EQ(list.at(index), oracle[index < 0 ? 0 : index]) << "index " << index;

  list.at(30);     // reach a node, remove one before it, then read next to the node reached
  list.remove(9);  // element 3
  oracle.erase(oracle.begin() + 3);
  // After element 3 (value 9) is removed, every later position shifts down by one, so position 28
  // now holds the old element 29, that is 29 * 3 = 87.
  EXPECT_EQ(list.at(28), oracle[28]);
  EXPECT_EQ(list.at(27), oracle[27]);
  list.at(25);  // reach a node, remove that very node, then read next to it
  list.remove(oracle[25]);
  oracle.erase(oracle.begin() + 25);
  EXPECT_EQ(list.at(26), oracle[26]);
  EXPECT_EQ(list.at(24), oracle[24]);
  list.append(1000);
  oracle.push_back(1000);
  for (int index = static_cast<int>(oracle.size()) - 1; index >= 0; index -= 4)
    EXPECT_EQ(list.at(index), oracle[index]);
  for (int index = 0; index < static_cast<int>(oracle.size()); ++index)
    EXPECT_EQ(list.at(index), oracle[index]);
  // One past the end reads 0 in a ValueList.
  EXPECT_EQ(list.at(static_cast<int>(oracle.size())), 0);
}

TEST(TextList, IndexedAccessAfterRemovingFromTheFrontMatchesAnArray) {
  TextList list;
  std::vector<std::u16string> oracle;
  for (int i = 0; i < 12; ++i) {
    oracle.push_back(u"text " + std::u16string(1, static_cast<char16_t>(u'a' + i)));
    list.append(oracle.back().c_str());
  }
  // Each round reads around the middle and then removes the front, so the texts at positions 5 and
  // 6 change by one every round.
  for (int round = 0; round < 4; ++round) {
    EXPECT_EQ(std::u16string(list.at(5)), oracle[5]);
    EXPECT_EQ(std::u16string(list.at(6)), oracle[6]);
    list.removeAt(0);
    oracle.erase(oracle.begin());
  }
  for (int index = static_cast<int>(oracle.size()) - 1; index >= 0; --index) {
    EXPECT_EQ(std::u16string(list.at(index)), oracle[index]);
  }
  while (list.count() > 0) list.removeAt(0);
  // An emptied list gives null both for position 0 and for negative positions.
  EXPECT_EQ(list.at(0), nullptr);
  EXPECT_EQ(list.at(-1), nullptr);
}

// Thousands of texts of every length, the list refilled after a clear, and most texts removed
// again, always reading back as given.
TEST(TextList, ManyTextsReadBackAsGivenThroughClearsAndRemovals) {
  TextList list;
  std::vector<std::u16string> oracle;
  auto fill = [&](int count, int seed) {
    for (int i = 0; i < count; ++i) {
      // Lengths run from 0 to 299, so some exceed the limit: for i = 7 and seed 1 the length is
      // 260, the list is given all 260 characters and the expected text is clamped to
      // kMaxListText.
      const auto length = static_cast<std::size_t>((i * 37 + seed) % 300);
      oracle.emplace_back(std::min<std::size_t>(length, kMaxListText),
                          static_cast<char16_t>(u'a' + (i + seed) % 26));
      list.append(std::u16string(length, oracle.back()[0]).c_str());
    }
  };
  fill(3000, 1);
  const char16_t* first = list.at(0);
  fill(3000, 2);
  EXPECT_EQ(list.at(0), first);  // appending moves no text
  EXPECT_EQ(textsOf(list), oracle);

  list.clear();
  oracle.clear();
  fill(2000, 3);
  EXPECT_EQ(textsOf(list), oracle);

  // Of the 1900 rounds, the 272 with round % 7 == 0 remove the last text and the rest remove the
  // first, leaving 100 of the 2000.
  for (int round = 0; round < 1900; ++round) {
    list.removeAt(round % 7 == 0 ? list.count() - 1 : 0);
    oracle.erase(round % 7 == 0 ? oracle.end() - 1 : oracle.begin());
  }
  EXPECT_EQ(textsOf(list), oracle);
  fill(10, 4);
  EXPECT_EQ(textsOf(list), oracle);
  int index = -1;
  // Texts repeat, so find may report an earlier equal text; the check therefore compares the text
  // at the reported index, not the index itself.
  EXPECT_NE(list.find(oracle.back().c_str(), &index), nullptr);
  EXPECT_EQ(std::u16string(list.at(index)), oracle.back());
}
