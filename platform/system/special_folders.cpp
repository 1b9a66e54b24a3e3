// The application data folder: the desktop's configuration folder of the user.
#include "platform/system/special_folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/system/errors.h"
#include "platform/system/paths.h"

namespace {

constexpr std::size_t kMaxPath = 260;  // the units `path` holds

std::string homeFolder() {
  if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
  if (const passwd* entry = getpwuid(geteuid()); entry && entry->pw_dir && entry->pw_dir[0] == '/')
    return entry->pw_dir;
  return {};
}

// A relative $XDG_CONFIG_HOME is not valid and is ignored, as the desktop's rules say.
std::string configFolder() {
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/')
    return config;
  const std::string home = homeFolder();
  return home.empty() ? std::string() : home + "/.config";
}

// Makes `folder` and its missing parents; true when it is a folder afterwards.
bool makeFolders(const std::string& folder) {
  struct stat info {};
  if (stat(folder.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
  const std::size_t slash = folder.find_last_of('/');
  if (slash != 0 && slash != std::string::npos && !makeFolders(folder.substr(0, slash)))
    return false;
  return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace

BOOL SHGetSpecialFolderPathW(HWND, LPWSTR path, int csidl, BOOL create) {
  if (!path || csidl != CSIDL_APPDATA) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string folder = configFolder();
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (folder.empty() || (create && !makeFolders(folder))) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  const std::u16string device = devicePath(folder);
  if (device.size() >= kMaxPath) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return FALSE;
  }
  std::copy(device.begin(), device.end(), path);
  path[device.size()] = 0;
  return TRUE;
}
