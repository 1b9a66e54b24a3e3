// The single-instance rule across processes: a second copy from the same install folder finds
// the first's main window and makes it raise itself; another install folder never meets it;
// stale records are removed; malformed requests are ignored; slow clients never hold the loop;
// the folders are private.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

#include "platform/shell/single_instance.h"
#include "shell_fixture.h"

namespace {

struct Child {
  pid_t pid = -1;
  int output = -1;  // its standard output
};

Child start(const std::vector<std::string>& arguments) {
  // If the pipe cannot be made, the returned Child keeps pid -1 and output -1.
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    // The child's standard output goes to the pipe's write end, and the child closes both original
    // ends. The parent closes the write end too, so reading sees end-of-file once the child exits.
    dup2(pipeFds[1], STDOUT_FILENO);
    close(pipeFds[0]);
    close(pipeFds[1]);
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // _exit, unlike exit, runs none of the forked test process's exit handlers when execv fails.
    _exit(127);
  }
  close(pipeFds[1]);
  return Child{pid, pipeFds[0]};
}

// Reads the child's output up to `wanted` (or its end, or 10 s).
std::string readUntil(const Child& child, const std::string& wanted) {
  std::string text;
  // Each pass waits up to 100 ms for data. A read of 0 (end of output) or an error stops early.
  // The text may go past `wanted`, and the callers compare it whole.
  for (int i = 0; i < 100 && text.find(wanted) == std::string::npos; ++i) {
    pollfd waiting{child.output, POLLIN, 0};
    if (poll(&waiting, 1, 100) <= 0) continue;
    char buffer[256];
    ssize_t got = read(child.output, buffer, sizeof buffer);
    if (got <= 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return text;
}

int finish(Child& child) {
  int status = 0;
  waitpid(child.pid, &status, 0);
  close(child.output);
  // Gives the exit code, or -1 when the child was ended by a signal rather than exiting.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct HelperRun {
  std::string output;
  int code;
};

HelperRun runHelper(const std::string& mode, const std::string& folder) {
  // Only the helper's first line is read. The tests expect "absent" with exit code 3, or "asked"
  // with exit code 0.
  Child child = start({SINGLE_INSTANCE_HELPER, mode, folder});
  std::string output = readUntil(child, "\n");
  return HelperRun{output, finish(child)};
}

// A client of this process's own socket; -1 when it cannot connect.
int connectToOwnSocket() {
  // The same <folder>/<pid>.socket path the publishing code creates for this process.
  std::string path = deviceInstanceFolder() + "/" + std::to_string(getpid()) + ".socket";
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, path.c_str());
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

std::string raiseRequest(HWND hwnd) {
  return "raise " + std::to_string(reinterpret_cast<std::uintptr_t>(hwnd)) + "\n";
}

bool sendAll(int fd, const std::string& text) {
  // MSG_NOSIGNAL makes a send to a closed peer return an error rather than raise SIGPIPE and kill
  // the test. The result is true only if one call took every byte.
  return send(fd, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
}

// Whether the other end has closed the connection, without waiting.
bool closedByServer(int fd) {
  char byte;
  // recv returns 0 only on an orderly close. With MSG_DONTWAIT, an open connection with nothing to
  // read gives -1, and pending data gives 1; both count as not closed.
  return recv(fd, &byte, 1, MSG_DONTWAIT) == 0;
}

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

class SingleInstanceTest : public ShellTest {
 protected:
  std::string otherFolder() {
    // mkdtemp replaces the XXXXXX in place and creates the directory. Its path is kept in `extra`
    // so TearDown removes it.
    std::string pattern = (std::filesystem::temp_directory_path() / "qv_shell_XXXXXX").string();
    extra.push_back(mkdtemp(pattern.data()));
    return extra.back();
  }
  void TearDown() override {
    for (const std::string& folder : extra) std::filesystem::remove_all(folder);
    ShellTest::TearDown();
  }
  std::vector<std::string> extra;
};

TEST_F(SingleInstanceTest, ASecondCopyFindsTheFirstAndRaisesIt) {
  // The first copy serves requests for installFolder and prints "ready" once it can be found. A
  // later "raised" line shows it acted on the second copy's request.
  Child first = start({SINGLE_INSTANCE_HELPER, "serve", installFolder});
  ASSERT_EQ(readUntil(first, "ready\n"), "ready\n");
  HelperRun elsewhere = runHelper("find", otherFolder());
  EXPECT_EQ(elsewhere.output, "absent\n") << "another install folder is another namespace";
  EXPECT_EQ(elsewhere.code, 3);
  HelperRun second = runHelper("find", installFolder);
  EXPECT_EQ(second.output, "asked\n");
  EXPECT_EQ(second.code, 0);
  EXPECT_EQ(readUntil(first, "raised\n"), "raised\n");
  EXPECT_EQ(finish(first), 0);
  EXPECT_EQ(runHelper("find", installFolder).output, "absent\n")
      << "the first copy's record left with it";
}

TEST_F(SingleInstanceTest, FoldersAreThePrivateOnesOfTheUser) {
  HWND main = makeMainWindow();
  devicePublishInstanceWindow(main);
  std::string folder = deviceInstanceFolder();
  ASSERT_FALSE(folder.empty());
  // Both the instance folder and its parent must be real directories (lstat does not follow a
  // symbolic link), with mode 0700, owned by the effective user.
  for (const std::string& path : {folder, std::filesystem::path(folder).parent_path().string()}) {
    struct stat info {};
    ASSERT_EQ(lstat(path.c_str(), &info), 0) << path;
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u) << path;
    EXPECT_EQ(info.st_uid, geteuid());
  }
  // Publishing a window creates <pid>.windows and <pid>.socket, and unpublishing removes both.
  std::string own = folder + "/" + std::to_string(getpid());
  EXPECT_TRUE(std::filesystem::exists(own + ".windows"));
  EXPECT_TRUE(std::filesystem::is_socket(own + ".socket"));
  deviceUnpublishInstanceWindows();
  EXPECT_FALSE(std::filesystem::exists(own + ".windows"));
  EXPECT_FALSE(std::filesystem::exists(own + ".socket"));
}

TEST_F(SingleInstanceTest, RecordsOfDeadCopiesAreRemoved) {
  HWND main = makeMainWindow();
  devicePublishInstanceWindow(main);
  std::string folder = deviceInstanceFolder();
  ASSERT_FALSE(folder.empty());
  // A copy that died: its socket file is there but nobody listens; its record names a window.
  std::string dead = folder + "/999999999";
  // The socket is bound but never listened on, so a connection to it is refused, as for a copy
  // that has died.
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, (dead + ".socket").c_str());
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  close(fd);
  std::ofstream(dead + ".windows") << "4\tDeadClass\tDead Title\n";
  // The lookup itself must not find the dead copy's window, and it removes that copy's socket and
  // record, while this process's own window is still found.
  EXPECT_EQ(FindWindowW(u"DeadClass", u"Dead Title"), nullptr);
  EXPECT_FALSE(std::filesystem::exists(dead + ".socket"));
  EXPECT_FALSE(std::filesystem::exists(dead + ".windows"));
  EXPECT_EQ(FindWindowW(u"ShellTestMain", u"Japanese Dictionary"), main)
      << "its own windows as before";
}

TEST_F(SingleInstanceTest, MalformedRequestsAreIgnored) {
  HWND main = makeMainWindow();
  HWND front = makeMainWindow();
  SetForegroundWindow(front);
  ASSERT_EQ(GetForegroundWindow(), front);
  devicePublishInstanceWindow(main);
  std::string socketPath = deviceInstanceFolder() + "/" + std::to_string(getpid()) + ".socket";
  // Each request gets its own connection, closed before one serving pass, so each one is judged
  // alone.
  auto send = [&](const std::string& request) {
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, socketPath.c_str());
    EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(write(fd, request.data(), request.size()), static_cast<ssize_t>(request.size()));
    close(fd);
    deviceServeInstanceRequests();
  };
  std::string token = std::to_string(reinterpret_cast<std::uintptr_t>(main));
  // Refused examples include a handle with no line end, trailing characters, a window never
  // published, a number too large to fit, and 4096 bytes with no line end at all.
  const std::vector<std::string> malformed = {
      "",
      "hello\n",
      "raise\n",
      "raise abc\n",
      "raise " + token,          // no line end
      "raise " + token + "x\n",  // trailing garbage
      "raise " + std::to_string(reinterpret_cast<std::uintptr_t>(front)) + "\n",  // not published
      "raise 99999999999999999999999999\n",
      std::string(4096, 'r'),
  };
  for (const std::string& request : malformed) {
    SCOPED_TRACE(request.substr(0, 40));
    send(request);
    EXPECT_EQ(GetForegroundWindow(), front);
  }
  send("raise " + token + "\n");
  EXPECT_EQ(GetForegroundWindow(), main) << "a well-formed request still works";
}

