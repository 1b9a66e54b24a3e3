// dictionaryFormsOf on forms as they stand in text: the cost a search pays for its conjugation
// lookup before it asks the dictionary for the forms found; and the whole of what the full
// dictionary's search adds for a Japanese query: the forms, their entries in the headword index
// (made once, timed apart) and the part-of-speech check.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string_view>

#include "common/utf8.h"
#include "dictionary/form_lookup.h"
#include "dictionary/table_index.h"
#include "dictionary/word_forms.h"

using namespace qvdict::dictionary;

namespace {

constexpr std::u16string_view kForms[] = {
    u"食べました",   u"書きます",     u"使われる",
    u"差し込んで",   u"行った",       u"飲んだ",
    u"高かった",     u"食べない",     u"食べさせられませんでした",
    u"読んでいます", u"勉強しました", u"指定された",
    u"表示されます", u"よかった",     u"来なかった",
    u"書かされた",   u"できません",   u"使用して",
    u"ください",     u"なければ",     u"しないで",
    u"見つからない", u"たべました",   u"水",
    u"コンピュータ", u"設定",         u"water",
};

void wordFormsPerForm(benchmark::State& state) {
  const std::u16string_view form = kForms[state.range(0)];
  for (auto _ : state) benchmark::DoNotOptimize(dictionaryFormsOf(form));
  state.SetLabel(toUtf8(form));
}

void wordFormsWholeList(benchmark::State& state) {
  for (auto _ : state) {
    for (const std::u16string_view form : kForms) benchmark::DoNotOptimize(dictionaryFormsOf(form));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(std::size(kForms)));
}

const EntryTable& fullTable() {
  static EntryTable table;
  if (!table.loaded) loadFullDictionary(QVDICT_REAL_FULL_DICTIONARY, table);
  return table;
}

void headwordIndexMade(benchmark::State& state) {
  const EntryTable& table = fullTable();
  for (auto _ : state) {
    HeadwordIndex index;
    benchmark::DoNotOptimize(entriesOfWordForms(table, u"食べました", index));
  }
}

void wordsOfQueryPerForm(benchmark::State& state) {
  const EntryTable& table = fullTable();
  HeadwordIndex index;
  const std::u16string_view form = kForms[state.range(0)];
  entriesOfWordForms(table, form, index);
  for (auto _ : state) benchmark::DoNotOptimize(entriesOfWordForms(table, form, index));
  state.SetLabel(toUtf8(form));
}

}  // namespace

BENCHMARK(wordFormsPerForm)->DenseRange(0, std::size(kForms) - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(wordFormsWholeList)->Unit(benchmark::kMicrosecond);
BENCHMARK(headwordIndexMade)->Unit(benchmark::kMillisecond);
BENCHMARK(wordsOfQueryPerForm)->DenseRange(0, std::size(kForms) - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
