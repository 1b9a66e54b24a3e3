// Options > Full Dictionary in the running program: the switch, its memory across starts, the
// command line's overrides, and what the full dictionary shows.
#include "program_run.h"

namespace {

using namespace place;

class FullDictionaryTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    const std::filesystem::path install = QVDICT_INSTALL_DIR;
    for (const char* name : {"edict-full.qvd", "edict-full.qvd.index"})
      std::filesystem::create_symlink(install / name, folder / name);
  }

  std::string settings() const { return readText(folder / "qvdict.settings"); }

  // Searches "water", taps the first row and copies its word.
  static std::string firstWordOfWater() {
    return std::string("type water\nkey RETURN\nwait 300\ntap ") + kFirstRow +
           "\nwait 100\nmenu 40013\nprint-clipboard\n";
  }
};

TEST_F(FullDictionaryTest, TheSwitchClearsTheResultsAndIsRememberedBesideTheOptions) {
  // The portable copy starts with the handheld's dictionary, where 水 is far down for "water".
  const ProgramRun first = run(firstWordOfWater() +
                               "menu 40015\nmenu 40013\nprint-clipboard\n"  // copy is greyed
                               "tap " +
                               kSearchButton + "\nwait 300\ntap " + kFirstRow +
                               "\nwait 100\nmenu 40013\nprint-clipboard\n");
  ASSERT_EQ(first.exitCode, 0) << first.err;
  const std::vector<std::string> words = linesOf(first.out);
  ASSERT_EQ(words.size(), 3u) << first.out;
  EXPECT_NE(words[0], "水");
  EXPECT_EQ(words[1], words[0]);  // nothing was shown to copy after the switch
  EXPECT_EQ(words[2], "水");
  EXPECT_EQ(settings(), "full-dictionary=1\n");
  EXPECT_EQ(std::filesystem::file_size(folder / "qvdict.opt"), 20u);

  const ProgramRun again = run(firstWordOfWater());
  EXPECT_EQ(linesOf(again.out), (std::vector<std::string>{"水"})) << again.err;

  const ProgramRun classic = run(firstWordOfWater(), "--classic");
  EXPECT_EQ(linesOf(classic.out), (std::vector<std::string>{words[0]})) << classic.err;
  EXPECT_EQ(settings(), "full-dictionary=1\n");  // an override lasts one run

  std::ofstream(folder / "qvdict.settings") << "full-dictionary=0\n";
  const ProgramRun full = run(firstWordOfWater(), "--full");
  EXPECT_EQ(linesOf(full.out), (std::vector<std::string>{"水"})) << full.err;
  EXPECT_EQ(settings(), "full-dictionary=0\n");
}

TEST_F(FullDictionaryTest, ADamagedFullDictionaryIsReportedAndTheCommonWordsServe) {
  std::filesystem::remove(folder / "edict-full.qvd");
  std::filesystem::remove(folder / "edict-full.qvd.index");
  std::ofstream(folder / "edict-full.qvd", std::ios::binary).write("\xFF\xFEx\0", 4);
  const ProgramRun result = run("key RETURN\nwait 100\n" + firstWordOfWater(), "--full");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.err.find("edict-full.qvd is damaged"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("common-word dictionary is used instead"), std::string::npos);
  EXPECT_NE(linesOf(result.out).back(), "水");
  EXPECT_FALSE(std::filesystem::exists(folder / "qvdict.settings"));
}

TEST_F(FullDictionaryTest, EntriesShowEverySenseAndCommonWordsAreMarked) {
  // 取る has more than twenty glosses: the handheld's pane stops at the twentieth, the full
  // dictionary's scrolls on to the last. Both are common words; only the full one marks them.
  auto scrolledToTheEnd = [&](const char* option, const std::string& name) {
    return run("type 取る\nkey RETURN\nwait 300\ntap " + std::string(kFirstRow) +
                   "\nwait 100\nmenu 40013\nprint-clipboard\n" + shot(name + "-top.png") +
                   "wheel 100 80 60\n" + shot(name + "-end.png"),
               option, name);
  };
  const ProgramRun classic = scrolledToTheEnd("--classic", "classic");
  const ProgramRun full = scrolledToTheEnd("--full", "full");
  ASSERT_EQ(classic.exitCode, 0) << classic.err;
  ASSERT_EQ(full.exitCode, 0) << full.err;
  EXPECT_EQ(linesOf(classic.out), (std::vector<std::string>{"取る"}));
  EXPECT_EQ(linesOf(full.out), (std::vector<std::string>{"取る"}));
  const int glossArea[4] = {18, 85, 222, 151};
  EXPECT_NE(shotPixels("classic-end.png", glossArea), shotPixels("full-end.png", glossArea));
  const int markArea[4] = {150, 36, 226, 47};
  EXPECT_NE(shotPixels("classic-top.png", markArea), shotPixels("full-top.png", markArea));
}

TEST_F(FullDictionaryTest, AConjugatedWordTypedAsItStandsShowsItsDictionaryFormFirst) {
  // The first row reads "食べる  [polite past] to eat, ...": its summary column differs from the
  // plain row of 食べる that a search for 食べる gives.
  auto firstRow = [&](const std::string& word, const std::string& name) {
    return run("type " + word + "\nkey RETURN\nwait 300\n" + shot(name + ".png") + "tap " +
                   kFirstRow + "\nwait 100\nmenu 40013\nprint-clipboard\n",
               "--full", name);
  };
  const ProgramRun conjugated = firstRow("食べました", "conjugated");
  const ProgramRun plain = firstRow("食べる", "plain");
  ASSERT_EQ(conjugated.exitCode, 0) << conjugated.err;
  EXPECT_EQ(linesOf(conjugated.out), (std::vector<std::string>{"食べる"}));
  EXPECT_EQ(linesOf(plain.out), (std::vector<std::string>{"食べる"}));
  const int headwordColumn[4] = {13, 214, 70, 227};
  const int summaryColumn[4] = {70, 214, 225, 227};
  EXPECT_EQ(shotPixels("conjugated.png", headwordColumn), shotPixels("plain.png", headwordColumn));
  EXPECT_NE(shotPixels("conjugated.png", summaryColumn), shotPixels("plain.png", summaryColumn));
}

}  // namespace
