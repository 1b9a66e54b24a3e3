// The single-instance rule across processes: publishing this copy's main window, finding the
// windows of other copies, and the raise requests between them.
//
// In the namespace folder each copy keeps PID.windows (one line per published window:
// "TOKEN<TAB>CLASS<TAB>TITLE", UTF-8, with "\\", "\t" and "\n" escaped) and PID.socket, a Unix
// stream socket on which it takes one request per connection: "raise TOKEN\n", where TOKEN is the
// window's handle value with its lowest bit as the asking copy gave it to SetForegroundWindow.
// A request may instead carry data to a window (WM_COPYDATA): "copydata TOKEN KIND LENGTH\n"
// followed by LENGTH bytes (at most kMaxCopyData), KIND being the data's dwData.
// Only the user can reach the folder (mode 0700), and both ends check the other's user
// (SO_PEERCRED).
//
// The listening copy serves from its user-interface thread, so it never waits for a client: the
// sockets are non-blocking, each connection collects what has come so far in its own buffer, and
// a connection goes once its request is complete, malformed, ended early or too slow. A request
// it carries out is answered "ok\n" before the window is raised; the asking copy waits for that
// answer a bounded time, so a copy that is stopped or hung is told apart from one that serves.
//
// Finding and claiming are one step: a FindWindowW that finds no window of another copy keeps an
// exclusive lock on the namespace's "startup.lock" until this copy has published its window (or
// goes idle first, or ends), and every FindWindowW looks only while it holds that lock. Two copies
// started together therefore cannot both miss each other.
#include "platform/shell/single_instance.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "common/ascii.h"
#include "common/utf8.h"
#include "platform/shell/shell.h"
#include "platform/system/process.h"
#include "platform/window/window.h"
#include "platform/window/window_state.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kMaxRequest = 64;
constexpr std::size_t kMaxRecordFile = 64 * 1024;
constexpr char kRaisePrefix[] = "raise ";
constexpr char kCopyDataPrefix[] = "copydata ";
constexpr char kTakenAnswer[] = "ok\n";
constexpr char kStartupLockName[] = "startup.lock";
// How long a client sleeps before it tries a full backlog or a held lock again.
constexpr std::chrono::milliseconds kRetryInterval{10};
constexpr std::uintptr_t kPeerHandleBase = std::uintptr_t{0x7E5A} << 32;

struct PublishedWindow {
  std::u16string className;
  std::u16string title;
};

struct PeerWindow {
  std::string socketPath;
  std::uintptr_t token = 0;
};

// A connection whose request has not come in whole yet.
struct PendingRequest {
  int fd = -1;
  std::string received;
  std::chrono::steady_clock::time_point acceptedAt;
};

struct InstanceState {
  std::string folder;  // where this copy's files are, empty while unpublished
  int listener = -1;
  std::vector<PendingRequest> pending;                  // at most kMaxPendingRequests
  std::map<std::uintptr_t, PublishedWindow> published;  // by window handle value
  std::vector<PeerWindow> peers;                        // handles given out by findPeerWindow
  int startupLock = -1;  // the namespace's start-up lock, held from a fruitless look to publishing
  InstanceContactReport lastContact;
  bool exitHookSet = false;
  void (*raised)() = nullptr;
};

InstanceState& instance() {
  static auto* state = new InstanceState;
  return *state;
}

std::string ownFile(const std::string& folder, const char* suffix) {
  return folder + "/" + std::to_string(getpid()) + suffix;
}

bool fillSocketAddress(const std::string& path, sockaddr_un* address) {
  std::memset(address, 0, sizeof *address);
  address->sun_family = AF_UNIX;
  if (path.size() >= sizeof address->sun_path) return false;
  std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
  return true;
}

bool peerIsUser(int fd) {
  ucred credentials{};
  socklen_t length = sizeof credentials;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 &&
         credentials.uid == geteuid();
}

void sleepUntilRetry(Clock::time_point deadline) {
  std::this_thread::sleep_for(std::min<Clock::duration>(kRetryInterval, deadline - Clock::now()));
}

// Milliseconds from now to `deadline` for poll(), at least 0.
int msUntil(Clock::time_point deadline) {
  auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return static_cast<int>(std::clamp<long long>(left, 0, 60000));
}

