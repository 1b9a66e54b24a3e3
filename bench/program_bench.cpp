// Start-up and search in the real program: each scenario is a run of the program on the headless
// device from a script (in a temporary install folder like the program tests'), timed from exec to
// exit and by the CPU time it used (user and system; the steadier figure on a shared machine), with
// the peak memory of the process. Prints one table: the medians of the runs, the peak memory, then
// the differences that matter (first frame over --help, each search over the same typing without
// Enter) and the dictionary load alone, in this process.
//
// program_bench [--runs N]
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dictionary/entry_store.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Scenario {
  const char* name;
  const char* script;  // nullptr: the program is run with --help instead
};

const Scenario kScenarios[] = {
    {"--help", nullptr},
    {"first frame", ""},
    {"typed e", "type e\nwait 300\n"},
    {"search e", "type e\nkey RETURN\nwait 300\n"},
    {"typed a", "type a\nwait 300\n"},
    {"search a", "type a\nkey RETURN\nwait 300\n"},
    {"typed water", "type water\nwait 300\n"},
    {"search water", "type water\nkey RETURN\nwait 300\n"},
};

struct Measure {
  double medianMs = 0;
  double medianCpuMs = 0;
  double peakMb = 0;
  bool failed = false;
};

double milliseconds(const timeval& time) { return time.tv_sec * 1e3 + time.tv_usec / 1e3; }

// Runs the program once; the wall and CPU times in ms, the peak resident memory in KiB.
bool runOnce(const std::vector<std::string>& args, double& ms, double& cpuMs, long& peakKb) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const Clock::time_point start = Clock::now();
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) return false;
  ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  cpuMs = milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
  peakKb = usage.ru_maxrss;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

Measure measure(const std::vector<std::string>& args, int runs) {
  std::vector<double> times, cpuTimes;
  long peakKb = 0;
  Measure result;
  for (int run = 0; run < runs; ++run) {
    double ms = 0, cpuMs = 0;
    long kb = 0;
    if (!runOnce(args, ms, cpuMs, kb)) result.failed = true;
    times.push_back(ms);
    cpuTimes.push_back(cpuMs);
    peakKb = std::max(peakKb, kb);
  }
  std::sort(times.begin(), times.end());
  std::sort(cpuTimes.begin(), cpuTimes.end());
  result.medianMs = times[times.size() / 2];
  result.medianCpuMs = cpuTimes[cpuTimes.size() / 2];
  result.peakMb = static_cast<double>(peakKb) / 1024;
  return result;
}

double loadMs(int runs) {
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    qvdict::dictionary::EntryTable table;
    const Clock::time_point start = Clock::now();
    if (!qvdict::dictionary::loadDictionary(QVDICT_REAL_DICTIONARY, table).empty()) return -1;
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 7;
  if (argc == 3 && std::strcmp(argv[1], "--runs") == 0) runs = std::max(1, std::atoi(argv[2]));

  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("qvdict-bench-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path install = QVDICT_INSTALL_DIR;
  for (const char* name : {"edict.qvd", "ag.dll", "picmain.dll"})
    fs::create_symlink(install / name, folder / name);
  for (const char* name : {"res", "help"})
    fs::create_directory_symlink(install / name, folder / name);

  std::printf("%-14s %10s %10s %9s\n", "scenario", "wall ms", "CPU ms", "peak MB");
  std::vector<Measure> measures;
  for (const Scenario& scenario : kScenarios) {
    std::vector<std::string> args = {QVDICT_PROGRAM};
    if (scenario.script == nullptr) {
      args.push_back("--help");
    } else {
      const fs::path script = folder / "script.txt";
      std::ofstream(script) << scenario.script;
      args.insert(args.end(),
                  {"--headless", "--install-dir", folder.string(), "--script", script.string()});
    }
    measures.push_back(measure(args, runs));
    const Measure& m = measures.back();
    std::printf("%-14s %10.1f %10.1f %9.1f%s\n", scenario.name, m.medianMs, m.medianCpuMs, m.peakMb,
                m.failed ? "  (a run failed)" : "");
  }
  fs::remove_all(folder);

  auto difference = [&](const char* label, int later, int earlier) {
    std::printf("%-28s %8.1f ms wall, %8.1f ms CPU\n", label,
                measures[later].medianMs - measures[earlier].medianMs,
                measures[later].medianCpuMs - measures[earlier].medianCpuMs);
  };
  std::printf("\n");
  difference("first frame over --help", 1, 0);
  difference("search e, Enter to rows", 3, 2);
  difference("search a, Enter to rows", 5, 4);
  difference("search water, Enter to rows", 7, 6);
  std::printf("%-28s %8.1f ms wall (median of %d, in this process)\n", "dictionary load alone",
              loadMs(runs), runs);
  return 0;
}
