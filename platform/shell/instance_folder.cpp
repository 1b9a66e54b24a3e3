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

std::string backendName() { return deviceKeepsVirtualTime() ? "headless" : "desktop"; }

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