// What a window of the data test was handed by WM_COPYDATA: "KIND:TEXT" per message.
std::vector<std::string>& copiedData() {
  // A plain window procedure cannot capture state, so it records into this function-local list.
  // Each test clears the list before use.
  static std::vector<std::string> data;
  return data;
}

LRESULT CALLBACK recordCopyData(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COPYDATA) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    // Exactly cbData bytes are taken, so an empty payload is recorded as "0:".
    copiedData().push_back(std::to_string(data->dwData) + ":" +
                           std::string(static_cast<const char*>(data->lpData), data->cbData));
    return TRUE;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Data for a window arrives whole and only whole, within its bound, answered "ok\n" once taken.
TEST_F(SingleInstanceTest, DataRequestsReachThePublishedWindowWithinTheirBound) {
  // A request is "copydata <handle> <kind> <length>\n" followed by exactly <length> bytes,
  // delivered to the published window as WM_COPYDATA.
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = recordCopyData;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = u"DataMain";
  RegisterClassW(&windowClass);
  HWND main = CreateWindowExW(0, u"DataMain", u"Japanese Dictionary", WS_VISIBLE, 0, 26, 100, 100,
                              nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  HWND unpublished = makeMainWindow();
  devicePublishInstanceWindow(main);
  copiedData().clear();
  // Sends a request and reads the answer (empty when the connection was closed without one).
  auto ask = [&](const std::string& request) {
    const int fd = connectToOwnSocket();
    EXPECT_GE(fd, 0);
    EXPECT_TRUE(sendAll(fd, request));
    // Shutting the write side marks the end of the request, so the server can tell a body cut
    // short from a slow one. The answer is read without waiting, after a single serving pass.
    shutdown(fd, SHUT_WR);
    deviceServeInstanceRequests();
    char answer[8] = {};
    const ssize_t got = recv(fd, answer, sizeof answer, MSG_DONTWAIT);
    close(fd);
    return got > 0 ? std::string(answer, static_cast<std::size_t>(got)) : std::string();
  };
  const std::string token = std::to_string(reinterpret_cast<std::uintptr_t>(main));
  // kMaxCopyData bytes is the largest body accepted; the refused case with one byte more shows the
  // bound is exact.
  const std::string most(kMaxCopyData, 'w');
  EXPECT_EQ(ask("copydata " + token + " 7 5\nwater"), "ok\n");
  EXPECT_EQ(ask("copydata " + token + " 0 0\n"), "ok\n");
  EXPECT_EQ(ask("copydata " + token + " 1 " + std::to_string(most.size()) + "\n" + most), "ok\n");
  EXPECT_EQ(copiedData(), (std::vector<std::string>{"7:water", "0:", "1:" + most}));
  copiedData().clear();
  const std::vector<std::string> refused = {
      "copydata " + token + " 7 6\nwater",  // ended before its data was whole
      "copydata " + token + " 7 " + std::to_string(kMaxCopyData + 1) + "\n" + most + "w",
      "copydata " + token + " 7\nwater",     // no length
      "copydata " + token + " x 5\nwater",   // no kind
      "copydata " + token + "  7 5\nwater",  // two blanks
      "copydata " + std::to_string(reinterpret_cast<std::uintptr_t>(unpublished)) + " 7 5\nwater",
      "copydata " + token + " 7 99999999999999999999999\nwater",
      "copydata " + std::string(100, '1') + " 7 5\nwater",  // a header past its bound
  };
  for (const std::string& request : refused) {
    SCOPED_TRACE(request.substr(0, 60));
    EXPECT_EQ(ask(request), "");
  }
  EXPECT_TRUE(copiedData().empty());
}

TEST_F(SingleInstanceTest, ARequestWithTheLowestBitActivatesTheLastActivePopup) {
  HWND main = makeMainWindow();
  HWND about = CreateWindowExW(0, u"ShellTestMain", u"About", WS_POPUP | WS_VISIBLE, 0, 26, 240,
                               294, main, nullptr, GetModuleHandleW(nullptr), nullptr);
  HWND front = makeMainWindow();
  devicePublishInstanceWindow(main);
  const auto withLowestBit = [](HWND hwnd) {
    // Sets bit 0 of the handle value sent, which asks for the window's last active pop-up rather
    // than the window itself.
    return reinterpret_cast<HWND>(reinterpret_cast<std::uintptr_t>(hwnd) | 1);
  };
  struct Case {
    HWND asked;
    HWND activated;
  };
  // In order: the pop-up was active last; then the main window itself was.
  const Case cases[] = {{withLowestBit(main), about}, {main, main}, {withLowestBit(main), main}};
  for (const Case& c : cases) {
    SetForegroundWindow(front);
    int fd = connectToOwnSocket();
    EXPECT_TRUE(sendAll(fd, raiseRequest(c.asked)));
    close(fd);
    deviceServeInstanceRequests();
    EXPECT_EQ(GetForegroundWindow(), c.activated) << raiseRequest(c.asked);
  }
}

TEST_F(SingleInstanceTest, ASlowClientNeitherHoldsTheLoopNorLosesItsRequest) {
  HWND slowWanted = makeMainWindow();
  HWND quickWanted = makeMainWindow();
  HWND front = makeMainWindow();
  devicePublishInstanceWindow(slowWanted);
  devicePublishInstanceWindow(quickWanted);
  const std::string slowRequest = raiseRequest(slowWanted);
  constexpr std::chrono::milliseconds kByteInterval{150};
  // For example, a 20-byte request at 150 ms a byte takes 3 s, which must stay below
  // kRequestDeadline so the slow client is never dropped.
  ASSERT_LT(kByteInterval * slowRequest.size(), kRequestDeadline)
      << "the whole trickle comes within the deadline";
  int slow = connectToOwnSocket();
  ASSERT_GE(slow, 0);
  // A byte every 150 ms; the last one only once the quick request was served (or 5 s later).
  std::atomic<bool> quickServed{false};
  std::thread trickle([&] {
    for (std::size_t i = 0; i < slowRequest.size(); ++i) {
      if (i > 0) std::this_thread::sleep_for(kByteInterval);
      // Holds back the last byte until the quick request is served, or for at most 500 * 10 ms = 5
      // s, so the order of the results shows the slow client did not block the quick one.
      for (int waited = 0; i + 1 == slowRequest.size() && !quickServed && waited < 500; ++waited)
        sleepMs(10);
      send(slow, &slowRequest[i], 1, MSG_NOSIGNAL);
    }
  });
  // The program's loop serves whenever it goes idle; here every 10 ms. The quick client comes
  // after the slow one was taken.
  std::vector<HWND> raised;
  int quick = -1;
  // Serves every 10 ms for up to about 5 s, recording each new foreground window other than
  // `front`. The quick client connects on the first pass, after the slow one is already pending.
  for (int i = 0; i < 500 && raised.size() < 2; ++i) {
    deviceServeInstanceRequests();
    HWND now = GetForegroundWindow();
    if (now != front && (raised.empty() || raised.back() != now)) raised.push_back(now);
    // Once set, quickServed stays true. It is atomic because the trickling thread reads it.
    quickServed = now == quickWanted || quickServed;
    if (quick < 0) {
      quick = connectToOwnSocket();
      EXPECT_TRUE(sendAll(quick, raiseRequest(quickWanted)));
    }
    sleepMs(10);
  }
  trickle.join();
  close(slow);
  close(quick);
  EXPECT_EQ(raised, (std::vector<HWND>{quickWanted, slowWanted}))
      << "the quick request first, the trickled one too";
}

TEST_F(SingleInstanceTest, StalledClientsAreDroppedAndOnlyAFewWaitAtOnce) {
  HWND main = makeMainWindow();
  HWND front = makeMainWindow();
  devicePublishInstanceWindow(main);
  std::vector<int> stalled;
  // Each stalled client sends an unfinished "raise 1" with no line end, so none completes and
  // together they take every pending place.
  for (std::size_t i = 0; i < kMaxPendingRequests; ++i) {
    stalled.push_back(connectToOwnSocket());
    EXPECT_TRUE(sendAll(stalled.back(), "raise 1"));
  }
  deviceServeInstanceRequests();
  int waiting = connectToOwnSocket();
  // This complete request must wait while the stalled clients hold every place. It is served only
  // after they are dropped past their deadline.
  EXPECT_TRUE(sendAll(waiting, raiseRequest(main)));
  deviceServeInstanceRequests();
  EXPECT_EQ(GetForegroundWindow(), front) << "the stalled clients hold every place";
  const auto allDropped = [&] {
    return std::all_of(stalled.begin(), stalled.end(), closedByServer);
  };
  // Keeps serving for up to about 5 s until every stalled connection has been closed by the server
  // and the waiting request has raised the main window.
  for (int i = 0; i < 500 && !(allDropped() && GetForegroundWindow() == main); ++i) {
    deviceServeInstanceRequests();
    sleepMs(10);
  }
  EXPECT_TRUE(allDropped()) << "past their deadline";
  EXPECT_EQ(GetForegroundWindow(), main) << "the waiting request was served once there was room";
  for (int fd : stalled) close(fd);
  close(waiting);
}

}  // namespace