// A connected non-blocking socket to `path`. A listener whose backlog is full is tried again
// until `deadline`. -1 with errno when nobody listens there (EAGAIN: the backlog stayed full).
int connectTo(const std::string& path, Clock::time_point deadline) {
  sockaddr_un address;
  if (!fillSocketAddress(path, &address)) {
    errno = ENAMETOOLONG;
    return -1;
  }
  for (;;) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return -1;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
    int error = errno;
    if (error == EINPROGRESS) {
      pollfd writable{fd, POLLOUT, 0};
      int pending = 0;
      socklen_t length = sizeof pending;
      if (poll(&writable, 1, msUntil(deadline)) == 1 &&
          getsockopt(fd, SOL_SOCKET, SO_ERROR, &pending, &length) == 0 && pending == 0)
        return fd;
      error = pending != 0 ? pending : EAGAIN;
    }
    close(fd);
    if ((error != EAGAIN && error != EINTR) || Clock::now() >= deadline) {
      errno = error;
      return -1;
    }
    sleepUntilRetry(deadline);
  }
}

// Sends all of `text` on a non-blocking socket before `deadline`.
bool sendBefore(int fd, const std::string& text, Clock::time_point deadline) {
  std::size_t sent = 0;
  while (sent < text.size()) {
    ssize_t now = send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (now > 0) {
      sent += static_cast<std::size_t>(now);
      continue;
    }
    if (now < 0 && errno == EINTR) continue;
    if (now < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd writable{fd, POLLOUT, 0};
      if (poll(&writable, 1, msUntil(deadline)) == 1) continue;
    }
    return false;
  }
  return true;
}

// Whether the other end answers that it took the request before `deadline`.
bool takenBefore(int fd, Clock::time_point deadline) {
  std::string answer;
  const std::size_t wanted = std::strlen(kTakenAnswer);
  while (answer.size() < wanted) {
    pollfd readable{fd, POLLIN, 0};
    int ready = poll(&readable, 1, msUntil(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    char buffer[8];
    ssize_t got = recv(fd, buffer, std::min(sizeof buffer, wanted - answer.size()), MSG_DONTWAIT);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) return false;
    answer.append(buffer, static_cast<std::size_t>(got));
  }
  return answer == kTakenAnswer;
}

// The process of a copy from its socket's name (PID.socket), 0 when the name is not one.
long processOfSocket(const std::string& socketPath) {
  std::string name = socketPath.substr(socketPath.rfind('/') + 1);
  return std::strtol(name.c_str(), nullptr, 10);
}

void releaseStartupLock() {
  InstanceState& state = instance();
  if (state.startupLock >= 0) close(state.startupLock);  // closing releases the lock
  state.startupLock = -1;
}

// Takes the start-up lock of `folder`, waiting up to kStartingCopyWait while another copy holds
// it. False when it could not be taken; then *holder is the holding process, if one held it.
// The lock file stays: removing it would let two copies lock two different files.
bool takeStartupLock(const std::string& folder, long* holder) {
  releaseStartupLock();
  *holder = 0;
  std::string path = folder + "/" + kStartupLockName;
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  // A copy leaving may remove the empty folder just now: make it again and try once more.
  if (fd < 0 && errno == ENOENT && instanceNamespaceFolder(true) == folder)
    fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid()) {
    close(fd);
    return false;
  }
  const Clock::time_point deadline = Clock::now() + kStartingCopyWait;
  for (;;) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (fcntl(fd, F_SETLK, &lock) == 0) {
      instance().startupLock = fd;
      return true;
    }
    if (errno != EACCES && errno != EAGAIN && errno != EINTR) break;
    if (Clock::now() >= deadline) {
      struct flock holding {};
      holding.l_type = F_WRLCK;
      holding.l_whence = SEEK_SET;
      if (fcntl(fd, F_GETLK, &holding) == 0 && holding.l_type != F_UNLCK) *holder = holding.l_pid;
      break;
    }
    sleepUntilRetry(deadline);
  }
  close(fd);
  return false;
}

std::string escapeField(const std::u16string& text) {
  std::string out;
  for (char c : toUtf8(text)) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out;
}

