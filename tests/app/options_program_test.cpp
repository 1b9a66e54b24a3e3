// The options file as a user meets it, on the real program: a file this user may not read is
// left as it is, a save that fails says so on standard error, and the temporary files of writes
// that were killed are removed at the next start. The program runs as an ordinary user: when
// the tests run as root, the run drops to "nobody" in its own process.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "program_run.h"

using namespace place;

namespace {

std::string slotBytes(std::vector<std::int32_t> slots) {
  std::string bytes(slots.size() * 4, '\0');
  std::memcpy(bytes.data(), slots.data(), bytes.size());
  return bytes;
}

// A child's exit code that says the child could not set its run up (no mount namespace).
constexpr int kCannotArrange = 77;

class OptionsProgramTest : public ProgramTest {
 protected:
  uid_t user = ::geteuid();  // whom the program runs as
  gid_t group = ::getegid();

  void SetUp() override {
    ProgramTest::SetUp();
    if (::geteuid() == 0) {
      const passwd* nobody = ::getpwnam("nobody");
      user = nobody ? nobody->pw_uid : 65534;
      group = nobody ? nobody->pw_gid : 65534;
      giveAway(folder, user);
    }
  }

  static void giveAway(const std::filesystem::path& path, uid_t owner) {
    ASSERT_EQ(::lchown(path.c_str(), owner, static_cast<gid_t>(-1)), 0) << path;
    if (std::filesystem::is_directory(std::filesystem::symlink_status(path))) {
      for (const auto& entry : std::filesystem::directory_iterator(path))
        giveAway(entry.path(), owner);
    }
  }

  // The program on `script` as the ordinary user, with its standard output and error in
  // NAME.out and NAME.err.
  ProgramRun runAsUser(const std::string& script, const std::string& name) const {
    const bool drop = ::geteuid() != user;
    const pid_t pid = startChild(name);
    if (pid == 0) execProgram(script, name, folder, drop);
    return finishChild(pid, name);
  }

  // The same on a file system of the run's own, mounted on the folder "fs" in a mount
  // namespace of its own, holding the program's files and the options file (slots 0, 7, 8, 0,
  // 9) in `optionsFolder` (its path inside "fs"), with $XDG_CONFIG_HOME its folder "config";
  // `finish` then fills it or makes it read-only. The options file the run leaves is copied to
  // "left.opt". The exit code is kCannotArrange when no such file system can be had.
  ProgramRun runOnOwnFileSystem(const std::string& script, const std::string& name,
                                const std::string& optionsFolder,
                                bool (*finish)(const std::filesystem::path& fs)) const {
    const std::filesystem::path fs = folder / "fs";
    std::filesystem::create_directory(fs);
    const bool drop = ::geteuid() != user;
    const pid_t pid = startChild(name);
    if (pid != 0) return finishChild(pid, name);
    if (!enterOwnFileSystem(fs)) ::_exit(kCannotArrange);
    const std::filesystem::path install = QVDICT_INSTALL_DIR;
    std::error_code error;
    for (const char* file : {"edict.qvd", "ag.dll", "picmain.dll", "res", "help"})
      std::filesystem::create_symlink(install / file, fs / file, error);
    std::filesystem::create_directories(fs / "config" / "qvdict", error);
    std::ofstream(fs / optionsFolder / "qvdict.opt", std::ios::binary)
        << slotBytes({0, 7, 8, 0, 9});
    if (error) ::_exit(kCannotArrange);
    if (drop) {
      for (const auto& entry : std::filesystem::recursive_directory_iterator(fs))
        ::lchown(entry.path().c_str(), user, group);
      ::lchown(fs.c_str(), user, group);
    }
    ::setenv("XDG_CONFIG_HOME", (fs / "config").c_str(), 1);
    if (!finish(fs)) ::_exit(kCannotArrange);
    const pid_t program = ::fork();
    if (program == 0) execProgram(script, name, fs, drop);
    int status = 0;
    ::waitpid(program, &status, 0);
    std::ofstream(folder / "left.opt", std::ios::binary)
        << readText(fs / optionsFolder / "qvdict.opt");
    ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 126);
  }

