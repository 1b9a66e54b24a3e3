/*
 * Tests the entry store. splitEntries turns a dictionary's UTF-16 units into an EntryTable of
 * kEntryCount lines with line starts, an ASCII-folded copy, and three bit planes packed 64 units
 * to a word. It also checks the accessors for length, terminated text, view and copy.
 * loadDictionary reads a file from disk and splits it in place. Both return an empty string on
 * success and a message naming the problem otherwise, with table.loaded false after a failure.
 */
#include "dictionary/entry_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "dictionary_fixture.h"
#include "tests/hang_guard.h"

using namespace qvdict::dictionary;

namespace {

// Pads to count lines with kFillerLine so the split finds the complete table it requires.
std::vector<std::u16string> linesWithFiller(std::vector<std::u16string> first,
                                            std::size_t count = kEntryCount) {
  first.resize(count, kFillerLine);
  return first;
}

std::vector<std::u16string> entriesOf(const EntryTable& table, int count) {
  std::vector<std::u16string> entries;
  for (int k = 0; k < count; ++k) entries.push_back(copyEntry(table, k));
  return entries;
}

}  // namespace

// A lone LF inside a line stays part of that line, and an empty line stays an empty entry when
// lines end in CR LF.
TEST(EntryStore, SplitsLinesAsTheFileLaysThemOut) {
  const std::vector<std::u16string> lines = {u"水 [みず] /water/", u"", u"a\nb /lone LF/", u"last"};
  const struct {
    const char* name;
    std::vector<char16_t> units;
    std::vector<std::u16string> expected;
  } cases[] = {
      {"byte-order mark and CR LF", dictionaryUnits(linesWithFiller(lines)), lines},
      {"no byte-order mark: line 0 loses its first unit",
       dictionaryUnits(linesWithFiller(lines), u""),
       {u" [みず] /water/", u"", u"a\nb /lone LF/", u"last"}},
      // With CR alone, each line's first unit is taken for the dropped LF: the empty line's CR
      // is dropped whole, and the one-unit filler lines become empty.
      {"CR alone",
       dictionaryUnits(linesWithFiller(lines, kEntryCount + 2), u"\ufeff", u"\r"),
       {u"水 [みず] /water/", u"a\nb /lone LF/", u"ast", u""}},
  };
  for (const auto& c : cases) {
    EntryTable table;
    // An empty result means the split succeeded.
    ASSERT_EQ(splitEntries(c.units, table), "") << c.name;
    EXPECT_EQ(entriesOf(table, 4), c.expected) << c.name;
    EXPECT_TRUE(table.loaded);
  }
}

// Each entry is followed by a NUL after its units, so entryText can serve as a terminated string
// even for an empty line.
TEST(EntryStore, GivesLengthAndTerminatedTextForEveryEntry) {
  EntryTable table = tableOf({u"abc", u""});
  EXPECT_EQ(entryLength(table, 0), 3u);
  EXPECT_EQ(entryText(table, 0)[3], u'\0');
  EXPECT_EQ(entryLength(table, 1), 0u);
  EXPECT_EQ(entryText(table, 1)[0], u'\0');
  EXPECT_EQ(entryView(table, kEntryCount - 1), kFillerLine);
}

// Lines beyond kEntryCount are ignored, but the last counted line needs its own CR LF. Dropping
// those two units leaves one complete line short, as the message states. Empty input and a lone
// byte-order mark fail too.
TEST(EntryStore, ReadsExactlyTheEntryCountAndNeedsTheLastCR) {
  std::vector<std::u16string> lines = linesWithFiller({u"first"});
  lines.push_back(u"after the last entry");
  EntryTable table;
  ASSERT_EQ(splitEntries(dictionaryUnits(lines), table), "");
  EXPECT_EQ(entryView(table, kEntryCount - 1), kFillerLine);

  std::vector<char16_t> withoutLastCR = dictionaryUnits(linesWithFiller({}));
  withoutLastCR.resize(withoutLastCR.size() - 2);
  EXPECT_EQ(splitEntries(withoutLastCR, table),
            "holds only 19973 complete lines; 19974 lines, each ended by CR LF, are needed");
  EXPECT_FALSE(table.loaded);
  EXPECT_NE(splitEntries({}, table), "");
  EXPECT_NE(splitEntries({u'\ufeff'}, table), "");
}

// A 70000-unit line is cut to kMaxEntryLength, and the next entry starts where it should.
TEST(EntryStore, CutsALineLongerThanSixteenBitsCanCount) {
  const std::u16string longLine(70000, u'x');
  EntryTable table = tableOf({longLine, u"next"});
  EXPECT_EQ(entryLength(table, 0), kMaxEntryLength);
  EXPECT_EQ(entryView(table, 1), u"next");
}

