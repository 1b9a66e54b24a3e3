#include "app/options_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "common/utf8.h"
#include "tests/hang_guard.h"
#include "widgets/widgets_state.h"

using namespace qvdict::app;

namespace {

// The record the options functions read and write.
OptionsRecord& Options = appState().Options;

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
    for (char16_t& unit : directory)
      unit = unit == u'/' ? u'\\' : unit;  // as the program file's path reads
    qvdict::widgets::widgetsState().installDirectory = directory;
    Options = {};
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  void writeFile(const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }
  static std::string bytesOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::string fileBytes() { return bytesOf(file); }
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
      {slotBytes({4, 5}), {4, 5, 0, 0, 0}},              // short: the rest keep their value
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

// The record goes to a new file that then takes the name "qvdict.opt": a symbolic link of that
// name is read through, but replaced on writing, and its target (a file elsewhere, or none) is
// never written.
TEST_F(OptionsFileTest, ASymbolicLinkIsReplacedAndItsTargetNeverWritten) {
  const std::filesystem::path target = folder / "elsewhere" / "target.opt";
  std::filesystem::create_directories(target.parent_path());
  const struct {
    const char* name;
    bool targetExists;
    std::vector<std::int32_t> written;
  } cases[] = {
      {"link to a file", true, {2, 7, 8, 1, 9}},
      {"dangling link", false, {2, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(file);
    std::filesystem::remove(target);
    if (c.targetExists) std::ofstream(target, std::ios::binary) << slotBytes({1, 7, 8, 1, 9});
    std::filesystem::create_symlink(target, file);
    Options = {};
    readOptions();
    setOption(kStartMarkerSlot, 2);
    EXPECT_FALSE(std::filesystem::is_symlink(file)) << c.name;
    EXPECT_EQ(fileBytes(), slotBytes(c.written)) << c.name;
    EXPECT_EQ(std::filesystem::exists(target), c.targetExists) << c.name;
    if (c.targetExists) {
      EXPECT_EQ(bytesOf(target), slotBytes({1, 7, 8, 1, 9})) << c.name;
    }
  }
}

// open() of a FIFO waits for a writer; the options file's reader takes it for a missing file,
// and the file of zeros that replaces a missing one replaces the FIFO.
TEST_F(OptionsFileTest, AFifoCountsAsMissingAndIsReplacedByAFile) {
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  const HangGuard guard;
  readOptions();
  EXPECT_EQ(slots(), std::vector<std::int32_t>(5, 0));
  EXPECT_TRUE(std::filesystem::is_regular_file(file));
  EXPECT_EQ(fileBytes(), slotBytes({0, 0, 0, 0, 0}));
}

// A new file that cannot take the name (a folder holds it) is removed again.
TEST_F(OptionsFileTest, AWriteThatCannotReplaceTheFileLeavesNoNewFileBehind) {
  std::filesystem::create_directories(file / "inside");
  Options.slots[kShowRomajiSlot] = 1;
  EXPECT_FALSE(writeOptions());
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"qvdict.opt"});
  EXPECT_TRUE(std::filesystem::is_directory(file / "inside"));
}