  pid_t startChild(const std::string& name) const {
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::dup2(::open((folder / (name + ".out")).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
      ::dup2(::open((folder / (name + ".err")).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
      ::alarm(60);
    }
    return pid;
  }
  ProgramRun finishChild(pid_t pid, const std::string& name) const {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return resultOf(status, name);
  }

  // In a child: becomes the ordinary user (`drop`: from root) and runs the program from
  // `installFolder`.
  [[noreturn]] void execProgram(const std::string& script, const std::string& name,
                                const std::filesystem::path& installFolder, bool drop) const {
    const std::filesystem::path scriptFile = folder / (name + ".txt");
    std::ofstream(scriptFile) << script;
    if (drop && (::setgroups(0, nullptr) != 0 || ::setgid(group) != 0 || ::setuid(user) != 0))
      ::_exit(kCannotArrange);
    ::execl(QVDICT_PROGRAM, QVDICT_PROGRAM, "--headless", "--install-dir", installFolder.c_str(),
            "--script", scriptFile.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }

  // Enters a mount namespace of this process's own (through a user namespace when it is not
  // root) and mounts a small file system on `fs`.
  static bool enterOwnFileSystem(const std::filesystem::path& fs) {
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (uid == 0) {
      if (::unshare(CLONE_NEWNS) != 0) return false;
    } else {
      if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
      std::ofstream("/proc/self/setgroups") << "deny";
      std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
      std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
    }
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount("qvdict-test", fs.c_str(), "tmpfs", 0, "size=64k") == 0;
  }

  std::vector<std::string> namesStartingWith(const std::string& start) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      const std::string name = entry.path().filename();
      if (name.starts_with(start)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }
};

// A process that has ended: its identifier names no process now.
pid_t goneProcess() {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  ::waitpid(pid, nullptr, 0);
  return pid;
}

}  // namespace

// A file that is there but that this user may not read is not a missing file: the program
// starts with the defaults (here: readings in kana, where the file says romaji), says so once on
// standard error, and leaves the file as it was, Exit included.
TEST_F(OptionsProgramTest, AnOptionsFileThatCannotBeReadIsLeftAsItIs) {
  const std::filesystem::path options = folder / "qvdict.opt";
  const std::string bytes = slotBytes({1, 7, 8, 1, 9});  // romaji on
  const struct {
    const char* name;
    mode_t mode;
    bool anotherOwner;
  } cases[] = {
      {"mode 0000", 0000, false},
      {"mode 0200", 0200, false},
      {"another owner's file, mode 0600", 0600, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.anotherOwner && ::geteuid() != 0) {
      std::cout << "[  SKIPPED ] " << c.name << ": only root can give a file to another owner\n";
      continue;
    }
    std::filesystem::remove(options);
    std::ofstream(options, std::ios::binary) << bytes;
    ASSERT_EQ(::chown(options.c_str(), c.anotherOwner ? 0 : user, static_cast<gid_t>(-1)), 0);
    ASSERT_EQ(::chmod(options.c_str(), c.mode), 0);
    struct stat before {};
    ASSERT_EQ(::stat(options.c_str(), &before), 0);
    ::usleep(10000);  // a rewrite would show in the time of the last change

    const ProgramRun result =
        runAsUser("type water\nkey RETURN\nwait 300\ntap " + std::string(kSecondRow) +
                      "\nmenu 40014\nprint-clipboard\nmenu 40009\nmenu 50006\n",
                  "unreadable");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(linesOf(result.out), std::vector<std::string>{"のみみず"}) << "not the defaults";
    EXPECT_EQ(result.err, "qvdict: cannot read the options file " + options.string() +
                              " (permission denied); starting with the default options, and the "
                              "file is left as it is\n");
    struct stat after {};
    ASSERT_EQ(::stat(options.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "replaced";
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_ctim.tv_nsec, before.st_ctim.tv_nsec) << "written";
    EXPECT_EQ(after.st_ctim.tv_sec, before.st_ctim.tv_sec) << "written";
    ::chmod(options.c_str(), 0600);
    if (::geteuid() == 0 || !c.anotherOwner) {
      EXPECT_EQ(readText(options), bytes);
    }
    EXPECT_EQ(namesStartingWith("qvdict.opt."), std::vector<std::string>{});
  }
}

// A save on a full or a read-only file system fails: the screen goes on as it was, the old file
// stays whole, and each failed save the user would miss gets one line on standard error naming
// the file and the reason: the start's (which sets the start marker) and Exit's. The file
// systems are made in the run's own mount namespace (as an ordinary user, through a user
// namespace); where none can be made, the test is skipped.
TEST_F(OptionsProgramTest, ASaveThatFailsSaysSoAndLeavesTheOldFile) {
  const struct {
    const char* name;
    bool (*finish)(const std::filesystem::path& fs);
    const char* optionsFolder;  // inside the file system
    const char* reason;
  } cases[] = {
      {"a full file system",
       [](const std::filesystem::path& fs) {
         std::ofstream fill(fs / "fill", std::ios::binary);
         const std::string block(4096, '\0');
         while (fill.write(block.data(), block.size()) && fill.flush()) {
         }
         return true;
       },
       "", "the disk is full"},
      {"a read-only file system",  // the program's folder cannot be written: the user's is used
       [](const std::filesystem::path& fs) {
         return ::mount(nullptr, fs.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
       },
       "config/qvdict", "the file system is read-only"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The run shows an entry and toggles the romaji display, which is shown, then exits.
    const ProgramRun result = runOnOwnFileSystem(
        "type water\nkey RETURN\nwait 300\ntap " + std::string(kSecondRow) +
            "\nmenu 40014\nprint-clipboard\nmenu 40009\nmenu 40014\nprint-clipboard\nmenu 50006\n",
        "failed-save", c.optionsFolder, c.finish);
    if (result.exitCode == kCannotArrange) {
      GTEST_SKIP() << "no file system of the run's own can be mounted here: " << result.err;
    }
    const std::filesystem::path options = folder / "fs" / c.optionsFolder / "qvdict.opt";
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(linesOf(result.out), (std::vector<std::string>{"のみみず", "nomimizu"}));
    const std::string line =
        "qvdict: cannot save the options file " + options.string() + ": " + c.reason + "\n";
    EXPECT_EQ(result.err, line + line);
    EXPECT_EQ(readText(folder / "left.opt"), slotBytes({0, 7, 8, 0, 9})) << "the old file";
  }
}

// Temporary files of writes whose process was killed are removed at the next start; only
// names of the program's own pattern, of processes that are gone, and only files.
TEST_F(OptionsProgramTest, StaleTemporaryFilesOfKilledWritesAreRemovedAtTheNextStart) {
  const std::string gone = std::to_string(goneProcess());
  const std::string live = std::to_string(::getpid());
  const struct {
    std::string name;
    bool stays;
  } cases[] = {
      {"qvdict.opt." + gone + "-0.tmp", false},
      {"qvdict.opt." + gone + "-99.tmp", false},
      {"qvdict.opt." + live + "-0.tmp", true},  // its process runs
      {"qvdict.opt.1-3.tmp", true},             // init's, whoever it is
      {"qvdict.opt." + gone + "-100.tmp", true},
      {"qvdict.opt." + gone + "-0.tmp.kept", true},
      {"qvdict.opt." + gone + ".tmp", true},
      {"qvdict.opt.0" + gone + "-0.tmp", true},
      {"qvdict.opt.-" + gone + "-0.tmp", true},
      {"qvdict.opt." + gone + "-x.tmp", true},
      {"qvdict.opt." + gone + "-1.tmp", true},  // a folder, made below
      {"other.opt." + gone + "-0.tmp", true},
  };
  for (const auto& c : cases) {
    if (c.name.ends_with("-1.tmp")) {
      std::filesystem::create_directory(folder / c.name);
    } else {
      std::ofstream(folder / c.name) << "partly written";
    }
    giveAway(folder / c.name, user);
  }
  const ProgramRun result = runAsUser("wait 10\n", "stale");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  for (const auto& c : cases)
    EXPECT_EQ(std::filesystem::exists(folder / c.name), c.stays) << c.name;
  EXPECT_EQ(readText(folder / "qvdict.opt"), slotBytes({1, 0, 0, 0, 0}));
}
