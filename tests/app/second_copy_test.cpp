// Copies of the program started from one install folder while another runs there, as real
// processes on the headless device: a copy that defers to the running one says so and does not
// pass its script off as run; a running copy that does not serve (stopped) keeps no new copy
// waiting for long; copies started in the same instant never both run. Each test has a runtime
// folder of its own ($XDG_RUNTIME_DIR), so its copies meet no other test's.
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <chrono>
#include <optional>
#include <thread>

#include "program_run.h"

namespace {

using namespace std::chrono_literals;

class SecondCopyTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // Short: a socket's path has room for about 100 bytes.
    std::string pattern = (std::filesystem::temp_directory_path() / "qvrt-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);  // mode 0700, as a runtime folder must be
    runtime = pattern;
    const char* previous = std::getenv("XDG_RUNTIME_DIR");
    if (previous) previousRuntime = previous;
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  }
  void TearDown() override {
    for (const pid_t pid : started) {  // a copy a failed test left behind
      ::kill(pid, SIGCONT);
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
    if (previousRuntime) {
      ::setenv("XDG_RUNTIME_DIR", previousRuntime->c_str(), 1);
    } else {
      ::unsetenv("XDG_RUNTIME_DIR");
    }
    if (!runtime.empty()) std::filesystem::remove_all(runtime);
    ProgramTest::TearDown();
  }

  // Starts a headless copy with `script` (NAME.txt; output in NAME.out and NAME.err) without a
  // shell, so that its process is the program's. With a gate (a pipe), it starts only once the
  // pipe's writing end is closed.
  pid_t launch(const std::string& script, const std::string& name, const int* gate = nullptr,
               const std::vector<std::string>& words = {}) {
    const std::filesystem::path scriptFile = folder / (name + ".txt");
    std::ofstream(scriptFile) << script;
    const std::string out = (folder / (name + ".out")).string();
    const std::string err = (folder / (name + ".err")).string();
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
      ::dup2(::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
      if (gate) {
        ::close(gate[1]);
        char byte;
        [[maybe_unused]] ssize_t got = ::read(gate[0], &byte, 1);  // 0 once the gate opens
        ::close(gate[0]);
      }
      ::alarm(60);
      std::vector<const char*> argv = {QVDICT_PROGRAM, "--headless", "--install-dir",
                                       folder.c_str(), "--script",   scriptFile.c_str()};
      for (const std::string& word : words) argv.push_back(word.c_str());
      argv.push_back(nullptr);
      ::execv(QVDICT_PROGRAM, const_cast<char* const*>(argv.data()));
      ::_exit(127);
    }
    started.push_back(pid);
    return pid;
  }

  // The run's result once it has ended; nullopt when it still runs after `limit` (then it is
  // killed).
  std::optional<ProgramRun> waitFor(pid_t pid, const std::string& name,
                                    std::chrono::seconds limit = 20s) {
    const auto giveUp = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > giveUp) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        forget(pid);
        return std::nullopt;
      }
      std::this_thread::sleep_for(10ms);
    }
    forget(pid);
    return resultOf(status, name);
  }

  void forget(pid_t pid) { std::erase(started, pid); }

  // The socket of the copy `pid` in this test's runtime folder (empty when there is none).
  std::filesystem::path socketOf(pid_t pid) const {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(runtime)) {
      if (entry.path().filename() == std::to_string(pid) + ".socket") return entry.path();
    }
    return {};
  }

  std::filesystem::path runtime;
  std::optional<std::string> previousRuntime;
  std::vector<pid_t> started;
};

// What a copy that waits for the running copy writes: it brought that one to the front and ran
// nothing, or it did not wait in vain for longer than a second and runs itself.
constexpr const char* kDeferred = "was brought to the front and the script ";
constexpr const char* kNotAnswering = "did not answer within a second; this copy runs on its own";

std::string kWaitingScript(const std::filesystem::path& go) {
  return "print-gdi-objects\nwait-for-file " + go.string() + "\nprint-windows\n";
}

TEST_F(SecondCopyTest, AHeadlessCopyThatDefersSaysSoAndEndsWithThree) {
  const std::filesystem::path go = folder / "go";
  const pid_t first = launch(kWaitingScript(go), "first");
  ASSERT_TRUE(printed("first", "gdi-objects")) << readText(folder / "first.err");
  const pid_t second = launch("print-windows\n", "second");
  const std::optional<ProgramRun> secondResult = waitFor(second, "second");
  std::ofstream(go) << "";
  const std::optional<ProgramRun> firstResult = waitFor(first, "first");

  ASSERT_TRUE(secondResult) << "the second copy did not end";
  EXPECT_EQ(secondResult->exitCode, 3) << secondResult->err;
  EXPECT_EQ(secondResult->out, "") << "its script did not run";
  EXPECT_NE(secondResult->err.find("another copy (process " + std::to_string(first) +
                                   ") runs from " + folder.string()),
            std::string::npos)
      << secondResult->err;
  EXPECT_NE(secondResult->err.find(kDeferred + (folder / "second.txt").string() + " was not run"),
            std::string::npos)
      << secondResult->err;
  ASSERT_TRUE(firstResult);
  EXPECT_EQ(firstResult->exitCode, 0) << firstResult->err;
}

