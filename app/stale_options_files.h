// Temporary files of the options and settings files' writes ("qvdict.opt.PID-N.tmp",
// "qvdict.settings.PID-N.tmp") that a killed process left behind: found by their name and removed
// at the next start once their process is gone.
#pragma once

#include <string>
#include <string_view>

namespace qvdict::app {

// Whether `name` is the name of a temporary options or settings file, "qvdict.opt.PID-N.tmp" or
// "qvdict.settings.PID-N.tmp" as the writes make it (PID and N decimal, N below 100); the process
// identifier goes to `pid`.
bool isTemporaryOptionsFileName(std::string_view name, int& pid);

// Removes the temporary options files (regular files of that name, nothing else) in the host
// folder `folder` whose process no longer runs, or is this one: the start removes them before
// its first write, so a file under its own identifier is an earlier process's. A file of a
// process that still runs, whosever it is, stays.
void removeStaleOptionsFiles(const std::string& folder);

}  // namespace qvdict::app
