// qvdict-search run as a person or a script runs it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The exit status, standard output and standard error of one run of the tool.
struct ToolRun {
  int exitCode;
  std::string out;
  std::string err;
};

// `launcher` goes before the tool on the command line (e.g. "timeout 60 ").
ToolRun runTool(const std::string& arguments, const std::string& launcher = "") {
  // Standard error goes to a file named after this process's id, so that standard output can be
  // read alone from the pipe; the arguments reach the shell unquoted, which is why tests put
  // quotes around queries with blanks themselves.
  const std::filesystem::path errFile =
      std::filesystem::temp_directory_path() /
      ("qvdict-search-test-" + std::to_string(::getpid()) + ".err");
  const std::string command =
      launcher + QVDICT_SEARCH_TOOL + " " + arguments + " 2>" + errFile.string();
  ToolRun run{};
  FILE* pipe = ::popen(command.c_str(), "r");
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    run.out.append(buffer, got);
  // pclose waits for the shell to end, so the error file is complete only after this call and is
  // read back just below it.
  run.exitCode = WEXITSTATUS(::pclose(pipe));
  std::ifstream err(errFile);
  run.err.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
  std::filesystem::remove(errFile);
  return run;
}

// Splits on newlines; a final newline adds no empty last element, and a last line with no newline
// is still kept.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) result.push_back(line);
  return result;
}

}  // namespace

TEST(SearchTool, PrintsRankedRowsFromTheRealDictionary) {
  // The single quotes keep the blanks around the word inside one argument.
  const ToolRun run = runTool("--scores '  water  '");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> rows = lines(run.out);
  ASSERT_GT(rows.size(), 50u);
  // A row holds, separated by tabs, a first number, the score (printed because of --scores), the
  // headword with its trailing blank, and the gloss summary.
  EXPECT_EQ(rows[1], "3610\t-6\t飲み水 \tdrinking water, potable water");
  // The count of results goes to standard error, so standard output holds rows only.
  EXPECT_EQ(run.err, std::to_string(rows.size()) + " results\n");

  const ToolRun plain = runTool("drinking water");
  EXPECT_EQ(lines(plain.out)[0].substr(0, 5), "3610\t");
  EXPECT_EQ(lines(plain.out)[0].find("-6"), std::string::npos);  // no scores unless asked
}

TEST(SearchTool, ConvertsRomajiBothWaysAndSearchesIt) {
  EXPECT_EQ(runTool("--to-kana toukyou").out, "とうきょう\n");
  EXPECT_EQ(runTool("--to-romaji がっこう").out, "gakkou\n");
  const ToolRun romaji = runTool("--romaji --whole-word mizu");
  ASSERT_EQ(romaji.exitCode, 0);
  // The text after the first tab must begin with the headword: 4 bytes are 水 in UTF-8 (3 bytes)
  // and the blank after it.
  EXPECT_EQ(lines(romaji.out)[0].substr(lines(romaji.out)[0].find('\t') + 1, 4), "水 ");
}

// Each line of the batch file is a first field, a tab and a query; the tool prints the whole line
// after "### " and then that query's rows.
TEST(SearchTool, RunsABatchWithOneLoad) {
  const std::filesystem::path batch =
      std::filesystem::temp_directory_path() / ("qvdict-batch-" + std::to_string(::getpid()));
  // The first query keeps its leading blank, and it still finds the same top row as the single
  // search above.
  std::ofstream(batch) << "-\t drinking water\nw\tWater\ncwr\tMIZU\n";
  const ToolRun run = runTool("--batch " + batch.string());
  std::filesystem::remove(batch);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> rows = lines(run.out);
  ASSERT_GE(rows.size(), 4u);
  EXPECT_EQ(rows[0], "### -\t drinking water");
  EXPECT_EQ(rows[1], "3610\t-6\t飲み水 \tdrinking water, potable water");
  std::vector<std::string> headers;
  for (const std::string& row : rows) {
    if (row.starts_with("### ")) headers.push_back(row);
  }
  EXPECT_EQ(headers,
            (std::vector<std::string>{"### -\t drinking water", "### w\tWater", "### cwr\tMIZU"}));
  // The last header being the last row means that query printed no row after it.
  EXPECT_EQ(rows.back(), "### cwr\tMIZU");  // upper-case romaji is not converted and finds nothing
}