// The folded copy, the group bits and the border bits are made while the lines are split, several
// units at a time: lines of every length around those steps, groups opening and closing anywhere.
TEST(EntryStore, MakesTheSearchAidsForEveryUnit) {
  const std::vector<std::u16string> lines = {
      u"",
      u"A",
      u"(B)",
      u"ABCDEFG",
      u"ABCDEFGH",
      u"ABCDEFGHI",
      u"x (a) B [c] /D/",
      u"Zz((q) r)(s",
      u"\u3014\u3015\u3016 @[]`{ 0/;",
      u"a.b,c-d!e'f(g)h:i\u3017j\u3013",
      u"(long group, Capitals, and 9 more words) /x/",
      u"unclosed (group runs to the end of its line, past sixteen units",
  };
  const EntryTable table = tableOf(lines);
  // offset >> 6 picks the 64-unit word and offset & 63 the bit in it; for example, offset 130
  // reads word 2, bit 2.
  auto bit = [&](std::uint64_t UnitBits::*word, std::size_t offset) {
    return ((table.bits[offset >> 6].*word >> (offset & 63)) & 1) != 0;
  };
  // Expected values are rebuilt per unit. Capitals are folded by +32. Border is set on space,
  // slash, period, comma, semicolon, brackets, the three listed CJK brackets and the terminating
  // NUL. The end bit is set on the NUL only.
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::u16string& line = lines[k];
    const std::size_t start = table.start[k];
    bool inGroup = false;
    // i reaches line.size() so the terminator after each line is checked as well.
    for (std::size_t i = 0; i <= line.size(); ++i) {
      const char16_t unit = i < line.size() ? line[i] : u'\0';
      const char16_t folded = unit >= u'A' && unit <= u'Z' ? unit + 32 : unit;
      const bool border = std::u16string_view(u" /.,;[]\u3014\u3015\u3016").find(unit) !=
                              std::u16string_view::npos ||
                          unit == u'\0';
      EXPECT_EQ(table.foldedText[start + i], folded) << "line " << k << " unit " << i;
      EXPECT_EQ(bit(&UnitBits::inGroup, start + i), inGroup && i < line.size())
          << "line " << k << " unit " << i;
      EXPECT_EQ(bit(&UnitBits::border, start + i), border) << "line " << k << " unit " << i;
      EXPECT_EQ(bit(&UnitBits::end, start + i), i == line.size()) << "line " << k << " unit " << i;
      // inGroup changes after the checks, so '(' itself is outside the group and ')' inside it;
      // being local to the line, a group left open never reaches the next line.
      if (unit == u'(') inGroup = true;
      if (unit == u')') inGroup = false;
    }
  }
  // The unit before the first entry and the one after the last are both marked as ends.
  EXPECT_TRUE(bit(&UnitBits::border, 0));  // the lead, before the first entry
  EXPECT_TRUE(bit(&UnitBits::end, 0));
  EXPECT_TRUE(bit(&UnitBits::end, table.start[kEntryCount]));  // the tail
}

TEST(EntryStore, CopyEntryIsIndependentOfTheTable) {
  EntryTable table = tableOf({u"水 [みず] /water/"});
  std::u16string copy = copyEntry(table, 0);
  EXPECT_EQ(copy, u"水 [みず] /water/");
  copy[0] = u'X';
  EXPECT_EQ(entryView(table, 0), u"水 [みず] /water/");
}

class LoadDictionaryTest : public ::testing::Test {
 protected:
  // The process id in the folder name keeps concurrent test runs apart, and TearDown removes it.
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("qvdict-entry-store-" + std::to_string(::getpid()));
  void SetUp() override { std::filesystem::create_directories(folder); }
  void TearDown() override { std::filesystem::remove_all(folder); }

