// Wakes the desktop backend's event wait when a descriptor becomes readable (the single-instance
// socket): a thread polls the descriptors it was last given and pushes one SDL event of
// `eventType` when any is readable, then waits to be given descriptors again, so a request that
// is not yet served never makes it spin. SDL_PushEvent may be called from any thread.
#pragma once

#include <SDL.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

struct DescriptorWatcher {
  Uint32 eventType = 0;
  std::thread thread;
  std::mutex mutex;
  std::condition_variable armedChanged;
  std::vector<int> descriptors;  // guarded by mutex
  bool armed = false;            // guarded by mutex: the thread is to poll and push once
  bool quit = false;             // guarded by mutex
  int interrupt[2] = {-1, -1};   // a pipe that stops the thread's poll
};

// Starts the thread; false (and no thread) when the pipe cannot be made.
bool startDescriptorWatcher(DescriptorWatcher& watcher, Uint32 eventType);
// From now on one event is pushed when one of `descriptors` is readable (an empty list: never).
void armDescriptorWatcher(DescriptorWatcher& watcher, const std::vector<int>& descriptors);
// Ends the thread and closes the pipe.
void stopDescriptorWatcher(DescriptorWatcher& watcher);
