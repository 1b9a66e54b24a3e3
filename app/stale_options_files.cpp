/*
 * Finds the temporary files that a process left in the options folder when it died between
 * creating and renaming them, and removes them. isTemporaryOptionsFileName takes a name apart into
 * prefix, process identifier, attempt number and ".tmp"; removeStaleOptionsFiles walks the host
 * folder and unlinks each regular file of such a name whose process is this one or no longer runs.
 */
#include "app/stale_options_files.h"

#include <errno.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>

namespace qvdict::app {

namespace {

// The files written in the options folder: the options file and the settings file.
constexpr std::string_view kPrefixes[] = {"qvdict.opt.", "qvdict.settings."};
constexpr std::string_view kSuffix = ".tmp";
// The writes try attempt numbers 0 to 99, so at most two digits.
constexpr int kMostAttemptDigits = 2;

// A decimal number without a sign or leading zeros, the whole of `text`.
bool readDecimal(std::string_view text, int& value) {
  // Leading zeros are refused so that only the digits the writes print match; "0" alone is
  // accepted.
  if (text.empty() || (text.size() > 1 && text.front() == '0')) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

bool processRuns(int pid) {
  // A file under this process's own identifier was left by an earlier process, since removal runs
  // before the first write.
  if (pid == ::getpid()) return false;
  // Signal 0 only checks whether the process exists; any other error, such as ESRCH, counts as
  // gone.
  return ::kill(pid, 0) == 0 || errno == EPERM;  // EPERM: another user's process
}

}  // namespace

bool isTemporaryOptionsFileName(std::string_view name, int& pid) {
  const auto prefix = std::find_if(std::begin(kPrefixes), std::end(kPrefixes),
                                   [name](std::string_view p) { return name.starts_with(p); });
  // For "qvdict.opt.4242-7.tmp" the prefix "qvdict.opt." and the suffix leave "4242-7".
  if (prefix == std::end(kPrefixes) || name.size() < prefix->size() + kSuffix.size() ||
      !name.ends_with(kSuffix))
    return false;
  name = name.substr(prefix->size(), name.size() - prefix->size() - kSuffix.size());
  const std::size_t dash = name.find('-');
  int attempt = 0;
  // The length check caps the attempt at two digits, so "4242-100" fails; an empty attempt or a
  // non-positive identifier fails too.
  return dash != std::string_view::npos && dash + 1 + kMostAttemptDigits >= name.size() &&
         readDecimal(name.substr(0, dash), pid) && pid > 0 &&
         readDecimal(name.substr(dash + 1), attempt);
}

void removeStaleOptionsFiles(const std::string& folder) {
  std::error_code error;
  std::filesystem::directory_iterator entries(folder, error);
  // An error opening or listing the folder ends the walk without a word.
  for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
    const std::filesystem::path& path = entries->path();
    int pid = 0;
    struct stat info {};
    // lstat does not follow links, so only regular files themselves are unlinked, never a link or
    // its target.
    if (isTemporaryOptionsFileName(path.filename().native(), pid) && !processRuns(pid) &&
        ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
      ::unlink(path.c_str());
  }
}

}  // namespace qvdict::app
