// The conjugation table, from the grammar: each verb class's stems and forms, the endings that
// attach to each stem, the te-form auxiliaries, the polite ます forms and the i-adjective's forms.
#include "dictionary/word_form_rules.h"

#include <string>
#include <string_view>
#include <vector>

namespace qvdict::dictionary {

namespace {

constexpr FormTypes bit(WordClass wordClass) { return classBit(wordClass); }

constexpr FormTypes kV1 = bit(WordClass::kV1) | bit(WordClass::kV1S);
constexpr FormTypes kV5R = bit(WordClass::kV5R);
constexpr FormTypes kV5S = bit(WordClass::kV5S);
constexpr FormTypes kV5U = bit(WordClass::kV5U);
constexpr FormTypes kV5K = bit(WordClass::kV5K);
constexpr FormTypes kSuru = bit(WordClass::kVsI) | bit(WordClass::kVsS);
constexpr FormTypes kAdjective = bit(WordClass::kAdjI);

// How the verbs of some classes conjugate. Each field holds the forms of one kind, alternatives
// split by '|', "-" for a stem of no kana (食べ-ない); an empty field is a kind these classes take
// from another row. The past is the te
// form with て/で read as た/だ.
struct VerbRow {
  FormTypes classes = 0;
  std::u16string_view dictionaryEnding = {};
  std::u16string_view negativeStem = {};      // before ない, ず, ぬ, ん
  std::u16string_view continuativeStem = {};  // before ます, たい, そう, すぎる; alone
  std::u16string_view teForm = {};
  std::u16string_view conditionalStem = {};  // before ば
  std::u16string_view imperative = {};
  std::u16string_view volitional = {};
  std::u16string_view potential = {};
  std::u16string_view passive = {};
  std::u16string_view causative = {};  // those ending in す are the short causative, a v5s verb
};

constexpr FormTypes kV5UAll = kV5U | bit(WordClass::kV5US);
constexpr FormTypes kV5KAll = kV5K | bit(WordClass::kV5KS);
constexpr FormTypes kV5SAll = kV5S | bit(WordClass::kVsC);
constexpr FormTypes kV5RAll = kV5R | bit(WordClass::kV5RI) | bit(WordClass::kV5Aru);

constexpr VerbRow kVerbRows[] = {
    {kV1, u"る", u"-", u"-", u"て", u"れ", u"ろ|よ", u"よう", u"られる|れる", u"られる",
     u"させる|さす"},
    {kV5UAll, u"う", u"わ", u"い", u"", u"え", u"え", u"おう", u"える", u"われる", u"わせる|わす"},
    {kV5U, u"う", u"", u"", u"って"},
    {bit(WordClass::kV5US), u"う", u"", u"", u"うて"},
    {kV5KAll, u"く", u"か", u"き", u"", u"け", u"け", u"こう", u"ける", u"かれる", u"かせる|かす"},
    {kV5K, u"く", u"", u"", u"いて"},
    {bit(WordClass::kV5KS), u"く", u"", u"", u"って"},
    {bit(WordClass::kV5G), u"ぐ", u"が", u"ぎ", u"いで", u"げ", u"げ", u"ごう", u"げる", u"がれる",
     u"がせる|がす"},
    {kV5SAll, u"す", u"さ", u"し", u"して", u"せ", u"せ", u"そう", u"せる", u"される",
     u"させる|さす"},
    {bit(WordClass::kV5T), u"つ", u"た", u"ち", u"って", u"て", u"て", u"とう", u"てる", u"たれる",
     u"たせる|たす"},
    {bit(WordClass::kV5N), u"ぬ", u"な", u"に", u"んで", u"ね", u"ね", u"のう", u"ねる", u"なれる",
     u"なせる|なす"},
    {bit(WordClass::kV5B), u"ぶ", u"ば", u"び", u"んで", u"べ", u"べ", u"ぼう", u"べる", u"ばれる",
     u"ばせる|ばす"},
    {bit(WordClass::kV5M), u"む", u"ま", u"み", u"んで", u"め", u"め", u"もう", u"める", u"まれる",
     u"ませる|ます"},
    // ある's negative is ない (below); いらっしゃる's continuative and imperative are いらっしゃい.
    {kV5R | bit(WordClass::kV5Aru), u"る", u"ら", u"", u"", u"", u"", u"", u"", u"られる",
     u"らせる|らす"},
    {kV5RAll, u"る", u"", u"り", u"って", u"れ", u"", u"ろう", u"れる"},
    {kV5R | bit(WordClass::kV5RI), u"る", u"", u"", u"", u"", u"れ"},
    {bit(WordClass::kV5Aru), u"る", u"", u"い", u"", u"", u"い"},
    {bit(WordClass::kVk), u"くる", u"こ", u"き", u"きて", u"くれ", u"こい", u"こよう",
     u"こられる|これる", u"こられる", u"こさせる"},
    {bit(WordClass::kVk), u"来る", u"来", u"来", u"来て", u"来れ", u"来い", u"来よう",
     u"来られる|来れる", u"来られる", u"来させる"},
    {kSuru, u"する", u"し|せ", u"し", u"して", u"すれ", u"しろ|せよ", u"しよう", u"できる|出来る",
     u"される", u"させる|さす"},
    {bit(WordClass::kVsS), u"する", u"さ", u"", u"", u"", u"", u"", u"せる"},
    {bit(WordClass::kVz), u"ずる", u"じ|ぜ", u"じ", u"じて", u"ずれ", u"じろ|ぜよ", u"じよう",
     u"じられる", u"じられる|ぜられる", u"じさせる|ぜさせる"},
};

// An ending that follows a stem: what the word then conjugates as, and what it means.
struct Suffix {
  std::u16string_view text;
  FormTypes conjugatesAs;
  std::u16string_view label;
};

constexpr Suffix kNegativeSuffixes[] = {
    {u"ない", kAdjective, u"negative"},    {u"ず", kFinalType, u"negative (-zu)"},
    {u"ずに", kFinalType, u"without"},     {u"ぬ", kFinalType, u"negative (-nu)"},
    {u"ん", kFinalType, u"negative (-n)"},
};

constexpr Suffix kContinuativeSuffixes[] = {
    {u"ます", kPoliteType, u"polite"},       {u"たい", kAdjective, u"want to"},
    {u"たがる", kV5R, u"wants to"},          {u"そう", kFinalType, u"looks like"},
    {u"すぎる", kV1, u"too much"},           {u"過ぎる", kV1, u"too much"},
    {u"ながら", kFinalType, u"while"},       {u"なさい", kFinalType, u"polite command"},
    {u"", kFinalType, u"continuative stem"},
};

// The forms of ます (the rule from ます itself is the continuative's).
constexpr Suffix kPoliteForms[] = {
    {u"ました", kFinalType, u"past"},
    {u"ません", kFinalType, u"negative"},
    {u"ませんでした", kFinalType, u"negative past"},
    {u"ましょう", kFinalType, u"volitional"},
    {u"まして", kFinalType, u"te form"},
    {u"ませ", kFinalType, u"imperative"},
    {u"ましたら", kFinalType, u"conditional (-tara)"},
};

// Verbs and endings that follow a te form; "て" stands for て or で.
constexpr Suffix kTeAuxiliaries[] = {
    {u"ている", kV1, u"progressive"},
    {u"てる", kV1, u"progressive"},
    {u"てある", bit(WordClass::kV5RI), u"has been done"},
    {u"ておく", kV5K, u"in advance"},
    {u"てしまう", kV5U, u"completely"},
    {u"てみる", kV1, u"try"},
    {u"ていく", bit(WordClass::kV5KS), u"going on"},
    {u"てく", bit(WordClass::kV5KS), u"going on"},
    {u"てくる", bit(WordClass::kVk), u"coming"},
    {u"て来る", bit(WordClass::kVk), u"coming"},
    {u"てもらう", kV5U, u"have done"},
    {u"ていただく", kV5K, u"have done"},
    {u"てくれる", bit(WordClass::kV1S), u"done for one"},
    {u"てあげる", kV1, u"done for another"},
    {u"てください", kFinalType, u"please"},
    {u"ては", kFinalType, u"-te wa"},
    {u"ても", kFinalType, u"even if"},
};

// Spoken contractions of a te form and what follows it: the ending for て, the one for で.
struct Contraction {
  std::u16string_view afterTe;
  std::u16string_view afterDe;
  FormTypes conjugatesAs;
  std::u16string_view label;
};

constexpr Contraction kTeContractions[] = {
    {u"ちゃう", u"じゃう", kV5U, u"completely"},  // てしまう
    {u"ちまう", u"じまう", kV5U, u"completely"},
    {u"とく", u"どく", kV5K, u"in advance"},    // ておく
    {u"ちゃ", u"じゃ", kFinalType, u"-te wa"},  // ては
};

// The i-adjective's forms, ending "い" in the dictionary form.
constexpr Suffix kAdjectiveForms[] = {
    {u"かった", kFinalType, u"past"},
    {u"かったら", kFinalType, u"conditional (-tara)"},
    {u"かったり", kFinalType, u"-tari"},
    {u"くて", kFinalType, u"te form"},
    {u"く", kFinalType, u"adverb"},
    {u"くない", kAdjective, u"negative"},
    {u"くありません", kFinalType, u"polite negative"},
    {u"ければ", kFinalType, u"conditional (-ba)"},
    {u"けりゃ", kFinalType, u"conditional (contracted)"},
    {u"きゃ", kFinalType, u"conditional (contracted)"},  // なきゃ
    {u"くちゃ", kFinalType, u"-te wa (contracted)"},     // なくちゃ
    {u"くては", kFinalType, u"-te wa"},
    {u"さ", kFinalType, u"noun (-sa)"},
    {u"そう", kFinalType, u"looks"},
    {u"さそう", kFinalType, u"looks"},  // ない, よい: なさそう, よさそう
    {u"すぎる", kV1, u"too much"},
    {u"過ぎる", kV1, u"too much"},
    {u"かろう", kFinalType, u"presumptive"},
    {u"くなる", kV5R, u"becoming"},
    {u"くする", kSuru, u"making"},
};

class RuleTable {
 public:
  void add(std::u16string ending, std::u16string base, FormTypes conjugatesAs, FormTypes baseTypes,
           std::u16string_view label, bool quiet = false) {
    rules_.push_back({std::move(ending), std::move(base), conjugatesAs, baseTypes, label, quiet});
  }
  std::vector<FormRule> take() { return std::move(rules_); }

