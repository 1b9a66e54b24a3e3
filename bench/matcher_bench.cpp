// The matcher against the literal algorithm on the real dictionary, query by query, and the
// time to load the dictionary. Ends with the ratio literal / fast for each query and for the
// median query, by CPU time (the machines it runs on are shared, so wall time varies).
//
// matcher_bench [--queries FILE] [benchmark options]: with FILE (lines FLAGS<TAB>QUERY, FLAGS
// being any of c (match case), w (whole word), r (romaji) or -), times those queries instead of
// the built-in set; the benchmarks are named fast/LINE:QUERY and literal/LINE:QUERY.
//
// With --full, the full dictionary (edict-full.qvd, loaded as the program loads it) is searched
// with its own ranking, by the fast matcher alone: at that size the literal algorithm's ordering
// takes seconds a query. The summary is then the median and the slowest query.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "common/utf8.h"
#include "dictionary/full_ranking.h"
#include "dictionary/matcher.h"
#include "dictionary/romaji.h"
#include "dictionary/row_text.h"
#include "dictionary/table_index.h"
#include "literal_matcher.h"

using namespace qvdict::dictionary;

namespace {

struct BenchQuery {
  std::string label;
  std::u16string text;
  bool matchCase;
  bool wholeWord;
};

std::vector<BenchQuery> builtInQueries() {
  return {
      {"short:a", u"a", false, false},
      {"short:go", u"go", false, false},
      {"short:cat", u"cat", false, false},
      {"word:water", u"water", false, false},
      {"word:Tokyo(case)", u"Tokyo", true, false},
      {"long:international", u"international", false, false},
      {"long:to be able to go", u"to be able to go", false, false},
      {"typo:watex", u"watex", false, false},
      {"typo:dictionery", u"dictionery", false, false},
      {"typo:beautyful", u"beautyful", false, false},
      {"kana:みず", u"みず", false, false},
      {"kana:とうきょう", u"とうきょう", false, false},
      {"kana:ありがとう", u"ありがとう", false, false},
      {"kanji:水", u"水", false, false},
      {"kanji:日本語", u"日本語", false, false},
      {"whole:water", u"water", false, true},
      {"whole:run", u"run", false, true},
      {"whole:to go", u"to go", false, true},
      // The worst cases: the most frequent letters, a whole-word letter, queries whose two halves
      // are both frequent, a unit that nearly always stands next to a border, short queries whose
      // front part is in most entries, and the start of a gloss whose near matches are in every
      // entry.
      {"worst:e", u"e", false, false},
      {"worst:n", u"n", false, false},
      {"worst:t", u"t", false, false},
      {"worst:o", u"o", false, false},
      {"worst:whole a", u"a", false, true},
      {"worst:(n) to", u"(n) to", false, false},
      {"worst:(n) (1)", u"(n) (1)", false, false},
      {"worst:(n) (uk)", u"(n) (uk)", false, false},
      {"worst:(", u"(", false, false},
      {"worst:ing", u"ing", false, false},
      {"worst:(n)", u"(n)", false, false},
      {"worst:/(n", u"/(n", false, false},
      {"worst:(n) (", u"(n) (", false, false},
      {"worst:/(n) (", u"/(n) (", false, false},
  };
}

bool gFull = false;  // --full: the full dictionary and its ranking

// Reads FLAGS<TAB>QUERY lines; the query is trimmed and converted as the Search button does.
bool readQueries(const char* path, std::vector<BenchQuery>& queries) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "matcher_bench: cannot read %s\n", path);
    return false;
  }
  std::string line;
  for (int number = 1; std::getline(file, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    const std::size_t tab = line.find('\t');
    const std::string flags = line.substr(0, tab);
    if (tab == std::string::npos || flags.empty() ||
        (flags != "-" && flags.find_first_not_of("cwr") != std::string::npos)) {
      std::fprintf(stderr, "matcher_bench: %s line %d: expected FLAGS<TAB>QUERY\n", path, number);
      return false;
    }
    const std::string query = line.substr(tab + 1);
    const std::u16string text =
        searchedText(fromUtf8(query), flags.find('r') != std::string::npos, gFull);
    queries.push_back({std::to_string(number) + ":" + query, text,
                       flags.find('c') != std::string::npos, flags.find('w') != std::string::npos});
  }
  return true;
}

EntryTable gTable;

