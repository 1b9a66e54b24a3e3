// The user's private runtime folder and the namespace folder of the single-instance records.
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/machine/machine.h"
#include "platform/shell/single_instance.h"
#include "platform/system/modules.h"

bool isPrivateFolder(const std::string& path, bool create) {
  if (path.empty() || path[0] != '/') return false;
  if (create && mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) return false;
  return S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 077) == 0;
}

std::string userRuntimeFolder(bool create) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && isPrivateFolder(runtime, false)) {
    std::string folder = std::string(runtime) + "/qvdict";
    return isPrivateFolder(folder, create) ? folder : std::string();
  }
  std::string folder = "/tmp/qvdict-" + std::to_string(geteuid());
  return isPrivateFolder(folder, create) ? folder : std::string();
}

namespace {

std::uint64_t fnv1a(const std::string& text) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 0x100000001b3ull;
  }
  return hash;
}

std::string installFolder() {
  std::string folder = std::filesystem::path(deviceProgramPath()).parent_path().string();
  char resolved[PATH_MAX];
  if (realpath(folder.c_str(), resolved)) return resolved;
  return folder;
}

// The X display a desktop copy shows on, without its screen number (":0.0" and ":0" are one
// display, as are "unix:0" and ":0"); the Wayland display when there is no X display.
std::string displayName() {
  const char* x = std::getenv("DISPLAY");
  std::string name = x != nullptr ? x : "";
  if (name.empty()) {
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return wayland != nullptr ? std::string("wayland ") + wayland : std::string();
  }
  const std::size_t colon = name.rfind(':');
  if (colon == std::string::npos) return name;
  const std::size_t dot = name.find('.', colon);
  if (dot != std::string::npos) name.erase(dot);
  if (name.compare(0, colon, "unix") == 0) name.erase(0, colon);
  return name;
}

// Copies on different displays are different namespaces: each display gets its own copy.
std::string backendName() {
  return deviceKeepsVirtualTime() ? "headless" : "desktop " + displayName();
}

}  // namespace

std::string instanceNamespaceFolder(bool create) {
  std::string base = userRuntimeFolder(create);
  if (base.empty()) return {};
  char name[32];
  std::snprintf(name, sizeof name, "%016llx",
                static_cast<unsigned long long>(fnv1a(installFolder() + '\n' + backendName())));
  std::string folder = base + "/" + name;
  return isPrivateFolder(folder, create) ? folder : std::string();
}
