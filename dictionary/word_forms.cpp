// The search from a conjugated word back to its dictionary forms: a breadth-first walk over the
// rule table, one rule a step, each rule taking the word's ending back one form.
#include "dictionary/word_forms.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/kana_fold.h"
#include "dictionary/word_form_rules.h"

namespace qvdict::dictionary {

namespace {

constexpr std::array<std::u16string_view, static_cast<std::size_t>(WordClass::kCount)> kEdictTags =
    {
        u"v1",  u"v1-s", u"v5aru", u"v5b",  u"v5g", u"v5k",   u"v5k-s",  u"v5m",
        u"v5n", u"v5r",  u"v5r-i", u"v5s",  u"v5t", u"v5u",   u"v5u-s",  u"vk",
        u"vs",  u"vs-i", u"vs-s",  u"vs-c", u"vz",  u"adj-i", u"adj-ix",
};

// Most words the walk looks at; the rules shorten or keep words, so real text stays far below.
constexpr std::size_t kMaxVisited = 256;

// The rules grouped by the last unit of their ending, to find the few that can match a word.
struct RuleIndex {
  std::vector<std::uint16_t> order;  // rule numbers sorted by (last unit, table order)
  std::vector<std::uint16_t> emptyEnding;
};

char16_t lastUnitOf(const FormRule& rule) { return rule.ending.back(); }

RuleIndex buildIndex(const std::vector<FormRule>& rules) {
  RuleIndex index;
  for (std::size_t i = 0; i < rules.size(); ++i) {
    (rules[i].ending.empty() ? index.emptyEnding : index.order)
        .push_back(static_cast<std::uint16_t>(i));
  }
  std::stable_sort(index.order.begin(), index.order.end(), [&](std::uint16_t a, std::uint16_t b) {
    return lastUnitOf(rules[a]) < lastUnitOf(rules[b]);
  });
  return index;
}

struct Visited {
  std::u16string word;
  FormTypes types;
  int parent;  // -1 for the text itself
  int rule;
  int steps;
  bool expands;  // false for a word reached before by another rule: kept for its description
};

// A stem an ichidan verb can have: one that ends in a kana of the i or e row (食べ, 起き).
bool isIchidanStem(std::u16string_view stem) {
  if (stem.empty()) return false;
  const char16_t vowel = vowelOf(stem.back());
  return vowel == u'い' || vowel == u'え';
}

// Whether rule can take word one form back, and the word it gives.
bool applies(const FormRule& rule, const Visited& from, std::u16string& result) {
  if ((rule.conjugatesAs & from.types) == 0) return false;
  const std::u16string_view word = from.word;
  if (!word.ends_with(rule.ending)) return false;
  const std::u16string_view stem = word.substr(0, word.size() - rule.ending.size());
  // A rule with no ending of its own (食べ -> 食べる) takes only a stem written in kana.
  if (rule.ending.empty() && !isIchidanStem(stem)) return false;
  const std::size_t length = stem.size() + rule.baseEnding.size();
  // Dictionary forms have two units at least (見る, する); a noun that takes する one.
  if (length < (rule.baseEnding.empty() ? 1u : 2u)) return false;
  result.assign(stem);
  result += rule.baseEnding;
  return true;
}

// The description of a chain: the rules' labels from the innermost step out ("polite" "past"),
// leaving out the quiet ones, or the outermost label when every step is quiet.
std::u16string describe(const std::vector<Visited>& visited, int node,
                        const std::vector<FormRule>& rules) {
  std::u16string text;
  std::u16string_view outermost;
  for (int at = node; visited[at].parent >= 0; at = visited[at].parent) {
    const FormRule& rule = rules[visited[at].rule];
    outermost = rule.label;
    if (rule.quietInChain) continue;
    if (!text.empty()) text += u' ';
    text += rule.label;
  }
  return text.empty() ? std::u16string(outermost) : text;
}

struct Found {
  WordForm form;
  int steps;
};

// Adds a candidate: merged into a form with the same description, joined by "or" to one of the
// same classes and steps, and kept apart for classes no earlier form of the word claimed.
void addCandidate(std::vector<Found>& found, std::u16string_view word, WordClasses classes,
                  std::u16string description, int steps) {
  for (Found& f : found) {
    if (f.form.dictionaryForm == word && f.form.description == description) {
      f.form.classes |= classes;
      return;
    }
  }
  WordClasses unclaimed = classes;
  for (Found& f : found) {
    if (f.form.dictionaryForm != word || (f.form.classes & classes) == 0) continue;
    unclaimed &= ~f.form.classes;
    const std::u16string joined = u" or " + description;
    if (f.steps == steps && f.form.description.find(joined) == std::u16string::npos) {
      f.form.description += joined;
    }
  }
  if (unclaimed != 0 && found.size() < kMaxWordForms) {
    found.push_back({{std::u16string(word), unclaimed, std::move(description)}, steps});
  }
}

}  // namespace

std::u16string_view edictTagOf(WordClass wordClass) {
  return kEdictTags[static_cast<std::size_t>(wordClass)];
}

std::vector<WordForm> dictionaryFormsOf(std::u16string_view text) {
  const std::vector<FormRule>& rules = formRules();
  static const RuleIndex index = buildIndex(rules);

  std::vector<Visited> visited;
  if (text.empty()) return {};
  visited.push_back({std::u16string(text), kAnyType, -1, -1, 0, true});
  std::u16string result;
  auto tryRule = [&](std::size_t at, std::uint16_t number) {
    const FormRule& rule = rules[number];
    if (!applies(rule, visited[at], result)) return;
    if (result == text || visited.size() >= kMaxVisited) return;
    const int steps = visited[at].steps + 1;
    bool expands = true;
    for (const Visited& v : visited) {
      if (v.types != rule.baseTypes || v.word != result) continue;
      // The same word by another ending of the same length (passive and potential): kept for
      // its description, not walked again.
      if (v.steps != steps || !v.expands) return;
      expands = false;
    }
    visited.push_back({result, rule.baseTypes, static_cast<int>(at), number, steps, expands});
  };
  for (std::size_t at = 0; at < visited.size(); ++at) {
    if (visited[at].steps >= kMaxFormSteps || !visited[at].expands) continue;
    const char16_t last = visited[at].word.back();
    const auto first = std::lower_bound(
        index.order.begin(), index.order.end(), last,
        [&](std::uint16_t rule, char16_t unit) { return lastUnitOf(rules[rule]) < unit; });
    for (auto it = first; it != index.order.end() && lastUnitOf(rules[*it]) == last; ++it) {
      tryRule(at, *it);
    }
    for (const std::uint16_t number : index.emptyEnding) tryRule(at, number);
  }

  std::vector<Found> found;
  for (std::size_t at = 1; at < visited.size(); ++at) {
    const WordClasses classes = visited[at].types & kEntryClassTypes;
    if (classes == 0) continue;
    addCandidate(found, visited[at].word, classes, describe(visited, static_cast<int>(at), rules),
                 visited[at].steps);
  }
  std::vector<WordForm> forms;
  forms.reserve(found.size());
  for (Found& f : found) forms.push_back(std::move(f.form));
  return forms;
}

WordClasses wordClassesOf(std::u16string_view entryLine) {
  WordClasses classes = 0;
  std::size_t at = entryLine.find(u'/');
  while (at != std::u16string_view::npos) {
    const std::size_t open = entryLine.find(u'(', at);
    if (open == std::u16string_view::npos) break;
    const std::size_t close = entryLine.find(u')', open);
    if (close == std::u16string_view::npos) break;
    std::u16string_view group = entryLine.substr(open + 1, close - open - 1);
    while (true) {
      const std::size_t comma = group.find(u',');
      const std::u16string_view tag = group.substr(0, comma);
      for (std::size_t c = 0; c < kEdictTags.size(); ++c) {
        if (tag == kEdictTags[c]) classes |= classBit(static_cast<WordClass>(c));
      }
      if (comma == std::u16string_view::npos) break;
      group.remove_prefix(comma + 1);
    }
    at = close + 1;
  }
  return classes;
}

}  // namespace qvdict::dictionary