std::vector<std::string> splitRecordLine(const std::string& line) {
  std::vector<std::string> fields(1);
  for (std::size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (c == '\t') {
      fields.emplace_back();
    } else if (c == '\\' && i + 1 < line.size()) {
      char next = line[++i];
      fields.back() += next == 't' ? '\t' : next == 'n' ? '\n' : next;
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

// Removes this copy's files, and the namespace folder when no other copy uses it.
void removeOwnFiles(const std::string& folder) {
  unlink(ownFile(folder, ".windows").c_str());
  unlink(ownFile(folder, ".socket").c_str());
  rmdir(folder.c_str());
}

void closeListener() {
  InstanceState& state = instance();
  for (const PendingRequest& request : state.pending) close(request.fd);
  state.pending.clear();
  if (state.listener >= 0) close(state.listener);
  state.listener = -1;
  if (!state.folder.empty()) removeOwnFiles(state.folder);
  state.folder.clear();
}

void atProcessEnd() {
  InstanceState& state = instance();
  if (!state.folder.empty()) removeOwnFiles(state.folder);
}

// Listens on PID.socket in `folder` (bound under a temporary name and renamed once listening, so
// nobody ever finds the socket before it takes connections).
bool startListening(const std::string& folder) {
  std::string finalPath = ownFile(folder, ".socket");
  std::string temporaryPath = finalPath + ".new";
  sockaddr_un address;
  if (!fillSocketAddress(temporaryPath, &address)) return false;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  unlink(temporaryPath.c_str());
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 8) != 0 ||
      rename(temporaryPath.c_str(), finalPath.c_str()) != 0) {
    close(fd);
    unlink(temporaryPath.c_str());
    return false;
  }
  InstanceState& state = instance();
  state.listener = fd;
  state.folder = folder;
  return true;
}

// Writes PID.windows afresh (a temporary file renamed over the old one).
void writeRecord() {
  InstanceState& state = instance();
  if (state.folder.empty()) return;
  std::string text;
  for (const auto& [token, window] : state.published) {
    text += std::to_string(token) + "\t" + escapeField(window.className) + "\t" +
            escapeField(window.title) + "\n";
  }
  std::string path = ownFile(state.folder, ".windows");
  std::string temporary = path + ".new";
  int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return;
  bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(fd);
  if (!written || rename(temporary.c_str(), path.c_str()) != 0) unlink(temporary.c_str());
}

bool describeWindow(HWND hwnd, PublishedWindow* window) {
  Window* record = findWindow(hwnd);
  if (!record || record->destroying || !record->windowClass) return false;
  *window = PublishedWindow{record->windowClass->name, record->text};
  return true;
}

// Drops windows that are gone and picks up changed titles.
void refreshRecord() {
  InstanceState& state = instance();
  bool changed = false;
  for (auto it = state.published.begin(); it != state.published.end();) {
    PublishedWindow now;
    if (!describeWindow(reinterpret_cast<HWND>(it->first), &now)) {
      it = state.published.erase(it);
      changed = true;
      continue;
    }
    if (now.className != it->second.className || now.title != it->second.title) {
      it->second = now;
      changed = true;
    }
    ++it;
  }
  if (changed) writeRecord();
}

enum class RequestState { Incomplete, Complete, Malformed };

// A complete request: a raise, or data for a window.
struct PeerRequest {
  bool copyData = false;
  std::uintptr_t token = 0;
  std::uintptr_t dataKind = 0;
  std::string data;
};

// Reads the decimal number at `at` up to the character `end`, moving `at` past that character.
// False when there is no digit, something else comes first, or the number exceeds `limit`.
bool takeNumber(const std::string& line, std::size_t& at, char end, unsigned long long limit,
                unsigned long long* value) {
  std::size_t stop = at;
  while (stop < line.size() && line[stop] >= '0' && line[stop] <= '9') ++stop;
  if (stop == at || stop >= line.size() || line[stop] != end || stop - at > 20) return false;
  errno = 0;
  *value = std::strtoull(line.c_str() + at, nullptr, 10);
  if (errno != 0 || *value > limit) return false;
  at = stop + 1;
  return true;
}

// Where a request stands after the bytes received so far: "raise ", decimal digits, a line end;
// or "copydata ", three decimal numbers (token, kind, length) between blanks, a line end and the
// data. Anything after the request is not looked at. The request is filled when it is complete.
RequestState examineRequest(const std::string& received, PeerRequest* request) {
  const std::size_t lineEnd = received.find('\n');
  const std::string line = received.substr(0, std::min(lineEnd, received.size()));
  auto startsWith = [&](const char* prefix) {
    const std::size_t length = std::strlen(prefix);
    return line.compare(0, length, prefix, std::min(line.size(), length)) == 0;
  };
  const bool raise = startsWith(kRaisePrefix);
  if (!raise && !startsWith(kCopyDataPrefix)) return RequestState::Malformed;
  if (lineEnd == std::string::npos)
    return received.size() > kMaxRequest ? RequestState::Malformed : RequestState::Incomplete;
  if (lineEnd > kMaxRequest) return RequestState::Malformed;
  const std::string header = line + "\n";
  std::size_t at = std::strlen(raise ? kRaisePrefix : kCopyDataPrefix);
  unsigned long long token = 0;
  if (raise) {
    if (!takeNumber(header, at, '\n', UINTPTR_MAX, &token)) return RequestState::Malformed;
    *request = PeerRequest{false, static_cast<std::uintptr_t>(token), 0, {}};
    return RequestState::Complete;
  }
  unsigned long long kind = 0;
  unsigned long long length = 0;
  if (!takeNumber(header, at, ' ', UINTPTR_MAX, &token) ||
      !takeNumber(header, at, ' ', UINTPTR_MAX, &kind) ||
      !takeNumber(header, at, '\n', kMaxCopyData, &length))
    return RequestState::Malformed;
  if (received.size() - (lineEnd + 1) < length) return RequestState::Incomplete;
  *request = PeerRequest{true, static_cast<std::uintptr_t>(token),
                         static_cast<std::uintptr_t>(kind), received.substr(lineEnd + 1, length)};
  return RequestState::Complete;
}

// Takes new connections of the user while there is room among the pending ones (the others wait
// in the listening socket's backlog).
void acceptConnections() {
  InstanceState& state = instance();
  while (state.pending.size() < kMaxPendingRequests) {
    int fd = accept4(state.listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) return;
    if (!peerIsUser(fd)) {
      close(fd);
      continue;
    }
    state.pending.push_back(PendingRequest{fd, {}, std::chrono::steady_clock::now()});
  }
}

// Reads what has come on a connection without waiting. A connection that ended or failed before
// its request was whole, or is past its deadline, counts as malformed.
RequestState readPendingRequest(PendingRequest& request, PeerRequest* complete) {
  for (;;) {
    char buffer[512];
    ssize_t got = read(request.fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    if (got <= 0) return RequestState::Malformed;
    request.received.append(buffer, static_cast<std::size_t>(got));
    RequestState now = examineRequest(request.received, complete);
    if (now != RequestState::Incomplete) return now;
  }
  bool late = std::chrono::steady_clock::now() - request.acceptedAt >= kRequestDeadline;
  return late ? RequestState::Malformed : RequestState::Incomplete;
}

bool classMatches(const std::u16string& name, LPCWSTR wanted) {
  return !wanted || sameIgnoringAsciiCase(name, wanted);
}

bool readSmallFile(const std::string& path, std::string* text) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  struct stat info {};
  bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid() &&
            static_cast<std::size_t>(info.st_size) <= kMaxRecordFile;
  if (ok) {
    text->resize(static_cast<std::size_t>(info.st_size));
    ok = read(fd, text->data(), text->size()) == static_cast<ssize_t>(text->size());
  }
  close(fd);
  return ok;
}

// Whether a copy listens at `socketPath`, without waiting (a full backlog counts as alive).
bool peerAlive(const std::string& socketPath) {
  int fd = connectTo(socketPath, Clock::now());
  if (fd >= 0) {
    close(fd);
    return true;
  }
  return errno != ECONNREFUSED && errno != ENOENT && errno != ENOTSOCK;
}

bool isDecimal(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

HWND peerHandle(const std::string& socketPath, std::uintptr_t token) {
  std::vector<PeerWindow>& peers = instance().peers;
  for (std::size_t i = 0; i < peers.size(); ++i) {
    if (peers[i].socketPath == socketPath && peers[i].token == token) {
      return reinterpret_cast<HWND>(kPeerHandleBase + 4 * i);
    }
  }
  peers.push_back(PeerWindow{socketPath, token});
  return reinterpret_cast<HWND>(kPeerHandleBase + 4 * (peers.size() - 1));
}

// Every program and test that links the shell gets its hooks when loaded, also without the
// device's start-up (which installs them too; installing twice does nothing).
const bool kHooksInstalledAtLoad = (installShellDeviceHooks(), true);

}  // namespace

void devicePublishInstanceWindow(HWND hwnd) {
  InstanceState& state = instance();
  PublishedWindow window;
  if (!describeWindow(hwnd, &window)) return;
  std::string folder = instanceNamespaceFolder(true);
  if (folder.empty()) return;
  if (folder != state.folder || state.listener < 0) {
    closeListener();
    // A copy leaving may remove the empty folder just now: make it again and retry once.
    if (!startListening(folder) &&
        (instanceNamespaceFolder(true) != folder || !startListening(folder)))
      return;
  }
  if (!state.exitHookSet) {
    state.exitHookSet = true;
    deviceAtExit(atProcessEnd);
    std::atexit(atProcessEnd);
  }
  state.published[reinterpret_cast<std::uintptr_t>(hwnd)] = window;
  writeRecord();
  releaseStartupLock();  // claimed: others find this copy from now on
}

void deviceUnpublishInstanceWindows() {
  instance().published.clear();
  closeListener();
  releaseStartupLock();
}

void deviceServeInstanceRequests() {
  InstanceState& state = instance();
  // A copy that goes idle before it publishes (a question at start-up, or it only looked for a
  // window) keeps no other copy waiting.
  releaseStartupLock();
  if (state.listener < 0) return;
  refreshRecord();
  acceptConnections();
  // The requests are carried out once every connection is read: raising a window or handing it
  // data runs window procedures, which may wait for messages and so come back here.
  struct Taken {
    PeerRequest request;
    int fd;
  };
  std::vector<Taken> taken;
  for (auto it = state.pending.begin(); it != state.pending.end();) {
    PeerRequest request;
    RequestState now = readPendingRequest(*it, &request);
    if (now == RequestState::Incomplete) {
      ++it;
      continue;
    }
    if (now == RequestState::Complete) {
      taken.push_back(Taken{std::move(request), it->fd});
    } else {
      close(it->fd);
    }
    it = state.pending.erase(it);
  }
  for (const Taken& one : taken) {
    const HWND window = reinterpret_cast<HWND>(one.request.token & ~std::uintptr_t{1});
    bool ours =
        instance().published.count(one.request.token & ~std::uintptr_t{1}) != 0 && IsWindow(window);
    // The answer goes before the window is raised or handed the data, which may run for a while
    // (a window procedure waiting).
    if (ours) send(one.fd, kTakenAnswer, std::strlen(kTakenAnswer), MSG_NOSIGNAL | MSG_DONTWAIT);
    close(one.fd);
    if (!ours) continue;
    if (one.request.copyData) {
      COPYDATASTRUCT data{one.request.dataKind, static_cast<DWORD>(one.request.data.size()),
                          const_cast<char*>(one.request.data.data())};
      SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
      continue;
    }
    SetForegroundWindow(reinterpret_cast<HWND>(one.request.token));
    if (instance().raised) instance().raised();
  }
}

long long deviceMsUntilInstanceRequestDeadline() {
  const InstanceState& state = instance();
  if (state.pending.empty()) return -1;
  Clock::time_point earliest = state.pending.front().acceptedAt;
  for (const PendingRequest& request : state.pending)
    earliest = std::min(earliest, request.acceptedAt);
  auto left =
      std::chrono::ceil<std::chrono::milliseconds>(earliest + kRequestDeadline - Clock::now());
  return std::max<long long>(left.count(), 0);
}

InstanceContactReport deviceLastInstanceContact() { return instance().lastContact; }

std::vector<int> deviceInstanceRequestDescriptors() {
  const InstanceState& state = instance();
  std::vector<int> descriptors;
  if (state.listener >= 0 && state.pending.size() < kMaxPendingRequests)
    descriptors.push_back(state.listener);
  for (const PendingRequest& request : state.pending) descriptors.push_back(request.fd);
  return descriptors;
}

void deviceSetInstanceRaisedHook(void (*hook)()) { instance().raised = hook; }

std::string deviceInstanceFolder() { return instanceNamespaceFolder(false); }

HWND findPeerWindow(LPCWSTR className, LPCWSTR windowName) {
  InstanceState& state = instance();
  state.lastContact = InstanceContactReport{};
  std::string folder = instanceNamespaceFolder(true);
  if (folder.empty()) return nullptr;
  long holder = 0;
  if (!takeStartupLock(folder, &holder) && holder != 0)
    state.lastContact = InstanceContactReport{InstanceContact::StillStarting, holder};
  DIR* directory = opendir(folder.c_str());
  if (!directory) return nullptr;
  std::vector<std::string> names;
  while (dirent* entry = readdir(directory)) names.emplace_back(entry->d_name);
  closedir(directory);

  std::string ownPid = std::to_string(getpid());
  HWND found = nullptr;
  for (const std::string& name : names) {
    std::size_t dot = name.find('.');
    if (dot == std::string::npos) continue;
    std::string pid = name.substr(0, dot);
    std::string suffix = name.substr(dot);
    if (!isDecimal(pid) || pid == ownPid || (suffix != ".windows" && suffix != ".socket")) continue;
    std::string socketPath = folder + "/" + pid + ".socket";
    if (!peerAlive(socketPath)) {
      unlink((folder + "/" + pid + ".windows").c_str());
      unlink(socketPath.c_str());
      continue;
    }
    std::string text;
    if (found || suffix != ".windows" || !readSmallFile(folder + "/" + name, &text)) continue;
    std::size_t start = 0;
    while (!found && start < text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) break;
      std::vector<std::string> fields = splitRecordLine(text.substr(start, end - start));
      start = end + 1;
      if (fields.size() != 3 || !isDecimal(fields[0])) continue;
      if (!classMatches(fromUtf8(fields[1]), className)) continue;
      if (windowName && fromUtf8(fields[2]) != windowName) continue;
      found = peerHandle(
          socketPath, static_cast<std::uintptr_t>(std::strtoull(fields[0].c_str(), nullptr, 10)));
    }
  }
  // Finding a copy claims nothing; finding none keeps the lock until this copy has published.
  if (found) releaseStartupLock();
  return found;
}