// Usage mistakes exit with 2, a file that cannot be opened or read exits with 1, and a search that
// finds nothing still exits with 0; every non-zero exit must leave standard output empty.
TEST(SearchTool, ExitCodesTellUsageErrorsFromProblems) {
  const struct {
    const char* arguments;
    int exitCode;
    const char* errorText;
  } cases[] = {
      {"--frobnicate water", 2, "unknown option --frobnicate"},
      {"", 2, "no QUERY given"},
      {"--dict", 2, "--dict needs a FILE"},
      {"--dict /nonexistent/edict.qvd water", 1,
       "Cannot open the dictionary /nonexistent/edict.qvd"},
      {"--batch /nonexistent/batch", 1, "cannot read the batch file"},
      {"qqqqzzzz", 0, "0 results"},
      {"'   '", 0, "0 results"},
  };
  for (const auto& c : cases) {
    const ToolRun run = runTool(c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments;
    EXPECT_NE(run.err.find(c.errorText), std::string::npos) << c.arguments << ": " << run.err;
    if (c.exitCode != 0) {
      EXPECT_EQ(run.out, "") << c.arguments;
    }
  }
}

// Both options must answer with 0 even though --dict names a file that does not exist.
TEST(SearchTool, HelpAndVersionAnswerWithZeroWithoutADictionary) {
  const struct {
    const char* arguments;
    std::string expectedStart;
    const char* alsoContains;
  } cases[] = {
      {"--version --dict /nonexistent", std::string("qvdict-search ") + QVDICT_VERSION + "\n", ""},
      {"--help --dict /nonexistent", "usage: qvdict-search ", "PREFIX/share/qvdict/edict.qvd"},
  };
  for (const auto& c : cases) {
    const ToolRun run = runTool(c.arguments);
    EXPECT_EQ(run.exitCode, 0) << c.arguments << ": " << run.err;
    // For --version alsoContains is empty, and an empty string is found at position 0 of any
    // output, so the second check passes there without testing anything.
    EXPECT_EQ(run.out.substr(0, c.expectedStart.size()), c.expectedStart) << c.arguments;
    EXPECT_NE(run.out.find(c.alsoContains), std::string::npos) << c.arguments;
  }
}

// A dictionary larger than any can be is refused before it is read (a sparse terabyte used to
// end the tool with std::bad_alloc), and a FIFO without a writer is refused instead of waited
// on (the guard's `timeout` exits with 124 when the tool waits).
TEST(SearchTool, RefusesADictionaryTooLargeOrNotAFileWithExitCodeOne) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("qvdict-search-files-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "huge.qvd").close();
  // 2^40 bytes is 1099511627776, the number the refusal must print.
  std::filesystem::resize_file(folder / "huge.qvd", std::uint64_t{1} << 40);
  ASSERT_EQ(::mkfifo((folder / "fifo.qvd").c_str(), 0600), 0);
  const struct {
    const char* name;
    const char* problem;
  } cases[] = {
      {"huge.qvd", " is too large: 1099511627776 bytes"},
      {"fifo.qvd", ": it is not a regular file"},
  };
  for (const auto& c : cases) {
    const std::string path = (folder / c.name).string();
    // timeout ends a tool that blocks opening the FIFO, so such a run fails the exit-code check
    // instead of hanging the test.
    const ToolRun run = runTool("--dict " + path + " water", "timeout 60 ");
    EXPECT_EQ(run.exitCode, 1) << c.name << ": " << run.err;
    EXPECT_NE(run.err.find(path + c.problem), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "") << c.name;
  }
  std::filesystem::remove_all(folder);
}

// The full dictionary as a reader meets words in a text: conjugated forms lead with their
// dictionary form and what was recognised, either kana finds a word, and romaji reaches katakana.
TEST(SearchTool, FullDictionaryFindsWordsAsTheyStandInAText) {
  const struct {
    const char* arguments;
    const char* firstHeadword;
    const char* summaryStart;  // nullptr: not checked
  } cases[] = {
      {"--full 食べました", "食べる", "[polite past] to eat"},
      {"--full たべました", "食べる", "[polite past] to eat"},
      {"--full 飲んだ", "飲む", "[past] to drink"},
      {"--full 書きます", "書く", "[polite] to write"},
      {"--full 高かった", "高い", "[past] high"},
      {"--full 食べない", "食べる", "[negative] to eat"},
      {"--full 来なかった", "来る", nullptr},
      {"--full 勉強しています", "勉強", nullptr},
      {"--full スシ", "寿司", "(food) sushi"},
      {"--full --romaji konpyuuta", "コンピュータ", "computer"},
      {"--full --romaji intaanetto", "インターネット", "Internet"},
      {"--full water", "水", "water (esp. cool"},
      {"--full eat", "食べる", "to eat"},
  };
  for (const auto& c : cases) {
    const ToolRun run = runTool(c.arguments);
    ASSERT_EQ(run.exitCode, 0) << c.arguments << ": " << run.err;
    const std::vector<std::string> rows = lines(run.out);
    ASSERT_FALSE(rows.empty()) << c.arguments;
    // Splits the first row on tabs; without --scores it has exactly three fields: a number, the
    // headword and the summary.
    const std::vector<std::string> fields = [&] {
      std::vector<std::string> parts;
      std::istringstream row(rows[0]);
      for (std::string part; std::getline(row, part, '\t');) parts.push_back(part);
      return parts;
    }();
    ASSERT_EQ(fields.size(), 3u) << rows[0];
    EXPECT_EQ(fields[1], std::string(c.firstHeadword) + " ") << c.arguments;
    if (c.summaryStart != nullptr) {
      // rfind starting at position 0 can only match at the start, so this checks that the summary
      // begins with summaryStart.
      EXPECT_EQ(fields[2].rfind(c.summaryStart, 0), 0u) << c.arguments << ": " << fields[2];
    }
  }
  // The handheld's dictionary knows none of it.
  EXPECT_EQ(runTool("食べました").out, "");
}
