/*
 * Tests turning dictionary text into an entry table and the index file written for a dictionary.
 * splitEntries must count each complete line and refuse text that holds none or whose last line is
 * cut off. The fixture writes a dictionary into a folder of its own for each test, loads it and
 * writes its index; a mapped index must then give the same entries, offsets, common flags, text,
 * folded text and bits as reading the file. An index that no longer matches its dictionary, or is
 * damaged, must be refused, and loadFullDictionary must then read the file instead.
 */
#include "dictionary/table_index.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dictionary/matcher.h"
#include "dictionary_fixture.h"

namespace qvdict::dictionary {
namespace {

struct WholeCase {
  std::vector<char16_t> units;
  int entries;              // -1: refused
  std::string problemPart;  // a part of the refusal
};

TEST(WholeFileTest, GivesEveryLineOfTheFileAndRefusesOneCutShort) {
  const std::vector<std::u16string> three = {u"a /x/", u"b /y/(P)/", u"c /z/"};
  std::vector<char16_t> cut = dictionaryUnits(three);
  cut.resize(cut.size() - 4);  // "c /z/" loses its end
  const WholeCase cases[] = {
      {dictionaryUnits(three), 3, ""},
      {dictionaryUnits(three, u"\ufeff", u"\r"), 3, ""},  // CR alone: each line loses a unit
      {cut, -1, "ends in the middle of line 3"},
      {dictionaryUnits({}), -1, "holds no complete line"},
      {{}, -1, "holds no complete line"},
  };
  for (const WholeCase& c : cases) {
    EntryTable table;
    const std::string problem = splitEntries(c.units, table, LineCount::Whole);
    if (c.entries < 0) {
      EXPECT_NE(problem.find(c.problemPart), std::string::npos) << problem;
      // A refusal leaves table.loaded false, whatever was split before the problem was found.
      EXPECT_FALSE(table.loaded);
    } else {
      ASSERT_EQ(problem, "");
      EXPECT_EQ(table.entryCount, c.entries);
    }
  }
  EntryTable table = fullTableOf(three);
  EXPECT_EQ(entryView(table, 2), u"c /z/");
  // Only the second line ends in "(P)/", and it is the only entry marked common.
  EXPECT_EQ(table.common, (std::vector<std::uint8_t>{0, 1, 0}));
}

class TableIndexTest : public ::testing::Test {
 protected:
  std::filesystem::path folder;
  std::filesystem::path dictionary;
  std::filesystem::path index;