namespace {

// The window of another copy behind a handle findPeerWindow gave out, NULL for any other handle.
const PeerWindow* peerOfHandle(HWND hwnd) {
  std::uintptr_t value = reinterpret_cast<std::uintptr_t>(hwnd) & ~std::uintptr_t{1};
  const std::vector<PeerWindow>& peers = instance().peers;
  if (value < kPeerHandleBase || (value - kPeerHandleBase) % 4 != 0 ||
      (value - kPeerHandleBase) / 4 >= peers.size()) {
    return nullptr;
  }
  return &peers[(value - kPeerHandleBase) / 4];
}

// Sends `request` to the copy of `peer` and waits for its answer, all within kPeerAnswerWait;
// whether that copy took it. The last contact names the copy, answering or not.
bool askPeer(const PeerWindow& peer, const std::string& request) {
  InstanceContactReport& contact = instance().lastContact;
  contact = InstanceContactReport{InstanceContact::NoAnswer, processOfSocket(peer.socketPath)};
  const Clock::time_point deadline = Clock::now() + kPeerAnswerWait;
  int fd = connectTo(peer.socketPath, deadline);
  if (fd < 0) return false;
  bool taken = peerIsUser(fd) && sendBefore(fd, request, deadline) && takenBefore(fd, deadline);
  close(fd);
  if (taken) contact.contact = InstanceContact::Raised;
  return taken;
}

}  // namespace

bool raisePeerWindow(HWND hwnd, bool* asked) {
  const PeerWindow* peer = peerOfHandle(hwnd);
  if (peer == nullptr) return false;
  std::uintptr_t lowestBit = reinterpret_cast<std::uintptr_t>(hwnd) & 1;
  *asked = askPeer(*peer, kRaisePrefix + std::to_string(peer->token | lowestBit) + "\n");
  return true;
}

bool sendPeerData(HWND hwnd, const COPYDATASTRUCT* data, bool* delivered) {
  const PeerWindow* peer = peerOfHandle(hwnd);
  if (peer == nullptr) return false;
  *delivered = false;
  if (data == nullptr || data->cbData > kMaxCopyData || (data->cbData > 0 && !data->lpData))
    return true;
  std::string request = kCopyDataPrefix + std::to_string(peer->token) + " " +
                        std::to_string(data->dwData) + " " + std::to_string(data->cbData) + "\n";
  request.append(static_cast<const char*>(data->lpData), data->cbData);
  // Data delivered is no raise: the contact it leaves is only what a raise after it reports.
  const InstanceContactReport before = instance().lastContact;
  *delivered = askPeer(*peer, request);
  if (*delivered) instance().lastContact = before;
  return true;
}
