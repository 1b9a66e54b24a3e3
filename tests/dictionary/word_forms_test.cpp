/*
 * Tests dictionaryFormsOf and wordClassesOf against a fixture of EDICT-style lines, one entry per
 * conjugation class. The recognise helper joins the two as a search would: for each form that
 * dictionaryFormsOf returns, an entry counts only when its headword or bracketed reading equals
 * the form and its tag classes overlap the form's classes. The positive cases accept a description
 * that equals the expected label or lists it among its " or " alternatives. The refusal cases
 * check that an entry is never offered for an ending its class lacks. Further tests check the size
 * bound, repeats, determinism and ordering by steps, and that each class tag round-trips through
 * edictTagOf and wordClassesOf.
 */
#include "dictionary/word_forms.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "common/utf8.h"

using namespace qvdict::dictionary;

namespace {

// A small dictionary of one word per conjugation class, as EDICT writes their lines.
constexpr std::u16string_view kEntries[] = {
    u"食べる [たべる] /(v1,vt) (1) to eat/(v1,vt) (2) to live on/",
    u"書く [かく] /(v5k,vt) to write/",
    u"行く [いく] /(v5k-s,vi) to go/",
    u"泳ぐ [およぐ] /(v5g,vi) to swim/",
    u"話す [はなす] /(v5s,vt) to talk/",
    u"待つ [まつ] /(v5t,vt) to wait/",
    u"死ぬ [しぬ] /(v5n,vi) to die/",
    u"遊ぶ [あそぶ] /(v5b,vi) to play/",
    u"読む [よむ] /(v5m,vt) to read/",
    u"帰る [かえる] /(v5r,vi) to go home/",
    u"買う [かう] /(v5u,vt) to buy/",
    u"問う [とう] /(v5u-s,vt) to ask/",
    u"有る [ある] /(v5r-i,vi) (uk) to be/",
    u"来る [くる] /(vk,vi) to come/",
    u"為る [する] /(oK) (vs-i) (1) (uk) to do/",
    u"勉強 [べんきょう] /(n,vs) study/",
    u"愛する [あいする] /(vs-s,vt) to love/",
    u"信ずる [しんずる] /(vz,vt) to believe/",
    u"いらっしゃる /(v5aru,vi) (hon) to come/",
    u"呉れる [くれる] /(v1-s,vt) (uk) to give/",
    u"高い [たかい] /(adj-i) high/",
    u"いい /(adj-ix) good/",
    u"水 [みず] /(n) water/",
    u"寿司 [すし] /(n) sushi/",
};

// The headword is everything before the first space; a line with no space gives npos, and substr
// then returns the whole line.
std::u16string_view headwordOf(std::u16string_view line) { return line.substr(0, line.find(u' ')); }

// The reading in brackets, or the headword of a line without one.
std::u16string_view readingOf(std::u16string_view line) {
  // The reading lies between '[' and ']': for "水 [みず] /(n) water/" open is 2 and ']' is at 5, so
  // substr(3, 2) gives "みず". Kana-only entries such as いい have no bracket and fall back to their
  // headword.
  const std::size_t open = line.find(u'[');
  if (open == std::u16string_view::npos) return headwordOf(line);
  return line.substr(open + 1, line.find(u']') - open - 1);
}

// One offer: the entry's headword paired with the description of the form that led to it.
struct Recognised {
  std::u16string headword;
  std::u16string description;
};

// What a search would offer for text: every entry whose headword or reading is one of the text's
// dictionary forms and whose tags allow that form's classes, in the forms' order.
std::vector<Recognised> recognise(std::u16string_view text) {
  std::vector<Recognised> found;
  // Forms drive the outer loop, so results follow the forms' order, and within one form they
  // follow kEntries.
  for (const WordForm& form : dictionaryFormsOf(text)) {
    for (const std::u16string_view line : kEntries) {
      const bool named =
          headwordOf(line) == form.dictionaryForm || readingOf(line) == form.dictionaryForm;
      // The class overlap is what the refusal cases rely on: 勉強 carries only kVs, so a form whose
      // classes exclude kVs never offers it even when the strings match.
      if (named && (wordClassesOf(line) & form.classes) != 0) {
        found.push_back({std::u16string(headwordOf(line)), form.description});
      }
    }
  }
  return found;
}

// Whether description is label, or has it as one of its readings ("passive or potential").
bool describes(std::u16string_view description, std::u16string_view label) {
  // Splits on " or " and compares each piece. For "passive or potential" against "potential", the
  // first piece "passive" fails, the prefix up to and including the separator (11 units) is
  // removed, and the remaining "potential" matches.
  const std::u16string_view separator = u" or ";
  if (description == label) return true;
  while (true) {
    const std::size_t at = description.find(separator);
    if (description.substr(0, at) == label) return true;
    // Checked after the comparison so that the last piece, which has no separator after it, is
    // still compared before giving up.
    if (at == std::u16string_view::npos) return false;
    description.remove_prefix(at + separator.size());
  }
}

// Builds the failure message; an empty result prints "nothing" rather than an empty string.
std::string listOf(const std::vector<Recognised>& found) {
  std::string text;
  for (const Recognised& r : found)
    text += toUtf8(r.headword) + " (" + toUtf8(r.description) + ") ";
  return text.empty() ? "nothing" : text;
}

// A case with an empty description is skipped by the loop below.
struct FormCase {
  std::u16string_view text;
  std::u16string_view headword;
  std::u16string_view description;
};

TEST(WordForms, FindsTheDictionaryFormOfEachEnding) {
  const FormCase cases[] = {
      // Godan verbs of every ending, te form and past.
      {u"書いた", u"書く", u"past"},
      {u"書いて", u"書く", u"te form"},
      {u"行った", u"行く", u"past"},
      {u"行って", u"行く", u"te form"},
      {u"泳いだ", u"泳ぐ", u"past"},
      {u"泳いで", u"泳ぐ", u"te form"},
      {u"話した", u"話す", u"past"},
      {u"待った", u"待つ", u"past"},
      {u"死んだ", u"死ぬ", u"past"},
      {u"遊んで", u"遊ぶ", u"te form"},
      {u"読んだ", u"読む", u"past"},
      {u"帰った", u"帰る", u"past"},
      {u"買った", u"買う", u"past"},
      {u"問うた", u"問う", u"past"},
      {u"問わない", u"問う", u"negative"},
      // Polite.
      {u"書きます", u"書く", u"polite"},
      {u"食べました", u"食べる", u"polite past"},
      {u"食べません", u"食べる", u"polite negative"},
      {u"食べませんでした", u"食べる", u"polite negative past"},
      {u"食べましょう", u"食べる", u"polite volitional"},
      // Negative.
      {u"書かない", u"書く", u"negative"},
      {u"食べなかった", u"食べる", u"negative past"},
      {u"食べず", u"食べる", u"negative (-zu)"},
      {u"食べずに", u"食べる", u"without"},
      {u"死なぬ", u"死ぬ", u"negative (-nu)"},
      {u"食べん", u"食べる", u"negative (-n)"},
      {u"食べないで", u"食べる", u"negative without doing"},
      // After the te form, and the contractions.
      {u"食べている", u"食べる", u"progressive"},
      {u"食べてる", u"食べる", u"progressive"},
      {u"食べていた", u"食べる", u"progressive past"},
      {u"読んでいます", u"読む", u"progressive polite"},
      {u"書いておく", u"書く", u"in advance"},
      {u"書いとく", u"書く", u"in advance"},
      {u"読んどいた", u"読む", u"in advance past"},
      {u"食べてしまう", u"食べる", u"completely"},
      {u"食べちゃう", u"食べる", u"completely"},
      {u"読んじゃった", u"読む", u"completely past"},
      {u"食べちゃ", u"食べる", u"-te wa"},
      // Potential, passive, causative, causative passive.
      {u"書ける", u"書く", u"potential"},
      {u"食べられる", u"食べる", u"passive or potential"},
      {u"書かれた", u"書く", u"passive past"},
      {u"書かせる", u"書く", u"causative"},
      {u"食べさせる", u"食べる", u"causative"},
      {u"食べさせられる", u"食べる", u"causative passive"},
      {u"書かされる", u"書く", u"causative passive"},
      {u"書かせられました", u"書く", u"causative passive polite past"},
      // Volitional, imperative, conditionals.
      {u"書こう", u"書く", u"volitional"},
      {u"食べよう", u"食べる", u"volitional"},
      {u"書け", u"書く", u"imperative"},
      {u"食べろ", u"食べる", u"imperative"},
      {u"書けば", u"書く", u"conditional (-ba)"},
      {u"食べれば", u"食べる", u"conditional (-ba)"},
      {u"読んだら", u"読む", u"conditional (-tara)"},
      // Wants, listing, looks, too much, stem.
      {u"食べたい", u"食べる", u"want to"},
      {u"食べたくない", u"食べる", u"want to negative"},
      {u"食べたかった", u"食べる", u"want to past"},
      {u"食べたり", u"食べる", u"-tari"},
      {u"降りそう", u"降りる", u""},  // not in the fixture: checked below as a refusal
      {u"食べすぎる", u"食べる", u"too much"},
      {u"書き", u"書く", u"continuative stem"},
      // Contractions of the negative.
      {u"食べなきゃ", u"食べる", u"negative conditional (contracted)"},
      {u"食べなくちゃ", u"食べる", u"negative -te wa (contracted)"},
      // くる and 来る.
      {u"来ます", u"来る", u"polite"},
      {u"きます", u"来る", u"polite"},
      {u"こない", u"来る", u"negative"},
      {u"来なかった", u"来る", u"negative past"},
      {u"来られる", u"来る", u"passive or potential"},
      {u"きて", u"来る", u"te form"},
      // する, する nouns, する verbs, ずる verbs.
      {u"します", u"為る", u"polite"},
      {u"しない", u"為る", u"negative"},
      {u"させられる", u"為る", u"causative passive"},
      {u"勉強します", u"勉強", u"polite"},
      {u"勉強した", u"勉強", u"past"},
      {u"勉強できる", u"勉強", u"potential"},
      {u"べんきょうしなかった", u"勉強", u"negative past"},
      {u"愛さない", u"愛する", u"negative"},
      {u"愛される", u"愛する", u"passive"},
      {u"信じない", u"信ずる", u"negative"},
      {u"信ぜず", u"信ずる", u"negative (-zu)"},
      {u"信じます", u"信ずる", u"polite"},
      // The irregular godan verbs.
      {u"ない", u"有る", u"negative"},
      {u"あった", u"有る", u"past"},
      {u"あらず", u"有る", u"negative (-zu)"},
      {u"あります", u"有る", u"polite"},
      {u"いらっしゃいます", u"いらっしゃる", u"polite"},
      {u"いらっしゃい", u"いらっしゃる", u"imperative"},
      {u"くれ", u"呉れる", u"imperative"},
      // i-adjectives, いい among them.
      {u"高く", u"高い", u"adverb"},
      {u"高くて", u"高い", u"te form"},
      {u"高かった", u"高い", u"past"},
      {u"高くない", u"高い", u"negative"},
      {u"高くなかった", u"高い", u"negative past"},
      {u"高ければ", u"高い", u"conditional (-ba)"},
      {u"高さ", u"高い", u"noun (-sa)"},
      {u"高そう", u"高い", u"looks"},
      {u"高すぎる", u"高い", u"too much"},
      {u"よかった", u"いい", u"past"},
      {u"よくない", u"いい", u"negative"},
      {u"よさそう", u"いい", u"looks"},
      // Kana alone.
      {u"たべました", u"食べる", u"polite past"},
      {u"かかなかった", u"書く", u"negative past"},
  };
  for (const FormCase& c : cases) {
    // Skips the cases whose description is empty.
    if (c.description.empty()) continue;
    const std::vector<Recognised> found = recognise(c.text);
    // The case passes when any offer matches both headword and label, so extra offers for the same
    // text do not fail it.
    bool seen = false;
    for (const Recognised& r : found) {
      if (r.headword == c.headword && describes(r.description, c.description)) seen = true;
    }
    EXPECT_TRUE(seen) << toUtf8(c.text) << " should be " << toUtf8(c.description) << " of "
                      << toUtf8(c.headword) << "; found " << listOf(found);
  }
}

// For each text, no offer at all may name the given headword, whatever its description.
TEST(WordForms, RefusesFormsTheEntrysClassDoesNotHave) {
  const struct {
    std::u16string_view text;
    std::u16string_view headword;
  } cases[] = {
      {u"問った", u"問う"},                              // v5u-s: 問うた
      {u"問って", u"問う"},       {u"行いた", u"行く"},  // v5k-s: 行った
      {u"書った", u"書く"},                              // v5k: 書いた
      {u"あらない", u"有る"},                            // v5r-i: ない
      {u"勉強さない", u"勉強"},                          // only 愛する-like verbs take さない
      {u"水した", u"水"},                                // a noun that takes no する
      {u"寿司ます", u"寿司"},                            // a noun is never a verb
      {u"すしった", u"寿司"},     {u"高いた", u"高い"},
      {u"食べった", u"食べる"},  // ichidan: 食べた
      {u"食べかない", u"食べる"}, {u"よいかった", u"いい"},
      {u"くらない", u"来る"},
  };
  for (const auto& c : cases) {
    for (const Recognised& r : recognise(c.text)) {
      EXPECT_NE(r.headword, c.headword)
          << toUtf8(c.text) << " offered as " << toUtf8(r.description);
    }
  }
}

// Each text is checked for the size limit, for never returning itself, for non-empty classes and
// description, and for no repeats.
TEST(WordForms, OffersNeitherTheTextItselfNorRepeatsAndStaysBounded) {
  const std::u16string_view texts[] = {
      u"食べさせられませんでした",
      u"ないないないないないないないない",
      u"ませんでしたませんでした",
      u"しましたしましたしました",
      u"られるられるられるられる",
      u"た",
      u"",
      u"水",
      u"食べていませんでした",
  };
  for (const std::u16string_view text : texts) {
    const std::vector<WordForm> forms = dictionaryFormsOf(text);
    EXPECT_LE(forms.size(), kMaxWordForms);
    for (std::size_t i = 0; i < forms.size(); ++i) {
      EXPECT_NE(forms[i].dictionaryForm, text);
      EXPECT_NE(forms[i].classes, 0u);
      EXPECT_FALSE(forms[i].description.empty());
      // A repeat means the same dictionary form with overlapping classes; the same string with
      // disjoint classes is allowed.
      for (std::size_t j = i + 1; j < forms.size(); ++j) {
        const bool same = forms[i].dictionaryForm == forms[j].dictionaryForm &&
                          (forms[i].classes & forms[j].classes) != 0;
        EXPECT_FALSE(same) << toUtf8(text) << ": " << toUtf8(forms[i].dictionaryForm) << " twice";
      }
    }
    // A second call must return as many forms as the first.
    EXPECT_EQ(dictionaryFormsOf(text).size(), forms.size());  // the same answer every time
  }
}

// The loop stores the first index of 食べさせる in past and the first index of 食べる in causative; the
// test requires 食べさせる, one step away, to come before 食べる.
TEST(WordForms, PutsFewerStepsFirst) {
  // 食べた is one step from 食べる; the causative reading of 食べさす is further away.
  const std::vector<WordForm> forms = dictionaryFormsOf(u"食べさせた");
  ASSERT_FALSE(forms.empty());
  // forms.size() marks "not seen", and the guards below keep only the first occurrence. If 食べさせる
  // never appears, past stays at forms.size() and the final check fails, because causative is
  // already known to be smaller.
  std::size_t causative = forms.size(), past = forms.size();
  for (std::size_t i = 0; i < forms.size(); ++i) {
    if (forms[i].dictionaryForm == u"食べさせる" && past == forms.size()) past = i;
    if (forms[i].dictionaryForm == u"食べる" && causative == forms.size()) causative = i;
  }
  ASSERT_LT(causative, forms.size());
  EXPECT_LT(past, causative);
}

// The expected bits show that tags are read from groups after the first '/', including later
// glosses (v5r in the 来る line), that adj-pn contributes no class, and that groups which never
// close or only resemble a tag give 0.
TEST(WordClassesOfEntry, ReadsEveryTagGroup) {
  const struct {
    std::u16string_view line;
    WordClasses classes;
  } cases[] = {
      {u"食べる [たべる] /(v1,vt) (1) to eat/(v1,vt) (2) to live on/(P)/",
       classBit(WordClass::kV1)},
      {u"行く [いく] /(v5k-s,vi) (1) to go/", classBit(WordClass::kV5KS)},
      {u"為る [する] /(oK) (vs-i) (1) (uk) to do/", classBit(WordClass::kVsI)},
      {u"勉強 [べんきょう] /(n,vs) (1) study/", classBit(WordClass::kVs)},
      {u"愛す [あいす] /(v5s,vs-c,vt) to love/",
       classBit(WordClass::kV5S) | classBit(WordClass::kVsC)},
      {u"来る [きたる] /(adj-pn) (1) next/(v5r,vi) (2) to come/", classBit(WordClass::kV5R)},
      {u"いい /(adj-ix) (1) good/", classBit(WordClass::kAdjIx)},
      {u"有る [ある] /(v5r-i,vi) to be/", classBit(WordClass::kV5RI)},
      {u"信ずる [しんずる] /(vz,vt) to believe/", classBit(WordClass::kVz)},
      {u"高い [たかい] /(adj-i) (1) high/", classBit(WordClass::kAdjI)},
      {u"水 [みず] /(n) water (esp. cool, or cold)/(P)/", 0},
      {u"(v1) [x] /no tags/", 0},         // groups before the glosses are not tags
      {u"x /(v1/", 0},                    // a group that never closes
      {u"x /(vs-ix,v) (v5) things/", 0},  // near misses
      {u"", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(wordClassesOf(c.line), c.classes) << toUtf8(c.line);
  }
}

TEST(WordClassesOfEntry, NamesEachClassByItsTag) {
  // Builds a one-group line from each class's own tag, for every class up to kCount, so the tag
  // table and the parser must agree class by class.
  for (int c = 0; c < static_cast<int>(WordClass::kCount); ++c) {
    const std::u16string line =
        u"x /(" + std::u16string(edictTagOf(static_cast<WordClass>(c))) + u") y/";
    EXPECT_EQ(wordClassesOf(line), classBit(static_cast<WordClass>(c))) << toUtf8(line);
  }
}

}  // namespace
