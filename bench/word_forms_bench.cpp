// dictionaryFormsOf on forms as they stand in text: the cost a search pays for its conjugation
// lookup before it asks the dictionary for the forms found.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string_view>

#include "common/utf8.h"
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

}  // namespace

BENCHMARK(wordFormsPerForm)->DenseRange(0, std::size(kForms) - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(wordFormsWholeList)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
