// Start-up and search in the real program: each scenario is a run of the program on the headless
// device from a script (in a temporary install folder like the program tests'), timed from exec to
// exit and by the CPU time it used (user and system; the steadier figure on a shared machine), with
// the peak memory of the process. Prints one table: the medians of the runs, the peak memory, then
// the differences that matter (first frame over --help, each search over the same typing without
// Enter) and the dictionary load alone, in this process.
//
// program_bench [--runs N] [--scale F]... [--full] [--program PATH] (default: scales 1 and 3; each
// scenario but --help runs at each scale, and the costs at each scale are also given over those at
// the first). With --full the program searches the full dictionary (it is run with --full, and
// the load alone is that of edict-full.qvd from its index); --program runs another build of the
// program (an earlier one, say) in the same install folder.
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
#include "dictionary/table_index.h"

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

double loadMs(int runs, bool full) {
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    qvdict::dictionary::EntryTable table;
    const Clock::time_point start = Clock::now();
    const std::string problem =
        full ? qvdict::dictionary::loadFullDictionary(QVDICT_REAL_FULL_DICTIONARY, table)
             : qvdict::dictionary::loadDictionary(QVDICT_REAL_DICTIONARY, table);
    if (!problem.empty()) return -1;
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 7;
  std::vector<std::string> scales;
  bool full = false;
  std::string program = QVDICT_PROGRAM;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--full") == 0) {
      full = true;
      continue;
    }
    if (i + 1 == argc) break;
    if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(1, std::atoi(argv[i + 1]));
    if (std::strcmp(argv[i], "--scale") == 0) scales.push_back(argv[i + 1]);
    if (std::strcmp(argv[i], "--program") == 0) program = argv[i + 1];
    ++i;
  }
  if (scales.empty()) scales = {"1", "3"};

  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("qvdict-bench-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path install = QVDICT_INSTALL_DIR;
  for (const char* name :
       {"edict.qvd", "edict-full.qvd", "edict-full.qvd.index", "ag.dll", "picmain.dll"})
    fs::create_symlink(install / name, folder / name);
  for (const char* name : {"res", "help"})
    fs::create_directory_symlink(install / name, folder / name);

  std::printf("%-14s %6s %10s %10s %9s\n", "scenario", "scale", "wall ms", "CPU ms", "peak MB");
  // measures[s][i]: scenario i at scales[s] (--help, which draws nothing, is run once).
  std::vector<std::vector<Measure>> measures(scales.size());
  for (std::size_t s = 0; s < scales.size(); ++s) {
    for (const Scenario& scenario : kScenarios) {
      std::vector<std::string> args = {program};
      if (scenario.script == nullptr) {
        if (s > 0) {
          measures[s].push_back(measures[0].front());
          continue;
        }
        args.push_back("--help");
      } else {
        const fs::path script = folder / "script.txt";
        std::ofstream(script) << scenario.script;
        args.insert(args.end(), {"--headless", "--scale", scales[s], "--install-dir",
                                 folder.string(), "--script", script.string()});
        if (full) args.push_back("--full");
      }
      measures[s].push_back(measure(args, runs));
      const Measure& m = measures[s].back();
      std::printf("%-14s %6s %10.1f %10.1f %9.1f%s\n", scenario.name,
                  scenario.script ? scales[s].c_str() : "-", m.medianMs, m.medianCpuMs, m.peakMb,
                  m.failed ? "  (a run failed)" : "");
    }
  }
  fs::remove_all(folder);

  auto difference = [&](const std::string& label, std::size_t s, int later, int earlier) {
    std::printf("%-36s %8.1f ms wall, %8.1f ms CPU\n", label.c_str(),
                measures[s][later].medianMs - measures[s][earlier].medianMs,
                measures[s][later].medianCpuMs - measures[s][earlier].medianCpuMs);
  };
  for (std::size_t s = 0; s < scales.size(); ++s) {
    std::printf("\nat scale %s\n", scales[s].c_str());
    difference("first frame over --help", s, 1, 0);
    difference("search e, Enter to rows", s, 3, 2);
    difference("search a, Enter to rows", s, 5, 4);
    difference("search water, Enter to rows", s, 7, 6);
  }
  // What drawing at a larger scale costs over the first scale.
  for (std::size_t s = 1; s < scales.size(); ++s) {
    std::printf("\nscale %s over scale %s\n", scales[s].c_str(), scales[0].c_str());
    auto over = [&](const char* label, int later, int earlier) {
      auto cost = [&](std::size_t at, auto field) {
        return measures[at][later].*field - measures[at][earlier].*field;
      };
      std::printf("%-36s %8.1f ms wall, %8.1f ms CPU\n", label,
                  cost(s, &Measure::medianMs) - cost(0, &Measure::medianMs),
                  cost(s, &Measure::medianCpuMs) - cost(0, &Measure::medianCpuMs));
    };
    over("first frame over --help", 1, 0);
    over("search e, Enter to rows", 3, 2);
    over("search a, Enter to rows", 5, 4);
    over("search water, Enter to rows", 7, 6);
  }
  std::printf("\n%-36s %8.1f ms wall (median of %d, in this process)\n",
              full ? "full dictionary load alone" : "dictionary load alone", loadMs(runs, full),
              runs);
  return 0;
}