  std::filesystem::path write(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path = folder / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
};

TEST_F(LoadDictionaryTest, LoadsAFileAndIgnoresATrailingOddByte) {
  const std::vector<char16_t> units = dictionaryUnits(linesWithFiller({u"水 /water/"}));
  // Units are written as raw bytes in host order, two bytes each.
  std::string bytes(reinterpret_cast<const char*>(units.data()), units.size() * 2);
  EntryTable table;
  // The trailing "x" makes the byte count odd; the load still succeeds and that byte is dropped.
  ASSERT_EQ(loadDictionary(write("edict.qvd", bytes + "x"), table), "");
  EXPECT_EQ(entryView(table, 0), u"水 /water/");
}

// The file is read into the table's own memory and split in place: lines of every length around
// the split's steps, with capitals and groups, come out as written, with the same search aids as
// units split from elsewhere.
TEST_F(LoadDictionaryTest, SplitsInPlaceAsFromAnyOtherBuffer) {
  // Forty lines of lengths 0 to 39, each unit taken from an 11-unit pattern at (i * 7 + length) %
  // 11, so capitals, parentheses, spaces, slashes and brackets fall at varied offsets.
  std::vector<std::u16string> lines;
  for (int length = 0; length < 40; ++length) {
    std::u16string line;
    for (int i = 0; i < length; ++i) line += u"Ab(c) /[D]x"[(i * 7 + length) % 11];
    lines.push_back(line);
  }
  const std::vector<char16_t> units = dictionaryUnits(linesWithFiller(lines));
  EntryTable loaded, split;
  ASSERT_EQ(
      loadDictionary(write("edict.qvd", std::string(reinterpret_cast<const char*>(units.data()),
                                                    units.size() * 2)),
                     loaded),
      "");
  ASSERT_EQ(splitEntries(units, split), "");
  EXPECT_EQ(entriesOf(loaded, static_cast<int>(lines.size())), lines);
  // Equal starts, an equal folded copy up to the tail, and equal bit words block by block show the
  // in-place split matches the split from a separate buffer.
  EXPECT_EQ(loaded.start, split.start);
  const std::size_t end = loaded.start[kEntryCount];
  EXPECT_TRUE(std::equal(loaded.foldedText.begin(), loaded.foldedText.begin() + end,
                         split.foldedText.begin()));
  ASSERT_EQ(loaded.bits.size(), split.bits.size());
  for (std::size_t k = 0; k < loaded.bits.size(); ++k) {
    EXPECT_EQ(loaded.bits[k].inGroup, split.bits[k].inGroup) << "block " << k;
    EXPECT_EQ(loaded.bits[k].border, split.bits[k].border) << "block " << k;
    EXPECT_EQ(loaded.bits[k].end, split.bits[k].end) << "block " << k;
  }
}

TEST_F(LoadDictionaryTest, ReportsMissingUnreadableAndShortFilesByName) {
  EntryTable table;
  const std::string missing = loadDictionary(folder / "missing.qvd", table);
  EXPECT_NE(missing.find("missing.qvd"), std::string::npos) << missing;
  EXPECT_NE(missing.find("No such file"), std::string::npos) << missing;

  const std::string directory = loadDictionary(folder, table);
  EXPECT_NE(directory.find(folder.string()), std::string::npos) << directory;

  const std::string shortFile =
      loadDictionary(write("short.qvd", std::string("\xFF\xFEx\0\r\0\n\0", 8)), table);
  EXPECT_NE(shortFile.find("short.qvd is damaged: it holds only 1 complete lines"),
            std::string::npos)
      << shortFile;
  EXPECT_FALSE(table.loaded);
}

// A file larger than any dictionary is refused before anything is allocated for it: a sparse
// terabyte would otherwise end the process. A file of exactly the limit is still read.
TEST_F(LoadDictionaryTest, RefusesAFileLargerThanAnyDictionaryUnread) {
  const struct {
    const char* name;
    std::uint64_t size;
    bool refused;
  } cases[] = {
      {"at-limit.qvd", kMaxDictionaryBytes, false},
      {"over-limit.qvd", kMaxDictionaryBytes + 1, true},
      {"terabyte.qvd", std::uint64_t{1} << 40, true},
  };
  for (const auto& c : cases) {
    const std::filesystem::path path = write(c.name, "");
    std::filesystem::resize_file(path, c.size);
    EntryTable table;
    const std::string problem = loadDictionary(path, table);
    const std::string tooLarge =
        path.string() + " is too large: " + std::to_string(c.size) + " bytes";
    EXPECT_EQ(problem.find(tooLarge) != std::string::npos, c.refused) << problem;
    EXPECT_FALSE(table.loaded);
  }
}

// open() of a FIFO waits for a writer that never comes; a device is no dictionary either.
TEST_F(LoadDictionaryTest, RefusesAFifoOrADeviceWithoutWaiting) {
  const std::filesystem::path fifo = folder / "fifo.qvd";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const HangGuard guard;
  // /dev/null is a character device; both paths must fail with the same "not a regular file"
  // message.
  for (const std::filesystem::path& path : {fifo, std::filesystem::path("/dev/null")}) {
    EntryTable table;
    EXPECT_EQ(loadDictionary(path, table),
              "Cannot open the dictionary " + path.string() + ": it is not a regular file");
    EXPECT_FALSE(table.loaded);
  }
}