 private:
  std::vector<FormRule> rules_;
};

// Calls visit with each '|'-separated alternative of field ("-" as the empty one).
template <typename Visit>
void forEachAlternative(std::u16string_view field, Visit visit) {
  while (!field.empty()) {
    const std::size_t bar = field.find(u'|');
    const std::u16string_view alternative = field.substr(0, bar);
    visit(alternative == u"-" ? std::u16string_view() : alternative);
    if (bar == std::u16string_view::npos) break;
    field.remove_prefix(bar + 1);
  }
}

std::u16string joined(std::u16string_view a, std::u16string_view b) {
  std::u16string text(a);
  text += b;
  return text;
}

// The te form read as the past: the last て/で as た/だ.
std::u16string pastOf(std::u16string_view teForm) {
  std::u16string past(teForm);
  past.back() = past.back() == u'で' ? u'だ' : u'た';
  return past;
}

void addVerbRow(RuleTable& table, const VerbRow& row) {
  const std::u16string base(row.dictionaryEnding);
  const FormTypes classes = row.classes;
  forEachAlternative(row.negativeStem, [&](std::u16string_view stem) {
    for (const Suffix& s : kNegativeSuffixes)
      table.add(joined(stem, s.text), base, s.conjugatesAs, classes, s.label);
  });
  forEachAlternative(row.continuativeStem, [&](std::u16string_view stem) {
    for (const Suffix& s : kContinuativeSuffixes)
      table.add(joined(stem, s.text), base, s.conjugatesAs, classes, s.label);
  });
  forEachAlternative(row.teForm, [&](std::u16string_view te) {
    table.add(std::u16string(te), base, kTeType | kFinalType, classes, u"te form", true);
    const std::u16string past = pastOf(te);
    table.add(past, base, kFinalType, classes, u"past");
    table.add(past + u"ら", base, kFinalType, classes, u"conditional (-tara)");
    table.add(past + u"り", base, kFinalType, classes, u"-tari");
  });
  forEachAlternative(row.conditionalStem, [&](std::u16string_view stem) {
    table.add(joined(stem, u"ば"), base, kFinalType, classes, u"conditional (-ba)");
  });
  forEachAlternative(row.imperative, [&](std::u16string_view form) {
    table.add(std::u16string(form), base, kFinalType, classes, u"imperative");
  });
  forEachAlternative(row.volitional, [&](std::u16string_view form) {
    table.add(std::u16string(form), base, kFinalType, classes, u"volitional");
  });
  forEachAlternative(row.passive, [&](std::u16string_view form) {
    table.add(std::u16string(form), base, kV1, classes, u"passive");
  });
  forEachAlternative(row.potential, [&](std::u16string_view form) {
    table.add(std::u16string(form), base, kV1, classes, u"potential");
  });
  forEachAlternative(row.causative, [&](std::u16string_view form) {
    table.add(std::u16string(form), base, form.back() == u'す' ? kV5S : kV1, classes, u"causative");
  });
}

void addTeAuxiliaries(RuleTable& table) {
  for (const Suffix& s : kTeAuxiliaries) {
    const std::u16string afterTe(s.text);
    std::u16string afterDe = afterTe;
    afterDe.front() = u'で';
    table.add(afterTe, u"て", s.conjugatesAs, kTeType, s.label);
    table.add(afterDe, u"で", s.conjugatesAs, kTeType, s.label);
  }
  for (const Contraction& c : kTeContractions) {
    table.add(std::u16string(c.afterTe), u"て", c.conjugatesAs, kTeType, c.label);
    table.add(std::u16string(c.afterDe), u"で", c.conjugatesAs, kTeType, c.label);
  }
}

void addAdjectiveForms(RuleTable& table) {
  const FormTypes ii = bit(WordClass::kAdjIx);
  for (const Suffix& s : kAdjectiveForms) {
    table.add(std::u16string(s.text), u"い", s.conjugatesAs, kAdjective, s.label);
  }
  // いい conjugates from よい: よかった, よくない, よさそう.
  for (const Suffix& s : kAdjectiveForms) {
    if (s.text == u"そう") continue;  // よそう is no form of いい
    table.add(joined(u"よ", s.text), u"いい", s.conjugatesAs, ii, s.label);
  }
  table.add(u"ないで", u"ない", kFinalType, kAdjective, u"without doing");
}

std::vector<FormRule> buildRules() {
  RuleTable table;
  for (const VerbRow& row : kVerbRows) addVerbRow(table, row);
  table.add(u"くれ", u"くれる", kFinalType, bit(WordClass::kV1S), u"imperative");
  table.add(u"ない", u"ある", kAdjective, bit(WordClass::kV5RI), u"negative");
  // The written negatives of ある keep the あら stem: あらず, あらぬ.
  for (const Suffix& s : kNegativeSuffixes) {
    if (s.text == u"ない" || s.text == u"ん") continue;
    table.add(joined(u"あら", s.text), u"ある", s.conjugatesAs, bit(WordClass::kV5RI), s.label);
  }
  for (const Suffix& s : kPoliteForms) {
    table.add(std::u16string(s.text), u"ます", s.conjugatesAs, kPoliteType, s.label);
  }
  addTeAuxiliaries(table);
  addAdjectiveForms(table);
  // A noun that takes する: 勉強する is 勉強 with the classes (vs). Only from the forms all
  // する verbs share (愛さない is 愛する's alone).
  table.add(u"する", u"", bit(WordClass::kVsI), bit(WordClass::kVs), u"with suru", true);
  return table.take();
}

}  // namespace

const std::vector<FormRule>& formRules() {
  static const std::vector<FormRule> rules = buildRules();
  return rules;
}

}  // namespace qvdict::dictionary
