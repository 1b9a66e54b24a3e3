// The thread that turns readable descriptors into one SDL event.
#include "platform/device/descriptor_watcher.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

void drain(int fd) {
  char buffer[64];
  // The pipe is non-blocking, so read fails once it is empty and the loop ends.
  while (read(fd, buffer, sizeof buffer) > 0) {
  }
}

void watch(DescriptorWatcher& watcher) {
  for (;;) {
    std::vector<pollfd> polled;
    {
      std::unique_lock lock(watcher.mutex);
      // The wait lasts until descriptors are armed or a stop is asked; the list is copied under
      // the lock, and the poll runs without it.
      watcher.armedChanged.wait(lock, [&] { return watcher.armed || watcher.quit; });
      if (watcher.quit) return;
      for (int fd : watcher.descriptors) polled.push_back(pollfd{fd, POLLIN, 0});
    }
    // The interrupt pipe is always polled last, so a new list or a stop can wake the poll.
    polled.push_back(pollfd{watcher.interrupt[0], POLLIN, 0});
    // A failed poll, such as one cut short by a signal, starts the loop over.
    if (poll(polled.data(), polled.size(), -1) < 0) continue;  // a signal: look again
    if (polled.back().revents) drain(watcher.interrupt[0]);
    bool ready = false;
    // The last entry is the interrupt pipe and is left out; only the watched descriptors count.
    for (std::size_t i = 0; i + 1 < polled.size(); ++i) ready = ready || polled[i].revents != 0;
    std::lock_guard lock(watcher.mutex);
    if (watcher.quit) return;
    // Descriptors given meanwhile replace the ones polled; poll those first.
    if (!ready || !watcher.armed) continue;
    // Disarming before the push means only one event is pushed for each arming.
    watcher.armed = false;
    SDL_Event event{};
    event.type = watcher.eventType;
    SDL_PushEvent(&event);
  }
}

void interruptPoll(DescriptorWatcher& watcher) {
  char byte = 0;
  // One byte wakes the poll. A failed write is ignored, since a full pipe already holds a pending
  // wake.
  [[maybe_unused]] ssize_t written = write(watcher.interrupt[1], &byte, 1);
}

}  // namespace

bool startDescriptorWatcher(DescriptorWatcher& watcher, Uint32 eventType) {
  // O_NONBLOCK is needed by drain's read loop.
  if (pipe2(watcher.interrupt, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  watcher.eventType = eventType;
  watcher.thread = std::thread(watch, std::ref(watcher));
  return true;
}

void armDescriptorWatcher(DescriptorWatcher& watcher, const std::vector<int>& descriptors) {
  // Without a thread (start failed or never called), arming does nothing.
  if (!watcher.thread.joinable()) return;
  std::lock_guard lock(watcher.mutex);
  bool same = watcher.descriptors == descriptors;
  // Re-arming with the same list while still armed changes nothing; an empty list disarms.
  if (same && watcher.armed) return;
  watcher.descriptors = descriptors;
  watcher.armed = !descriptors.empty();
  watcher.armedChanged.notify_one();
  // A poll still running on other descriptors starts again with these.
  if (!same) interruptPoll(watcher);
}

void stopDescriptorWatcher(DescriptorWatcher& watcher) {
  if (watcher.thread.joinable()) {
    {
      std::lock_guard lock(watcher.mutex);
      watcher.quit = true;
      // Both waits are woken: the condition wait here, and the poll by the pipe just after.
      watcher.armedChanged.notify_one();
    }
    interruptPoll(watcher);
    watcher.thread.join();
  }
  // The pipe is closed only after the thread has joined, because the thread polls its read end.
  for (int& fd : watcher.interrupt) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
}
