// The program's command line: --help and --version answer without starting it; anything it does
// not know is a usage error.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

struct CommandRun {
  int exitCode = -1;
  std::string out;  // standard output and error together
};

CommandRun runProgram(const std::string& arguments) {
  CommandRun run;
  FILE* pipe = ::popen((std::string(QVDICT_PROGRAM) + " " + arguments + " 2>&1").c_str(), "r");
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    run.out.append(buffer, got);
  const int status = ::pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(CommandLine, HelpAndVersionAnswerAndEndWithZero) {
  // No display and no script are needed: the answer comes before anything starts, also when
  // other options stand before it.
  const struct {
    const char* arguments;
    std::string expectedStart;
    const char* alsoContains;
  } cases[] = {
      {"--version", std::string("qvdict ") + QVDICT_VERSION + "\n", ""},
      {"--help", "usage: qvdict ", "wait-for-file PATH"},
      {"-h", "usage: qvdict ", "$XDG_CONFIG_HOME/qvdict/"},
      {"--headless --screen 320x240 --help", "usage: qvdict ", "--install-dir DIR"},
  };
  for (const auto& c : cases) {
    const CommandRun run = runProgram(c.arguments);
    EXPECT_EQ(run.exitCode, 0) << c.arguments;
    EXPECT_EQ(run.out.substr(0, c.expectedStart.size()), c.expectedStart) << c.arguments;
    EXPECT_NE(run.out.find(c.alsoContains), std::string::npos) << c.arguments << ": " << run.out;
  }
  EXPECT_EQ(runProgram("--version").out, std::string("qvdict ") + QVDICT_VERSION + "\n");
}

TEST(CommandLine, UnknownOptionsAndMissingValuesAreUsageErrors) {
  const struct {
    const char* arguments;
    const char* complaint;
  } cases[] = {
      {"--frobnicate", "qvdict: unknown option --frobnicate\n"},
      {"--headless --versions", "qvdict: unknown option --versions\n"},
      {"--headless --script", "qvdict: --script needs a value\n"},
      {"--script --help", "qvdict: --script needs --headless\n"},  // --help is the file's name
  };
  for (const auto& c : cases) {
    const CommandRun run = runProgram(c.arguments);
    EXPECT_EQ(run.exitCode, 2) << c.arguments;
    EXPECT_EQ(run.out.substr(0, std::string(c.complaint).size()), c.complaint) << c.arguments;
    EXPECT_NE(run.out.find("usage: qvdict"), std::string::npos) << c.arguments;
  }
}

// A screen is allocated whole, so its size is bounded: beyond 8192 a side it is a usage error,
// as a size that is not WIDTHxHEIGHT is, rather than an allocation that fails or fills memory.
TEST(CommandLine, ScreenSizesOutOfBoundsOrMalformedAreUsageErrors) {
  const struct {
    const char* size;
    const char* complaint;
  } refused[] = {
      {"100000x100000", "qvdict: --screen takes at most 8192 pixels a side, not 100000x100000\n"},
      {"65536x65536", "qvdict: --screen takes at most 8192 pixels a side, not 65536x65536\n"},
      {"8193x320", "qvdict: --screen takes at most 8192 pixels a side, not 8193x320\n"},
      {"240x8193", "qvdict: --screen takes at most 8192 pixels a side, not 240x8193\n"},
      {"0x320", "qvdict: --screen wants WIDTHxHEIGHT, not 0x320\n"},
      {"240x0", "qvdict: --screen wants WIDTHxHEIGHT, not 240x0\n"},
      {"-240x320", "qvdict: --screen wants WIDTHxHEIGHT, not -240x320\n"},
      {"240x", "qvdict: --screen wants WIDTHxHEIGHT, not 240x\n"},
      {"240x320x2", "qvdict: --screen wants WIDTHxHEIGHT, not 240x320x2\n"},
      {"99999999999x320", "qvdict: --screen wants WIDTHxHEIGHT, not 99999999999x320\n"},
  };
  for (const auto& c : refused) {
    const CommandRun run = runProgram(std::string("--headless --screen ") + c.size);
    EXPECT_EQ(run.exitCode, 2) << c.size;
    EXPECT_EQ(run.out.substr(0, std::string(c.complaint).size()), c.complaint) << c.size;
    EXPECT_NE(run.out.find("usage: qvdict"), std::string::npos) << c.size;
  }
  // The bound itself is a screen the program starts on (it asks about the size first).
  const CommandRun edge = runProgram("--headless --screen 8192x240 --script - < /dev/null");
  EXPECT_EQ(edge.exitCode, 0) << edge.out;
  EXPECT_EQ(edge.out.find("usage: qvdict"), std::string::npos) << edge.out;
}

}  // namespace
