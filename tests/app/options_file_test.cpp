#include "app/options_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/utf8.h"
#include "widgets/program_files.h"

namespace {

std::string slotBytes(std::vector<std::int32_t> slots) {
  std::string bytes(slots.size() * 4, '\0');
  std::memcpy(bytes.data(), slots.data(), bytes.size());
  return bytes;
}

class OptionsFileTest : public ::testing::Test {
 protected:
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("qvdict-options-" + std::to_string(::getpid()));
  std::filesystem::path file = folder / "qvdict.opt";

  void SetUp() override {
    std::filesystem::create_directories(folder);
    std::u16string directory = fromUtf8(folder.string()) + u"\\";
    for (char16_t& unit : directory) unit = unit == u'/' ? u'\\' : unit;  // as the program file's path reads
    directory.copy(InstallDirectory, kPathSize - 1);
    InstallDirectory[directory.size()] = 0;
    Options = {};
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  void writeFile(const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }
  std::string fileBytes() {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::vector<std::int32_t> slots() { return {Options.slots, Options.slots + kOptionSlots}; }
};

}  // namespace

TEST_F(OptionsFileTest, AMissingFileIsCreatedWithZeros) {
  readOptions();
  EXPECT_EQ(slots(), std::vector<std::int32_t>(5, 0));
  EXPECT_EQ(fileBytes(), slotBytes({0, 0, 0, 0, 0}));
  setOption(kStartMarkerSlot, 1);
  EXPECT_EQ(fileBytes(), slotBytes({1, 0, 0, 0, 0}));
}

TEST_F(OptionsFileTest, ReadsWhatTheFileHoldsAndWritesItBackWhole) {
  const struct {
    std::string bytes;
    std::vector<std::int32_t> expected;
  } cases[] = {
      {slotBytes({1, 7, -8, 1, 9}), {1, 7, -8, 1, 9}},
      {slotBytes({4, 5}), {4, 5, 0, 0, 0}},            // short: the rest keep their value
      {slotBytes({1, 2, 3, 4, 5, 6}), {1, 2, 3, 4, 5}},  // longer: the extra bytes are ignored
  };
  for (const auto& c : cases) {
    Options = {};
    writeFile(c.bytes);
    readOptions();
    EXPECT_EQ(slots(), c.expected);
    ASSERT_TRUE(writeOptions());
    EXPECT_EQ(fileBytes(), slotBytes(c.expected));
  }
}

TEST_F(OptionsFileTest, TogglingTheRomajiDisplayLeavesTheFileAlone) {
  writeFile(slotBytes({1, 0, 0, 5, 0}));
  readOptions();
  EXPECT_EQ(getOption(kShowRomajiSlot), 5);  // any non-zero value counts as on
  EXPECT_EQ(toggleShowRomajiOption(), 0);
  EXPECT_EQ(toggleShowRomajiOption(), 1);
  EXPECT_EQ(fileBytes(), slotBytes({1, 0, 0, 5, 0}));
  writeOptions();
  EXPECT_EQ(fileBytes(), slotBytes({1, 0, 0, 1, 0}));
}

TEST_F(OptionsFileTest, AFolderThatCannotBeWrittenKeepsTheRecord) {
  std::filesystem::remove_all(folder);  // the directory is gone: nothing can be written
  readOptions();
  EXPECT_EQ(slots(), std::vector<std::int32_t>(5, 0));
  Options.slots[3] = 1;
  EXPECT_FALSE(writeOptions());
  EXPECT_EQ(getOption(kShowRomajiSlot), 1);
}
