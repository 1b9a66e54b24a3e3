// The matcher against the literal algorithm on the real dictionary, query by query, and the
// time to load the dictionary. Ends with the ratio literal / fast for each query and for the
// median query.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "dictionary/matcher.h"
#include "literal_matcher.h"

using namespace qvdict::dictionary;

namespace {

struct BenchQuery {
  const char* label;
  std::u16string text;
  bool matchCase;
  bool wholeWord;
};

const std::vector<BenchQuery> kQueries = {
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
};

EntryTable gTable;

void benchmarkSearch(benchmark::State& state, const BenchQuery* query, bool literal) {
  std::size_t results = 0;
  for (auto _ : state) {
    const std::vector<RankedEntry> ranked =
        literal
            ? literalRankEntries(gTable, query->text, query->matchCase, query->wholeWord, nullptr)
            : rankEntries(gTable, query->text, query->matchCase, query->wholeWord, nullptr);
    results = ranked.size();
    benchmark::DoNotOptimize(ranked.data());
  }
  state.counters["results"] = static_cast<double>(results);
}

void benchmarkLoad(benchmark::State& state) {
  for (auto _ : state) {
    EntryTable table;
    if (!loadDictionary(QVDICT_REAL_DICTIONARY, table).empty())
      state.SkipWithError("cannot load the dictionary");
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
          run.GetAdjustedRealTime() * 1e3;  // microseconds as reported, kept in ns
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (const std::string problem = loadDictionary(QVDICT_REAL_DICTIONARY, gTable);
      !problem.empty()) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    return 1;
  }
  benchmark::RegisterBenchmark("load edict.qvd", benchmarkLoad)->Unit(benchmark::kMicrosecond);
  for (const BenchQuery& query : kQueries) {
    benchmark::RegisterBenchmark(("fast/" + std::string(query.label)).c_str(), benchmarkSearch,
                                 &query, false)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("literal/" + std::string(query.label)).c_str(), benchmarkSearch,
                                 &query, true)
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::Initialize(&argc, argv);
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  std::vector<double> ratios;
  double slowestFast = 0;
  std::printf("\n%-28s %12s %12s %9s\n", "query", "fast µs", "literal µs", "ratio");
  for (const BenchQuery& query : kQueries) {
    const auto fast = reporter.nanoseconds.find("fast/" + std::string(query.label));
    const auto literal = reporter.nanoseconds.find("literal/" + std::string(query.label));
    if (fast == reporter.nanoseconds.end() || literal == reporter.nanoseconds.end()) continue;
    const double ratio = literal->second / fast->second;
    ratios.push_back(ratio);
    slowestFast = std::max(slowestFast, fast->second);
    std::printf("%-28s %12.1f %12.1f %8.1fx\n", query.label, fast->second / 1e3,
                literal->second / 1e3, ratio);
  }
  if (!ratios.empty()) {
    std::sort(ratios.begin(), ratios.end());
    std::printf("median ratio literal/fast: %.1fx; slowest fast query: %.1f µs\n",
                ratios[ratios.size() / 2], slowestFast / 1e3);
  }
  benchmark::Shutdown();
  return 0;
}
