// Sounds and pages: headless runs record them as events (host paths), in order, until taken;
// the desktop hooks get them instead; pages are started with an argument vector, never a shell.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "common/utf8.h"
#include "shell_fixture.h"

namespace {

// Builds a ShellExecuteEx request for one file; the verb defaults to "open", and a null verb is
// passed on as it is.
BOOL openPage(const std::u16string& file, LPCWSTR verb = u"open") {
  SHELLEXECUTEINFO info{};
  info.cbSize = 60;
  info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOCLOSEPROCESS;
  info.hwnd = nullptr;
  info.lpVerb = verb;
  info.lpFile = file.c_str();
  return ShellExecuteEx(&info);
}

class EventsTest : public ShellTest {
 protected:
  // Resets the sound player, page launching and the opener's name, so the next test starts out
  // recording events.
  void TearDown() override {
    deviceSetSoundPlayer(nullptr);
    deviceSetLaunchPages(false);
    deviceSetPageOpener("xdg-open");
    ShellTest::TearDown();
  }
};

TEST_F(EventsTest, SoundsAndPagesAreRecordedInOrderUntilTaken) {
  // Headless runs record device paths as host paths: backslashes become slashes and spaces are
  // kept.
  EXPECT_TRUE(sndPlaySoundW(u"\\opt\\qv dict\\res\\0.wav", SND_ASYNC));
  EXPECT_TRUE(openPage(u"\\opt\\qv dict\\help/help.htm"));
  EXPECT_TRUE(sndPlaySoundW(u"/opt/qvdict/res/6.wav", SND_ASYNC));
  // A null verb opens as well; the URL is recorded unchanged, its backslash included.
  EXPECT_TRUE(openPage(u"https://example.org/a\\b", nullptr));
  EXPECT_EQ(deviceTakeShellEvents(), (std::vector<std::string>{
                                         "sound /opt/qv dict/res/0.wav",
                                         "open /opt/qv dict/help/help.htm",
                                         "sound /opt/qvdict/res/6.wav",
                                         "open https://example.org/a\\b",
                                     }));
  // Taking the events clears them, so a second take is empty.
  EXPECT_TRUE(deviceTakeShellEvents().empty());
}

TEST_F(EventsTest, RefusedCallsRecordNothing) {
  SHELLEXECUTEINFO noFile{};
  noFile.cbSize = 60;
  // A request without a file fails, as does a null request.
  EXPECT_FALSE(ShellExecuteEx(&noFile));
  EXPECT_FALSE(ShellExecuteEx(nullptr));
  // Only the open verb is carried out; print is refused.
  EXPECT_FALSE(openPage(u"\\x\\page.htm", u"print"));
  // SND_MEMORY is refused.
  EXPECT_FALSE(sndPlaySoundW(u"\\x\\a.wav", SND_ASYNC | SND_MEMORY));
  // A null sound name stops the sound: it succeeds yet records nothing.
  EXPECT_TRUE(sndPlaySoundW(nullptr, SND_ASYNC)) << "stopping the sound";
  EXPECT_TRUE(deviceTakeShellEvents().empty());
}

TEST_F(EventsTest, TheOpenVerbIgnoresTheCaseOfAsciiLettersOnly) {
  const struct {
    const char16_t* verb;
    bool opens;
  } cases[] = {{u"OPEN", true},
               {u"oPeN", true},
               {u"opEn ", false},
               {u"opem", false},
               {u"\uff4f\uff50\uff45\uff4e", false},  // full-width "open"
               {u"op\u00c9n", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(openPage(u"\\x\\page.htm", c.verb), c.opens ? TRUE : FALSE)
        << toUtf8(std::u16string(c.verb));
  }
  // Only the two all-ASCII spellings, OPEN and oPeN, are recorded.
  EXPECT_EQ(deviceTakeShellEvents(),
            (std::vector<std::string>{"open /x/page.htm", "open /x/page.htm"}));
}

TEST_F(EventsTest, ScriptPrintsAndTakesTheEvents) {
  sndPlaySoundW(u"\\i\\res\\2.wav", SND_ASYNC);
  openPage(u"\\i\\help\\edict_doc.htm");
  testing::internal::CaptureStdout();
  // The first print-events prints and takes both events, leaving the second with nothing to print.
  runScript({"print-events", "print-events"});
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "sound /i/res/2.wav\nopen /i/help/edict_doc.htm\n");
}

TEST_F(EventsTest, TheSoundPlayerGetsTheHostPath) {
  // Static, so the lambda can reach it without a capture.
  static std::vector<std::pair<std::string, UINT>> played;
  played.clear();
  // The player gets the host path and the flags, and its return value becomes sndPlaySoundW's
  // result; with a player set nothing is recorded.
  deviceSetSoundPlayer([](const std::string& path, UINT flags) {
    played.emplace_back(path, flags);
    return path != "/missing.wav";
  });
  EXPECT_TRUE(sndPlaySoundW(u"\\i\\res\\0.wav", SND_ASYNC));
  EXPECT_FALSE(sndPlaySoundW(u"\\missing.wav", SND_ASYNC));
  EXPECT_EQ(played, (std::vector<std::pair<std::string, UINT>>{{"/i/res/0.wav", SND_ASYNC},
                                                               {"/missing.wav", SND_ASYNC}}));
  EXPECT_TRUE(deviceTakeShellEvents().empty());
}

// A stand-in page opener: writes how many arguments it got and each on its own line.
std::string writeOpener(const std::string& folder, const std::string& name,
                        const std::string& output) {
  std::string path = folder + "/" + name;
  std::ofstream script(path);
  // The script writes to a .part file and renames it when done, so waitForFile never reads
  // half-written output.
  script << "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '"
         << output << ".part'\nmv '" << output << ".part' '" << output << "'\n";
  script.close();
  // Mode 0755 makes the script executable.
  chmod(path.c_str(), 0755);
  return path;
}

// Polls up to 500 times at 10 ms, about 5 s, and returns a sentinel line if the file never
// appears.
std::string waitForFile(const std::string& path) {
  for (int i = 0; i < 500; ++i) {
    std::ifstream in(path);
    if (in) {
      std::stringstream text;
      text << in.rdbuf();
      return text.str();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return "(the opener did not run)";
}

TEST_F(EventsTest, DesktopPagesGoToTheOpenerAsOneArgumentWithoutAShell) {
  const std::string page =
      installFolder + "/help/a b 'c' \"d\" $(touch injected) `touch injected`;.htm";
  std::filesystem::create_directories(installFolder + "/help");
  std::ofstream(page) << "<html></html>";
  std::string binFolder = installFolder + "/bin";
  std::filesystem::create_directories(binFolder);
  struct Case {
    const char* name;
    bool byName;  // found on PATH as "xdg-open", or named by its path
  };
  for (const Case& c :
       {Case{"opener named by path", false}, Case{"xdg-open found on PATH", true}}) {
    SCOPED_TRACE(c.name);
    std::string output = installFolder + "/opened-" + (c.byName ? "name" : "path");
    std::string opener = writeOpener(binFolder, c.byName ? "xdg-open" : "opener", output);
    // PATH is saved so it can be restored after the case.
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // Putting the bin folder first makes the script named xdg-open the one found on PATH.
    if (c.byName) setenv("PATH", (binFolder + ":" + oldPath).c_str(), 1);
    deviceSetPageOpener(c.byName ? "xdg-open" : opener);
    deviceSetLaunchPages(true);
    std::u16string devicePage = fromUtf8(page);
    // The page is turned into a device path, with backslashes, as the program would pass it.
    for (char16_t& ch : devicePage) {
      if (ch == u'/') ch = u'\\';
    }
    EXPECT_TRUE(openPage(devicePage));
    // "1" means the opener got exactly one argument, the page's full host path unchanged.
    EXPECT_EQ(waitForFile(output), "1\n" + page + "\n");
    setenv("PATH", oldPath.c_str(), 1);
  }
  EXPECT_FALSE(std::filesystem::exists(installFolder + "/help/injected"));
  // The relative path checks the current directory as well.
  EXPECT_FALSE(std::filesystem::exists("injected"));
  EXPECT_TRUE(deviceTakeShellEvents().empty()) << "launched, not recorded";
}

TEST_F(EventsTest, DesktopPagesThatCannotBeOpenedFail) {
  std::string output = installFolder + "/opened";
  deviceSetPageOpener(writeOpener(installFolder, "opener", output));
  deviceSetLaunchPages(true);
  // A page that does not exist fails before any opener is started.
  EXPECT_FALSE(openPage(fromUtf8(installFolder + "/no such page.htm")));
  deviceSetPageOpener(installFolder + "/no-such-opener");
  std::ofstream(installFolder + "/page.htm") << "x";
  // An opener that does not exist also makes the call fail.
  EXPECT_FALSE(openPage(fromUtf8(installFolder + "/page.htm")));
  // A wrongly started opener is given time to write its output before the check.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(std::filesystem::exists(output));
}

// Standard error of this process goes to a file while it lives.
class StandardErrorToFile {
 public:
  explicit StandardErrorToFile(const std::string& path) : path_(path) {
    // Flushing before the swap keeps earlier buffered output on the original standard error.
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    // O_APPEND lets this process and started openers write to the file without overwriting each
    // other.
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0600);
    ::dup2(file, STDERR_FILENO);
    ::close(file);
  }
  ~StandardErrorToFile() {
    // Flushing first sends what was buffered into the file before the original standard error is
    // put back.
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  // What was written so far, once it holds `lines` lines (waiting up to 5 s for a process that
  // writes later).
  std::string text(std::size_t lines) const {
    std::string written;
    for (int i = 0; i < 500; ++i) {
      std::ifstream in(path_);
      // The file is read afresh on each attempt, since a started process may still be writing.
      written.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      if (static_cast<std::size_t>(std::count(written.begin(), written.end(), '\n')) >= lines)
        break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return written;
  }

 private:
  std::string path_;
  int saved_ = -1;
};

// Each page the desktop cannot open gets one line on standard error, the opener's own output
// none: a missing page, no opener, an opener that ends with an error code. A page opened
// gets no line.
TEST_F(EventsTest, APageThatCannotBeOpenedIsReportedInOneLine) {
  // Each reported line begins with this process's short name.
  const std::string program = program_invocation_short_name;
  const std::string page = installFolder + "/page.htm";
  std::ofstream(page) << "x";
  const std::string failing = installFolder + "/failing-opener";
  // This opener writes to standard error and exits with code 4; its own message must not appear in
  // the captured text.
  std::ofstream(failing) << "#!/bin/sh\necho 'the opener speaks' >&2\nexit 4\n";
  ::chmod(failing.c_str(), 0755);
  const std::string opened = installFolder + "/opened";
  const std::string working = writeOpener(installFolder, "opener", opened);
  const struct {
    std::string opener;
    std::string file;
    std::string line;  // empty: none
  } cases[] = {
      {working, installFolder + "/missing.htm",
       program + ": the page " + installFolder + "/missing.htm cannot be opened: there is no " +
           "such file\n"},
      {installFolder + "/no-such-opener", page,
       program + ": the page " + page + " cannot be opened: no program to open it was found (" +
           installFolder + "/no-such-opener, of the package xdg-utils)\n"},
      {failing, page,
       program + ": the page " + page + " cannot be opened: failing-opener ended with code 4\n"},
      {working, page, ""},
  };
  deviceSetLaunchPages(true);
  for (const auto& c : cases) {
    // A fresh capture per case; it ends with the iteration and restores standard error.
    const StandardErrorToFile capture(installFolder + "/stderr");
    deviceSetPageOpener(c.opener);
    openPage(fromUtf8(c.file));
    if (c.line.empty()) {
      // For the working case, waiting for the opener's output makes sure it has finished before
      // the absence of a line is checked.
      EXPECT_EQ(waitForFile(opened), "1\n" + page + "\n");
    }
    // Waits for one line when one is expected and checks the whole text, so anything extra fails.
    EXPECT_EQ(capture.text(c.line.empty() ? 0 : 1), c.line) << c.opener;
  }
}

}  // namespace
