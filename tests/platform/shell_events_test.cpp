// Sounds and pages: headless runs record them as events (host paths), in order, until taken;
// the desktop hooks get them instead; pages are started with an argument vector, never a shell.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "common/utf8.h"
#include "shell_fixture.h"

namespace {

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
  void TearDown() override {
    deviceSetSoundPlayer(nullptr);
    deviceSetLaunchPages(false);
    deviceSetPageOpener("xdg-open");
    ShellTest::TearDown();
  }
};

TEST_F(EventsTest, SoundsAndPagesAreRecordedInOrderUntilTaken) {
  EXPECT_TRUE(sndPlaySoundW(u"\\opt\\qv dict\\res\\0.wav", SND_ASYNC));
  EXPECT_TRUE(openPage(u"\\opt\\qv dict\\help/help.htm"));
  EXPECT_TRUE(sndPlaySoundW(u"/opt/qvdict/res/6.wav", SND_ASYNC));
  EXPECT_TRUE(openPage(u"https://example.org/a\\b", nullptr));
  EXPECT_EQ(deviceTakeShellEvents(), (std::vector<std::string>{
                                         "sound /opt/qv dict/res/0.wav",
                                         "open /opt/qv dict/help/help.htm",
                                         "sound /opt/qvdict/res/6.wav",
                                         "open https://example.org/a\\b",
                                     }));
  EXPECT_TRUE(deviceTakeShellEvents().empty());
}

TEST_F(EventsTest, RefusedCallsRecordNothing) {
  SHELLEXECUTEINFO noFile{};
  noFile.cbSize = 60;
  EXPECT_FALSE(ShellExecuteEx(&noFile));
  EXPECT_FALSE(ShellExecuteEx(nullptr));
  EXPECT_FALSE(openPage(u"\\x\\page.htm", u"print"));
  EXPECT_FALSE(sndPlaySoundW(u"\\x\\a.wav", SND_ASYNC | SND_MEMORY));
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
  EXPECT_EQ(deviceTakeShellEvents(),
            (std::vector<std::string>{"open /x/page.htm", "open /x/page.htm"}));
}

TEST_F(EventsTest, ScriptPrintsAndTakesTheEvents) {
  sndPlaySoundW(u"\\i\\res\\2.wav", SND_ASYNC);
  openPage(u"\\i\\help\\edict_doc.htm");
  testing::internal::CaptureStdout();
  runScript({"print-events", "print-events"});
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "sound /i/res/2.wav\nopen /i/help/edict_doc.htm\n");
}

TEST_F(EventsTest, TheSoundPlayerGetsTheHostPath) {
  static std::vector<std::pair<std::string, UINT>> played;
  played.clear();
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
  script << "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '"
         << output << ".part'\nmv '" << output << ".part' '" << output << "'\n";
  script.close();
  chmod(path.c_str(), 0755);
  return path;
}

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
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    if (c.byName) setenv("PATH", (binFolder + ":" + oldPath).c_str(), 1);
    deviceSetPageOpener(c.byName ? "xdg-open" : opener);
    deviceSetLaunchPages(true);
    std::u16string devicePage = fromUtf8(page);
    for (char16_t& ch : devicePage) {
      if (ch == u'/') ch = u'\\';
    }
    EXPECT_TRUE(openPage(devicePage));
    EXPECT_EQ(waitForFile(output), "1\n" + page + "\n");
    setenv("PATH", oldPath.c_str(), 1);
  }
  EXPECT_FALSE(std::filesystem::exists(installFolder + "/help/injected"));
  EXPECT_FALSE(std::filesystem::exists("injected"));
  EXPECT_TRUE(deviceTakeShellEvents().empty()) << "launched, not recorded";
}

TEST_F(EventsTest, DesktopPagesThatCannotBeOpenedFail) {
  std::string output = installFolder + "/opened";
  deviceSetPageOpener(writeOpener(installFolder, "opener", output));
  deviceSetLaunchPages(true);
  EXPECT_FALSE(openPage(fromUtf8(installFolder + "/no such page.htm")));
  deviceSetPageOpener(installFolder + "/no-such-opener");
  std::ofstream(installFolder + "/page.htm") << "x";
  EXPECT_FALSE(openPage(fromUtf8(installFolder + "/page.htm")));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(std::filesystem::exists(output));
}

}  // namespace