// A stopped first copy (as Ctrl-Z or a debugger leave it) neither takes the request nor empties
// its socket's backlog. A new copy gives up on it after about a second, says so, and runs its
// own script; also when the backlog is full, where a blocking connect would wait forever.
TEST_F(SecondCopyTest, AStoppedFirstCopyKeepsNoNewCopyWaiting) {
  const std::filesystem::path go = folder / "go";
  const pid_t first = launch(kWaitingScript(go), "first");
  ASSERT_TRUE(printed("first", "gdi-objects")) << readText(folder / "first.err");
  const std::filesystem::path socket = socketOf(first);
  ASSERT_FALSE(socket.empty()) << "the first copy listens in the test's runtime folder";
  ASSERT_EQ(::kill(first, SIGSTOP), 0);

  std::vector<int> backlog;  // connections nobody will take while the first copy is stopped
  const struct {
    const char* state;
    bool fillBacklog;
  } cases[] = {{"with room in the backlog", false}, {"with the backlog full", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    if (c.fillBacklog) {
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
      for (int i = 0; i < 256; ++i) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
          ::close(fd);
          break;
        }
        backlog.push_back(fd);
      }
    }
    const pid_t later = launch("print-windows\n", "later");
    const std::optional<ProgramRun> result = waitFor(later, "later");
    ASSERT_TRUE(result) << "the new copy still waited after 20 s";
    EXPECT_EQ(result->exitCode, 0) << result->err;
    EXPECT_NE(windowLine(result->out, "edit"), "") << "its own script ran:\n" << result->out;
    EXPECT_NE(result->err.find("the copy already running (process " + std::to_string(first) + ") " +
                               kNotAnswering),
              std::string::npos)
        << result->err;
  }
  for (const int fd : backlog) ::close(fd);
  ::kill(first, SIGCONT);
  std::ofstream(go) << "";
  const std::optional<ProgramRun> firstResult = waitFor(first, "first");
  ASSERT_TRUE(firstResult);
  EXPECT_EQ(firstResult->exitCode, 0) << firstResult->err;
}

// Copies let go at the same instant: exactly one runs its script, every other one finds it and
// ends with 3, in each of a few rounds.
TEST_F(SecondCopyTest, OfCopiesStartedInTheSameInstantOnlyOneRuns) {
  constexpr int kCopies = 6;
  constexpr int kRounds = 3;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::filesystem::path go = folder / ("go" + std::to_string(round));
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    std::vector<std::pair<pid_t, std::string>> copies;
    for (int i = 0; i < kCopies; ++i) {
      const std::string name = "copy" + std::to_string(round) + "-" + std::to_string(i);
      copies.emplace_back(launch(kWaitingScript(go), name, gate), name);
    }
    ::close(gate[0]);
    ::close(gate[1]);  // all of them go
    // The copies that defer end by themselves; then the one that runs may go on to its end.
    std::vector<std::optional<ProgramRun>> results(kCopies);
    int ended = 0;
    const auto giveUp = std::chrono::steady_clock::now() + 20s;
    while (ended < kCopies - 1 && std::chrono::steady_clock::now() < giveUp) {
      for (int i = 0; i < kCopies; ++i) {
        int status = 0;
        if (results[i] || ::waitpid(copies[i].first, &status, WNOHANG) != copies[i].first) continue;
        forget(copies[i].first);
        results[i] = resultOf(status, copies[i].second);
        ++ended;
      }
      std::this_thread::sleep_for(10ms);
    }
    std::ofstream(go) << "";
    for (int i = 0; i < kCopies; ++i) {
      if (!results[i]) results[i] = waitFor(copies[i].first, copies[i].second);
    }
    int ran = 0;
    int deferred = 0;
    std::string report;
    for (int i = 0; i < kCopies; ++i) {
      ASSERT_TRUE(results[i]) << copies[i].second << " did not end";
      const ProgramRun& result = *results[i];
      report += copies[i].second + ": " + std::to_string(result.exitCode) + " " + result.err;
      if (result.exitCode == 0 && result.out.find("gdi-objects") != std::string::npos) ++ran;
      if (result.exitCode == 3 && result.err.find(kDeferred) != std::string::npos) ++deferred;
    }
    EXPECT_EQ(ran, 1) << report;
    EXPECT_EQ(deferred, kCopies - 1) << report;
  }
}

// Words given to a second start are searched by the running copy, which comes to the front; the
// second copy runs nothing of its own. Without words the running copy's search box is left alone.
TEST_F(SecondCopyTest, WordsGivenToASecondStartAreSearchedInTheRunningCopy) {
  const std::filesystem::path go = folder / "go";
  const pid_t first = launch(
      "print-gdi-objects\nwait-for-file " + go.string() + "\nwait 300\nprint-windows\n", "first");
  ASSERT_TRUE(printed("first", "gdi-objects")) << readText(folder / "first.err");
  const std::optional<ProgramRun> second =
      waitFor(launch("print-windows\n", "second", nullptr, {"ice", "cream\x01"}), "second");
  ASSERT_TRUE(second);
  EXPECT_EQ(second->exitCode, 3) << second->err;
  EXPECT_NE(second->err.find(kDeferred), std::string::npos) << second->err;
  std::ofstream(go) << "";
  const std::optional<ProgramRun> firstRun = waitFor(first, "first");
  ASSERT_TRUE(firstRun);
  ASSERT_EQ(firstRun->exitCode, 0) << firstRun->err;
  // The words as one search text, the control character dropped, the query selected.
  const std::string edit = windowLine(firstRun->out, "edit");
  EXPECT_NE(edit.find("text=\"ice cream\""), std::string::npos) << edit;
}

}  // namespace
