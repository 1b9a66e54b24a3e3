// The program's files as they may be found on the host: a dictionary too large to be one, a FIFO
// in place of a file, a symbolic link named "qvdict.opt", and an install folder whose name holds
// a backslash, a space and a byte that is no UTF-8.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "program_run.h"

using namespace place;

namespace {

class ProgramFilesTest : public ProgramTest {
 protected:
  // Runs the program from `installFolder`, given as one argument without a shell. The run ends
  // with a signal (exit code -1) when it still waits after a minute, as on a FIFO it must not
  // open.
  ProgramRun runFrom(const std::filesystem::path& installFolder, const std::string& script) const {
    const std::filesystem::path scriptFile = folder / "files.txt";
    std::ofstream(scriptFile) << script;
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::dup2(::open((folder / "files.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
      ::dup2(::open((folder / "files.err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
      ::alarm(60);
      ::execl(QVDICT_PROGRAM, QVDICT_PROGRAM, "--headless", "--install-dir", installFolder.c_str(),
              "--script", scriptFile.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return resultOf(status, "files");
  }

  // The names in the install folder that the program made besides "qvdict.opt".
  std::vector<std::string> leftOverFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      const std::string name = entry.path().filename();
      if (name.starts_with("qvdict.opt.")) names.push_back(name);
    }
    return names;
  }
};

}  // namespace

// The program shows the dictionary loader's message (its text is the loader's, tested with the
// loader) and ends with 1, where it used to end with std::bad_alloc or wait on the FIFO forever.
TEST_F(ProgramFilesTest, ADictionaryTooLargeOrNotAFileIsReportedAndEndsWithCodeOne) {
  for (const char* name : {"a sparse terabyte", "a FIFO"}) {
    const std::filesystem::path dictionary = folder / "edict.qvd";
    std::filesystem::remove(dictionary);
    if (std::string(name) == "a FIFO") {
      ASSERT_EQ(::mkfifo(dictionary.c_str(), 0600), 0);
    } else {
      std::ofstream(dictionary).close();
      std::filesystem::resize_file(dictionary, std::uint64_t{1} << 40);
    }
    const ProgramRun result = runFrom(folder, "print-windows\nkey RETURN\n");
    EXPECT_EQ(result.exitCode, 1) << name << "\n" << result.out << result.err;
    EXPECT_NE(windowLine(result.out, "MyMessageBox"), "") << name << "\n" << result.out;
  }
}

// "qvdict.opt" is read through a link but written as a new file that replaces the link; a FIFO
// counts as a missing file and is replaced by a new one.
TEST_F(ProgramFilesTest, AnOptionsFileThatIsAFifoOrALinkIsReplacedByAFile) {
  const std::filesystem::path options = folder / "qvdict.opt";
  const std::filesystem::path target = folder / "elsewhere.opt";
  const std::string targetBytes("\0\0\0\0\7\0\0\0\10\0\0\0\1\0\0\0\11\0\0\0", 20);
  const struct {
    const char* name;
    std::vector<std::int32_t> slots;
  } cases[] = {
      {"a FIFO", {1, 0, 0, 0, 0}},
      {"a link", {1, 7, 8, 1, 9}},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(options);
    std::ofstream(target, std::ios::binary) << targetBytes;
    if (std::string(c.name) == "a FIFO") {
      ASSERT_EQ(::mkfifo(options.c_str(), 0600), 0);
    } else {
      std::filesystem::create_symlink(target, options);
    }
    const ProgramRun result = runFrom(folder, "wait 10\n");
    EXPECT_EQ(result.exitCode, 0) << c.name << "\n" << result.err;
    const bool replaced =
        std::filesystem::is_regular_file(std::filesystem::symlink_status(options));
    EXPECT_TRUE(replaced) << c.name;
    if (replaced) {  // reading a FIFO left in place would wait
      EXPECT_EQ(optionSlots(), c.slots) << c.name;
    }
    EXPECT_EQ(readText(target), targetBytes) << c.name;
    EXPECT_EQ(leftOverFiles(), std::vector<std::string>{}) << c.name;
  }
}

TEST_F(ProgramFilesTest, RunsFromAFolderNamedWithABackslashASpaceAndAByteThatIsNoUtf8) {
  const std::filesystem::path odd = folder / "odd \\ name \xFF";
  std::filesystem::create_directory(odd);
  const std::filesystem::path install = QVDICT_INSTALL_DIR;
  for (const char* name : {"edict.qvd", "ag.dll", "picmain.dll"})
    std::filesystem::create_symlink(install / name, odd / name);
  for (const char* name : {"res", "help"})
    std::filesystem::create_directory_symlink(install / name, odd / name);

  const ProgramRun result =
      runFrom(odd, std::string("tap ") + kEdictLink + "\nprint-events\nmenu 50006\n");
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_EQ(linesOf(result.out),
            (std::vector<std::string>{"open " + (odd / "help/edict_doc.htm").string()}));
  EXPECT_EQ(readText(odd / "qvdict.opt"),
            std::string("\1\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 20));
}