// The fast matcher searches with buffers kept between searches, as the program does.
void benchmarkSearch(benchmark::State& state, const BenchQuery* query, bool literal) {
  std::size_t results = 0;
  SearchBuffers buffers;
  for (auto _ : state) {
    if (literal) {
      const std::vector<RankedEntry> ranked =
          literalRankEntries(gTable, query->text, query->matchCase, query->wholeWord, nullptr);
      results = ranked.size();
      benchmark::DoNotOptimize(ranked.data());
    } else if (gFull) {
      const std::vector<RankedEntry>& ranked = rankFullEntries(
          gTable, query->text, query->matchCase, query->wholeWord, nullptr, buffers);
      results = ranked.size();
      benchmark::DoNotOptimize(ranked.data());
    } else {
      const std::vector<RankedEntry>& ranked =
          rankEntries(gTable, query->text, query->matchCase, query->wholeWord, nullptr, buffers);
      results = ranked.size();
      benchmark::DoNotOptimize(ranked.data());
    }
  }
  state.counters["results"] = static_cast<double>(results);
}

void benchmarkLoad(benchmark::State& state) {
  for (auto _ : state) {
    EntryTable table;
    const std::string problem = gFull ? loadFullDictionary(QVDICT_REAL_FULL_DICTIONARY, table)
                                      : loadDictionary(QVDICT_REAL_DICTIONARY, table);
    if (!problem.empty()) state.SkipWithError("cannot load the dictionary");
    benchmark::DoNotOptimize(table.text.data());
  }
}

// Keeps the time of every run beside printing it as usual.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> nanoseconds;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      nanoseconds[run.benchmark_name()] =
          run.GetAdjustedCPUTime() * 1e3;  // CPU microseconds, kept in ns
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<BenchQuery> queries;
  bool fromFile = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--full") == 0) {
      gFull = true;
      std::copy(argv + i + 1, argv + argc + 1, argv + i);
      --argc, --i;
    }
  }
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--queries") != 0) continue;
    if (i + 1 == argc) {
      std::fprintf(stderr, "matcher_bench: --queries needs a FILE\n");
      return 2;
    }
    if (!readQueries(argv[i + 1], queries)) return 1;
    fromFile = true;
    std::copy(argv + i + 2, argv + argc + 1, argv + i);  // the options left for the library
    argc -= 2;
    break;
  }
  if (!fromFile) queries = builtInQueries();

  const std::string problem = gFull ? loadFullDictionary(QVDICT_REAL_FULL_DICTIONARY, gTable)
                                    : loadDictionary(QVDICT_REAL_DICTIONARY, gTable);
  if (!problem.empty()) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    return 1;
  }
  if (!fromFile) {
    benchmark::RegisterBenchmark(gFull ? "load edict-full.qvd" : "load edict.qvd", benchmarkLoad)
        ->Unit(benchmark::kMicrosecond);
  }
  for (const BenchQuery& query : queries) {
    benchmark::RegisterBenchmark(("fast/" + query.label).c_str(), benchmarkSearch, &query, false)
        ->Unit(benchmark::kMicrosecond);
    if (!gFull) {
      benchmark::RegisterBenchmark(("literal/" + query.label).c_str(), benchmarkSearch, &query,
                                   true)
          ->Unit(benchmark::kMicrosecond);
    }
  }
  benchmark::Initialize(&argc, argv);
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  if (gFull) {
    std::vector<double> times;
    std::string slowest;
    double slowestTime = 0;
    for (const BenchQuery& query : queries) {
      const auto fast = reporter.nanoseconds.find("fast/" + query.label);
      if (fast == reporter.nanoseconds.end()) continue;
      times.push_back(fast->second);
      if (fast->second > slowestTime) slowestTime = fast->second, slowest = query.label;
    }
    if (!times.empty()) {
      std::sort(times.begin(), times.end());
      std::printf("full dictionary: median query %.1f µs; slowest %.1f µs (%s)\n",
                  times[times.size() / 2] / 1e3, slowestTime / 1e3, slowest.c_str());
    }
    benchmark::Shutdown();
    return 0;
  }
  std::vector<double> ratios;
  double slowestFast = 0;
  std::string slowestLabel;
  std::printf("\n%-28s %12s %12s %9s\n", "query", "fast µs", "literal µs", "ratio");
  for (const BenchQuery& query : queries) {
    const auto fast = reporter.nanoseconds.find("fast/" + query.label);
    const auto literal = reporter.nanoseconds.find("literal/" + query.label);
    if (fast == reporter.nanoseconds.end() || literal == reporter.nanoseconds.end()) continue;
    const double ratio = literal->second / fast->second;
    ratios.push_back(ratio);
    if (fast->second > slowestFast) slowestFast = fast->second, slowestLabel = query.label;
    std::printf("%-28s %12.1f %12.1f %8.1fx\n", query.label.c_str(), fast->second / 1e3,
                literal->second / 1e3, ratio);
  }
  if (!ratios.empty()) {
    std::sort(ratios.begin(), ratios.end());
    std::printf("median ratio literal/fast: %.1fx; slowest fast query: %.1f µs (%s)\n",
                ratios[ratios.size() / 2], slowestFast / 1e3, slowestLabel.c_str());
  }
  benchmark::Shutdown();
  return 0;
}