  void SetUp() override {
    // The test's name in the folder keeps the tests apart, and the process id keeps separate runs
    // apart; the folder is emptied first in case an earlier run left files in it.
    folder = std::filesystem::temp_directory_path() /
             ("qvdict-index-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    dictionary = folder / "edict-full.qvd";
    index = indexPathOf(dictionary);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  void writeDictionary(const std::vector<std::u16string>& lines) {
    const std::vector<char16_t> units = dictionaryUnits(lines);
    // The units are written as raw two-byte values, in this machine's byte order.
    std::ofstream(dictionary, std::ios::binary)
        .write(reinterpret_cast<const char*>(units.data()),
               static_cast<std::streamsize>(units.size() * 2));
  }

  // An ASSERT inside a helper returns only from the helper, so a failure here is reported and the
  // calling test still goes on.
  void makeIndex() {
    EntryTable table;
    ASSERT_EQ(loadDictionary(dictionary, table, LineCount::Whole), "");
    ASSERT_EQ(writeTableIndex(table, dictionary, index), "");
  }
};

// The headwords get from 0 to 6 extra x's (k % 7), the gloss letter runs through a to z, and lines
// k = 0, 3, 6 and so on get the common mark "(P)/".
std::vector<std::u16string> someLines(int count) {
  std::vector<std::u16string> lines;
  for (int k = 0; k < count; ++k)
    lines.push_back(u"語" + std::u16string(k % 7, u'x') + u" [ご] /(n) Word (" +
                    std::u16string(1, char16_t(u'a' + k % 26)) + u")/" + (k % 3 ? u"" : u"(P)/"));
  return lines;
}

TEST_F(TableIndexTest, AMappedIndexHoldsWhatReadingTheFileGives) {
  writeDictionary(someLines(3000));
  makeIndex();
  EntryTable read;
  ASSERT_EQ(loadDictionary(dictionary, read, LineCount::Whole), "");
  EntryTable mapped;
  ASSERT_TRUE(mapTableIndex(dictionary, index, mapped));
  ASSERT_EQ(mapped.entryCount, read.entryCount);
  EXPECT_EQ(mapped.start, read.start);
  EXPECT_EQ(mapped.common, read.common);
  EXPECT_TRUE(
      std::equal(read.text.begin(), read.text.end(), mapped.text.begin(), mapped.text.end()));
  EXPECT_TRUE(std::equal(read.foldedText.begin(), read.foldedText.end(), mapped.foldedText.begin(),
                         mapped.foldedText.end()));
  ASSERT_EQ(mapped.bits.size(), read.bits.size());
  for (std::size_t k = 0; k < read.bits.size(); ++k) {
    EXPECT_EQ(mapped.bits[k].inGroup, read.bits[k].inGroup);
    EXPECT_EQ(mapped.bits[k].border, read.bits[k].border);
    EXPECT_EQ(mapped.bits[k].end, read.bits[k].end);
  }
  // The lower-case "word" finds all 3000 lines, whose glosses spell it "Word".
  EXPECT_EQ(rankEntries(mapped, u"word", false, false, nullptr).size(), 3000u);
}

TEST_F(TableIndexTest, AStaleOrDamagedIndexIsNotUsedAndTheFileIsReadInstead) {
  struct Change {
    const char* what;
    void (*apply)(const std::filesystem::path& dictionary, const std::filesystem::path& index);
  };
  // writeDictionary and makeIndex run again at the top of every pass, so each change is applied to
  // a fresh dictionary and index.
  const Change changes[] = {
      {"the dictionary rewritten with other words of the same size",
       [](const std::filesystem::path& dictionary, const std::filesystem::path&) {
         std::fstream file(dictionary, std::ios::in | std::ios::out | std::ios::binary);
         // Two bytes are overwritten in place, so the file keeps its size and only its content
         // shows the index is stale.
         file.seekp(2);
         file.write("\x9E\x8A", 2);  // the first headword becomes another kanji
       }},
      {"the dictionary touched",
       [](const std::filesystem::path& dictionary, const std::filesystem::path&) {
         // Only the modification time moves forward; the content stays the same, yet the index
         // must still be refused.
         std::filesystem::last_write_time(
             dictionary, std::filesystem::last_write_time(dictionary) + std::chrono::seconds(5));
       }},
      {"the index cut short",
       [](const std::filesystem::path&, const std::filesystem::path& index) {
         std::filesystem::resize_file(index, std::filesystem::file_size(index) - 100);
       }},
      {"the index's first bytes damaged",
       [](const std::filesystem::path&, const std::filesystem::path& index) {
         std::fstream file(index, std::ios::in | std::ios::out | std::ios::binary);
         file.write("XXXX", 4);
       }},
  };
  for (const Change& change : changes) {
    writeDictionary(someLines(500));
    makeIndex();
    change.apply(dictionary, index);
    EntryTable mapped;
    EXPECT_FALSE(mapTableIndex(dictionary, index, mapped)) << change.what;
    EntryTable loaded;
    // With the index refused, loading still succeeds and gives the same first entry as reading the
    // file directly.
    EXPECT_EQ(loadFullDictionary(dictionary, loaded), "") << change.what;
    EntryTable read;
    ASSERT_EQ(loadDictionary(dictionary, read, LineCount::Whole), "");
    EXPECT_EQ(entryView(loaded, 0), entryView(read, 0)) << change.what;
  }
}

TEST_F(TableIndexTest, ADamagedDictionaryIsReportedWhateverItsIndexSays) {
  writeDictionary(someLines(500));
  makeIndex();
  const auto indexBytes = std::filesystem::file_size(index);
  std::filesystem::resize_file(dictionary, std::filesystem::file_size(dictionary) - 7);
  EntryTable table;
  const std::string problem = loadFullDictionary(dictionary, table);
  // Cutting 7 bytes, an odd count, splits the last unit; the problem is reported even though an
  // index for this dictionary exists.
  EXPECT_NE(problem.find("is damaged"), std::string::npos) << problem;
  EXPECT_FALSE(table.loaded);
  EXPECT_EQ(std::filesystem::file_size(index), indexBytes);  // nothing written
  std::filesystem::remove(dictionary);
  EXPECT_NE(loadFullDictionary(dictionary, table).find("Cannot open"), std::string::npos);
}

}  // namespace
}  // namespace qvdict::dictionary
