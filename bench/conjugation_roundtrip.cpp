// conjugation_roundtrip [DICTIONARY]: conjugates every verb and adjective of a dictionary file
// read whole (by default the full dictionary, edict-full.qvd) through every ending by a table of
// its own, written apart from the
// recogniser's, and counts the forms that dictionaryFormsOf and wordClassesOf bring back to their
// entry. Prints the share and the kinds of form that do not come back, with examples.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/utf8.h"
#include "dictionary/entry_store.h"
#include "dictionary/word_forms.h"

using namespace qvdict::dictionary;

namespace {

// One form to make: the ending that replaces the dictionary ending, and its name in the report.
struct Made {
  // The ending written onto a stem, or the whole form once made.
  std::u16string form;
  // The name the form is counted under in the report.
  std::string kind;
};

// The five stems of a godan verb, by the last kana of its dictionary form.
struct GodanRow {
  // The last kana that selects this row.
  char16_t dictionaryKana;
  std::u16string_view a, i, e, o, te;  // te: the te form's ending (いて, って, んで ...)
};

// One row per godan dictionary ending, giving the a, i, e and o row kana and the te form ending.
constexpr GodanRow kGodan[] = {
    {u'う', u"わ", u"い", u"え", u"お", u"って"}, {u'く', u"か", u"き", u"け", u"こ", u"いて"},
    {u'ぐ', u"が", u"ぎ", u"げ", u"ご", u"いで"}, {u'す', u"さ", u"し", u"せ", u"そ", u"して"},
    {u'つ', u"た", u"ち", u"て", u"と", u"って"}, {u'ぬ', u"な", u"に", u"ね", u"の", u"んで"},
    {u'ぶ', u"ば", u"び", u"べ", u"ぼ", u"んで"}, {u'む', u"ま", u"み", u"め", u"も", u"んで"},
    {u'る', u"ら", u"り", u"れ", u"ろ", u"って"},
};

// A verb's stems as the forms below need them.
struct Stems {
  // Each string is a full stem or form; verbForms appends the endings to them.
  std::u16string negative, continuative, te, conditional, imperative, volitional;
  std::u16string potential, passive, causative, causativePassive;
};

// The final て becomes た and で becomes だ: 書いて gives 書いた, 飛んで gives 飛んだ; any other last unit also
// becomes た.
std::u16string withDa(std::u16string te) {  // the past from the te form
  te.back() = te.back() == u'で' ? u'だ' : u'た';
  return te;
}

// Appends 45 forms in a fixed order; formsOf relies on that order, the imperative being the 37th
// (index 36).
void verbForms(const Stems& s, std::vector<Made>& out) {
  const std::u16string ta = withDa(s.te);
  // A te form ending in で takes voiced contractions: 読んで gives 読んどく and 読んじゃう.
  const bool voiced = s.te.back() == u'で';
  // The te form without its last kana: 読んで gives 読ん.
  const std::u16string teStem = s.te.substr(0, s.te.size() - 1);
  auto add = [&](std::u16string form, const char* kind) { out.push_back({std::move(form), kind}); };
  add(s.continuative + u"ます", "masu");
  add(s.continuative + u"ません", "masen");
  add(s.continuative + u"ました", "mashita");
  add(s.continuative + u"ませんでした", "masen deshita");
  add(s.continuative + u"ましょう", "mashou");
  add(s.negative + u"ない", "nai");
  add(s.negative + u"なかった", "nakatta");
  add(s.negative + u"ず", "zu");
  add(s.negative + u"ずに", "zuni");
  add(s.negative + u"ぬ", "nu");
  add(s.negative + u"ん", "n");
  add(s.negative + u"なければ", "nakereba");
  add(s.negative + u"なきゃ", "nakya");
  add(s.negative + u"なくちゃ", "nakucha");
  add(s.negative + u"なくて", "nakute");
  add(s.negative + u"ないで", "naide");
  add(ta, "ta");
  add(s.te, "te");
  add(s.te + u"いる", "te iru");
  add(s.te + u"る", "teru");
  add(s.te + u"いた", "te ita");
  add(s.te + u"いました", "te imashita");
  add(s.te + u"おく", "te oku");
  add(teStem + (voiced ? u"どく" : u"とく"), "toku");
  add(s.te + u"しまう", "te shimau");
  add(s.te + u"しまった", "te shimatta");
  add(teStem + (voiced ? u"じゃう" : u"ちゃう"), "chau");
  add(teStem + (voiced ? u"じゃった" : u"ちゃった"), "chatta");
  add(teStem + (voiced ? u"じゃ" : u"ちゃ"), "cha");
  add(s.potential, "potential");
  // The potential without its final る: 書ける gives 書けない.
  add(s.potential.substr(0, s.potential.size() - 1) + u"ない", "potential nai");
  add(s.passive, "passive");
  // 書かれる gives 書かれた.
  add(s.passive.substr(0, s.passive.size() - 1) + u"た", "passive ta");
  add(s.causative, "causative");
  add(s.causativePassive, "causative passive");
  add(s.volitional, "volitional");
  add(s.imperative, "imperative");
  add(s.conditional + u"ば", "ba");
  add(ta + u"ら", "tara");
  add(ta + u"り", "tari");
  add(s.continuative + u"たい", "tai");
  add(s.continuative + u"たくない", "takunai");
  add(s.continuative + u"たかった", "takatta");
  add(s.continuative + u"そう", "sou");
  add(s.continuative + u"すぎる", "sugiru");
}

void adjectiveForms(const std::u16string& stem, std::vector<Made>& out) {
  const std::pair<std::u16string_view, const char*> endings[] = {
      {u"く", "ku"},
      {u"くて", "kute"},
      {u"かった", "katta"},
      {u"くない", "kunai"},
      {u"くなかった", "kunakatta"},
      {u"ければ", "kereba"},
      {u"さ", "sa"},
      {u"そう", "adj sou"},
      {u"すぎる", "adj sugiru"},
      {u"かったら", "kattara"},
  };
  for (const auto& [ending, kind] : endings) out.push_back({stem + std::u16string(ending), kind});
}

// The word must be longer than the ending, so the ending alone does not count: ends(u"る", u"る") is
// false.
bool ends(const std::u16string& word, std::u16string_view ending) {
  return word.size() > ending.size() && std::u16string_view(word).ends_with(ending);
}

// Every form of word under one EDICT tag; false when the tag is not conjugated here or the word
// does not end as the tag says.
bool formsOf(const std::u16string& word, std::string_view tag, std::vector<Made>& out) {
  out.clear();
  // The word without its last unit; the ichidan, godan and i-adjective cases build on it.
  const std::u16string stem = word.substr(0, word.size() - 1);
  if (tag == "v1" || tag == "v1-s") {
    if (!ends(word, u"る")) return false;
    // 食べる gives 食べ, 食べて, 食べれ, 食べろ; for v1-s the imperative is written over below.
    verbForms({stem, stem, stem + u"て", stem + u"れ", stem + (tag == "v1-s" ? u"" : u"ろ"),
               stem + u"よう", stem + u"られる", stem + u"られる", stem + u"させる",
               stem + u"させられる"},
              out);
    // Index 36 is the imperative: くれる gives くれ.
    if (tag == "v1-s") out[36].form = stem;  // くれ
    return true;
  }
  // v5uru is left out here and falls through to false.
  if (tag.starts_with("v5") && tag != "v5uru") {
    for (const GodanRow& row : kGodan) {
      // A single-kana word is passed over, since the stem would be empty.
      if (word.back() != row.dictionaryKana || word.size() < 2) continue;
      std::u16string te(row.te);
      // v5k-s gives 行って rather than 行いて, v5u-s gives 問うて rather than 問って.
      if (tag == "v5k-s") te = u"って";
      if (tag == "v5u-s") te = u"うて";
      std::u16string negative = stem + std::u16string(row.a);
      std::u16string continuative = stem + std::u16string(row.i);
      std::u16string imperative = stem + std::u16string(row.e);
      // v5aru: なさる gives なさい as both continuative and imperative.
      if (tag == "v5aru") continuative = imperative = stem + u"い";
      // す verbs take the long form, 話させられる; the others take the short one, 書かされる.
      const std::u16string causativePassive =
          row.dictionaryKana == u'す' ? negative + u"せられる" : negative + u"される";
      verbForms({negative, continuative, stem + te, stem + std::u16string(row.e), imperative,
                 stem + std::u16string(row.o) + u"う", stem + std::u16string(row.e) + u"る",
                 negative + u"れる", negative + u"せる", causativePassive},
                out);
      if (tag == "v5r-i") {  // ある's negatives are ない...: drop the あら forms
        // ある's negative stem あら would give あらない, which is dropped; any form containing らな goes.
        std::erase_if(out,
                      [](const Made& m) { return m.form.find(u"らな") != std::u16string::npos; });
      }
      return true;
    }
    // No row has the word's last kana.
    return false;
  }
  if (tag == "vk") {
    // Written 来る, the stem keeps 来 in every form, 来ない, 来ます, 来て, the reading changing unseen;
    // written くる, the kana change, こない, きます.
    if (ends(word, u"来る") || word == u"来る") {
      const std::u16string s = word.substr(0, word.size() - 1);  // ..来
      verbForms({s, s, s + u"て", s + u"れ", s + u"い", s + u"よう", s + u"られる", s + u"られる",
                 s + u"させる", s + u"させられる"},
                out);
      return true;
    }
    if (!(word == u"くる" || ends(word, u"くる"))) return false;
    // The word without くる, the prefix of a compound or empty.
    const std::u16string s = word.substr(0, word.size() - 2);
    verbForms({s + u"こ", s + u"き", s + u"きて", s + u"くれ", s + u"こい", s + u"こよう",
               s + u"こられる", s + u"こられる", s + u"こさせる", s + u"こさせられる"},
              out);
    return true;
  }
  // For vs the noun itself is the stem: 勉強 gives 勉強します; vs-i and vs-s must end in する, which is
  // cut.
  if (tag == "vs" || tag == "vs-i" || tag == "vs-s") {
    std::u16string s = word;
    if (tag != "vs") {
      if (!(word == u"する" || ends(word, u"する"))) return false;
      s = word.substr(0, word.size() - 2);
    }
    verbForms({s + u"し", s + u"し", s + u"して", s + u"すれ", s + u"しろ", s + u"しよう",
               s + u"できる", s + u"される", s + u"させる", s + u"させられる"},
              out);
    // The generic ず, ずに, ぬ and ん forms would give しず and the like, so they are removed and the せ
    // forms added below.
    std::erase_if(out, [](const Made& m) {  // せず, せぬ, せん are written so
      return m.kind == "zu" || m.kind == "zuni" || m.kind == "nu" || m.kind == "n";
    });
    for (const auto* e : {u"せず", u"せずに", u"せぬ"}) out.push_back({s + e, "sezu"});
    return true;
  }
  if (tag == "vz") {
    // 信ずる gives 信じ, 信じて, 信ずれば.
    if (!ends(word, u"ずる")) return false;
    const std::u16string s = word.substr(0, word.size() - 2);
    verbForms({s + u"じ", s + u"じ", s + u"じて", s + u"ずれ", s + u"じろ", s + u"じよう",
               s + u"じられる", s + u"じられる", s + u"じさせる", s + u"じさせられる"},
              out);
    return true;
  }
  if (tag == "adj-i") {
    if (!ends(word, u"い")) return false;
    adjectiveForms(stem, out);
    return true;
  }
  if (tag == "adj-ix") {
    if (!(word == u"いい" || ends(word, u"いい"))) return false;
    // いい conjugates on よ: よくない, よかった.
    adjectiveForms(word.substr(0, word.size() - 2) + u"よ", out);
    for (Made& m : out) {
      // そう adds さ before itself: よそう becomes よさそう, inserted two units from the end.
      if (m.kind == "adj sou") m.form.insert(m.form.size() - 2, u"さ");  // よさそう
    }
    return true;
  }
  return false;
}

// The tags of an entry's glosses, as written.
std::vector<std::string> tagsOf(std::string_view line) {
  std::vector<std::string> tags;
  std::size_t at = line.find('/');
  while (at != std::string_view::npos) {
    const std::size_t open = line.find('(', at);
    if (open == std::string_view::npos) break;
    const std::size_t close = line.find(')', open);
    if (close == std::string_view::npos) break;
    std::string_view group = line.substr(open + 1, close - open - 1);
    while (!group.empty()) {
      const std::size_t comma = group.find(',');
      const std::string tag(group.substr(0, comma));
      bool known = false;
      for (const auto& t : tags) known = known || t == tag;
      if (!known) tags.push_back(tag);
      if (comma == std::string_view::npos) break;
      group.remove_prefix(comma + 1);
    }
    at = close + 1;
  }
  return tags;
}

// Per tag and kind: forms made, forms brought back, and up to three missed forms as examples.
struct KindCount {
  std::size_t made = 0, back = 0;
  std::vector<std::string> examples;
};

}  // namespace

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : QVDICT_REAL_FULL_DICTIONARY;
  // Static storage keeps the table off main's stack.
  static EntryTable table;
  if (const std::string problem = loadDictionary(path, table, LineCount::Whole); !problem.empty()) {
    std::cerr << "conjugation_roundtrip: " << problem << "\n";
    return 1;
  }
  std::map<std::string, KindCount> kinds;  // "tag kind"
  std::size_t entries = 0, made = 0, back = 0;
  std::vector<Made> forms;
  for (int entry = 0; entry < table.entryCount; ++entry) {
    const std::string utf8Line = toUtf8(entryView(table, entry));
    const std::string_view line = utf8Line;
    // The headword is the text before the first space.
    const std::u16string headword = fromUtf8(line.substr(0, line.find(' ')));
    bool counted = false;
    const std::u16string wideLine = fromUtf8(line);
    const WordClasses classes = wordClassesOf(wideLine);
    for (const std::string& tag : tagsOf(line)) {
      if (!formsOf(headword, tag, forms)) continue;
      // An entry counts once however many of its tags are conjugated.
      if (!counted) ++entries, counted = true;
      for (const Made& m : forms) {
        bool found = false;
        for (const WordForm& f : dictionaryFormsOf(m.form)) {
          // A form comes back when one of its recognised dictionary forms is the headword and
          // shares a word class with the entry.
          if (f.dictionaryForm == headword && (f.classes & classes) != 0) found = true;
        }
        // The key "tag kind" keeps the report sorted by tag, then by kind.
        KindCount& k = kinds[tag + " " + m.kind];
        ++k.made, ++made;
        if (found) {
          ++k.back, ++back;
        } else if (k.examples.size() < 3) {
          k.examples.push_back(toUtf8(m.form) + " (" + toUtf8(headword) + ")");
        }
      }
    }
  }
  // 900 of 1000 forms back prints 90.000 %; no forms at all prints 0.
  std::printf("%zu entries, %zu forms, %zu back to their entry: %.3f %%\n", entries, made, back,
              made ? 100.0 * static_cast<double>(back) / static_cast<double>(made) : 0.0);
  std::printf("kinds that do not always come back (tag, form: missed / made, examples):\n");
  for (const auto& [kind, k] : kinds) {
    // Kinds whose every form came back are left out.
    if (k.back == k.made) continue;
    std::printf("  %-28s %6zu / %6zu  ", kind.c_str(), k.made - k.back, k.made);
    for (const std::string& e : k.examples) std::printf(" %s", e.c_str());
    std::printf("\n");
  }
  return 0;
}
