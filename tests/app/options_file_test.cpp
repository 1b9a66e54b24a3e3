#include "app/options_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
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
  std::vector<std::pair<std::string, std::optional<std::string>>> savedEnvironment;

  void SetUp() override {
    std::filesystem::create_directories(folder);
    setProgramFolder(folder);
    Options = {};
    appState().OptionsFolder.clear();
    // The user's folder of these runs, never the real one.
    for (const char* name : {"XDG_CONFIG_HOME", "HOME"}) {
      const char* value = std::getenv(name);
      savedEnvironment.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
  }
  void TearDown() override {
    for (const auto& [name, value] : savedEnvironment) {
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
    std::filesystem::remove_all(folder);
  }

  static void setProgramFolder(const std::filesystem::path& programFolder) {
    std::u16string directory = fromUtf8(programFolder.string()) + u"\\";
    for (char16_t& unit : directory)
      unit = unit == u'/' ? u'\\' : unit;  // as the program file's path reads
    qvdict::widgets::widgetsState().installDirectory = directory;
  }
  static std::vector<std::string> namesIn(const std::filesystem::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
      names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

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
  ::setenv("XDG_CONFIG_HOME", "/dev/null/config", 1);  // nor can the user's folder be made
  readOptions();
  EXPECT_EQ(slots(), std::vector<std::int32_t>(5, 0));
  Options.slots[3] = 1;
  EXPECT_FALSE(writeOptions());
  EXPECT_EQ(getOption(kShowRomajiSlot), 1);
}

// A program folder that cannot be written (here: it is not there; an installed copy's folder
// owned by another user is tried in the install test) leaves the options file to the user's
// folder: $XDG_CONFIG_HOME/qvdict, or HOME/.config/qvdict when that is unset or not absolute.
TEST_F(OptionsFileTest, TheUsersFolderKeepsTheFileWhenTheProgramsFolderCannotBeWritten) {
  const std::filesystem::path home = folder / "home";
  const struct {
    const char* name;
    const char* configHome;  // nullptr: unset
    std::filesystem::path expectedFolder;
    std::string existing;  // the file already there, or empty
    std::vector<std::int32_t> read;
  } cases[] = {
      {"XDG_CONFIG_HOME", "config", folder / "config" / "qvdict", "", {0, 0, 0, 0, 0}},
      {"unset", nullptr, home / ".config" / "qvdict", "", {0, 0, 0, 0, 0}},
      {"relative, ignored", "relative", home / ".config" / "qvdict", "", {0, 0, 0, 0, 0}},
      {"a file already there",
       "config",
       folder / "config" / "qvdict",
       slotBytes({1, 7, 8, 1, 9}),
       {1, 7, 8, 1, 9}},
  };
  const std::filesystem::path program = folder / "program";  // never made
  for (const auto& c : cases) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    ::setenv("HOME", home.c_str(), 1);
    if (!c.configHome)
      ::unsetenv("XDG_CONFIG_HOME");
    else if (std::string(c.configHome) == "relative")
      ::setenv("XDG_CONFIG_HOME", "relative", 1);
    else
      ::setenv("XDG_CONFIG_HOME", (folder / c.configHome).c_str(), 1);
    if (!c.existing.empty()) {
      std::filesystem::create_directories(c.expectedFolder);
      std::ofstream(c.expectedFolder / "qvdict.opt", std::ios::binary) << c.existing;
    }
    setProgramFolder(program);
    Options = {};
    readOptions();
    EXPECT_EQ(slots(), c.read) << c.name;
    setOption(kShowRomajiSlot, 1);
    std::vector<std::int32_t> written = c.read;
    written[kShowRomajiSlot] = 1;
    EXPECT_EQ(bytesOf(c.expectedFolder / "qvdict.opt"), slotBytes(written)) << c.name;
    EXPECT_EQ(namesIn(c.expectedFolder), std::vector<std::string>{"qvdict.opt"}) << c.name;
    EXPECT_FALSE(std::filesystem::exists(program)) << c.name;
  }
}

// A portable folder that can be written keeps its file, whatever the user's folder holds; that
// file is neither read nor written, and the test of the folder leaves nothing behind.
TEST_F(OptionsFileTest, AWritableProgramFolderKeepsItsFileAndTheUsersIsLeftAlone) {
  const std::filesystem::path users = folder / "config" / "qvdict" / "qvdict.opt";
  std::filesystem::create_directories(users.parent_path());
  std::ofstream(users, std::ios::binary) << slotBytes({9, 9, 9, 9, 9});
  writeFile(slotBytes({1, 2, 3, 0, 5}));
  readOptions();
  EXPECT_EQ(slots(), (std::vector<std::int32_t>{1, 2, 3, 0, 5}));
  setOption(kShowRomajiSlot, 1);
  EXPECT_EQ(fileBytes(), slotBytes({1, 2, 3, 1, 5}));
  EXPECT_EQ(bytesOf(users), slotBytes({9, 9, 9, 9, 9}));
  EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"config", "qvdict.opt"}));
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
