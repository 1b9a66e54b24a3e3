// Kana <-> romaji conversion, both directions driven by tables of plain records.
#include "dictionary/romaji.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace qvdict::dictionary {

namespace {

// ---------------------------------------------------------------------------------------------
// Kana to romaji
// ---------------------------------------------------------------------------------------------

// One row of the kana-to-romaji table: a code and its romaji of 1 to 3 ASCII letters. The code
// is a kana, or for a pair row a syllable's code plus the offset of the small ゃ, ゅ or ょ after
// it.
struct KanaRomajiRow {
  char16_t code;
  std::string_view romaji;
};

// Offsets that mark "syllable followed by small ゃ / ゅ / ょ" in a pair row's code.
constexpr char16_t kSmallYaOffset = 10000;
constexpr char16_t kSmallYuOffset = 20000;
constexpr char16_t kSmallYoOffset = 30000;

// Katakana U+30A1..U+30F4 sit this far above the hiragana they are spelled like.
constexpr char16_t kKatakanaOffset = 0x60;

constexpr char16_t kSmallTsuHiragana = u'っ';
constexpr char16_t kSmallTsuKatakana = u'ッ';
constexpr char16_t kLongVowelMark = u'ー';

// Hiragana U+3041..U+3094, in code order.
constexpr KanaRomajiRow kHiraganaRows[] = {
    {u'ぁ', "a"},  {u'あ', "a"},  {u'ぃ', "i"},   {u'い', "i"},  {u'ぅ', "u"},   {u'う', "u"},
    {u'ぇ', "e"},  {u'え', "e"},  {u'ぉ', "o"},   {u'お', "o"},  {u'か', "ka"},  {u'が', "ga"},
    {u'き', "ki"}, {u'ぎ', "gi"}, {u'く', "ku"},  {u'ぐ', "gu"}, {u'け', "ke"},  {u'げ', "ge"},
    {u'こ', "ko"}, {u'ご', "go"}, {u'さ', "sa"},  {u'ざ', "za"}, {u'し', "shi"}, {u'じ', "zi"},
    {u'す', "su"}, {u'ず', "zu"}, {u'せ', "se"},  {u'ぜ', "ze"}, {u'そ', "so"},  {u'ぞ', "zo"},
    {u'た', "ta"}, {u'だ', "da"}, {u'ち', "chi"}, {u'ぢ', "di"}, {u'っ', "tsu"}, {u'つ', "tsu"},
    {u'づ', "du"}, {u'て', "te"}, {u'で', "de"},  {u'と', "to"}, {u'ど', "do"},  {u'な', "na"},
    {u'に', "ni"}, {u'ぬ', "nu"}, {u'ね', "ne"},  {u'の', "no"}, {u'は', "ha"},  {u'ば', "ba"},
    {u'ぱ', "pa"}, {u'ひ', "hi"}, {u'び', "bi"},  {u'ぴ', "pi"}, {u'ふ', "hu"},  {u'ぶ', "bu"},
    {u'ぷ', "pu"}, {u'へ', "he"}, {u'べ', "be"},  {u'ぺ', "pe"}, {u'ほ', "ho"},  {u'ぼ', "bo"},
    {u'ぽ', "po"}, {u'ま', "ma"}, {u'み', "mi"},  {u'む', "mu"}, {u'め', "me"},  {u'も', "mo"},
    {u'ゃ', "ya"}, {u'や', "ya"}, {u'ゅ', "yu"},  {u'ゆ', "yu"}, {u'ょ', "yo"},  {u'よ', "yo"},
    {u'ら', "ra"}, {u'り', "ri"}, {u'る', "ru"},  {u'れ', "re"}, {u'ろ', "ro"},  {u'ゎ', "wa"},
    {u'わ', "wa"}, {u'ゐ', "wi"}, {u'ゑ', "we"},  {u'を', "wo"}, {u'ん', "n"},   {u'ゔ', "vu"},
};

// Katakana U+30F5..U+30FA, which have no hiragana counterpart in the table.
constexpr KanaRomajiRow kKatakanaExtraRows[] = {
    {u'ヵ', "ka"}, {u'ヶ', "ke"}, {u'ヷ', "va"}, {u'ヸ', "vi"}, {u'ヹ', "ve"}, {u'ヺ', "vo"},
};

// Hiragana syllables that form a pair row with a following small ゃ, ゅ and ょ.
struct PairSpelling {
  char16_t syllable;
  std::string_view withYa;
  std::string_view withYu;
  std::string_view withYo;
};

constexpr PairSpelling kPairSpellings[] = {
    {u'き', "kya", "kyu", "kyo"}, {u'し', "sha", "shu", "sho"}, {u'ち', "cha", "chu", "cho"},
    {u'ひ', "hya", "hyu", "hyo"}, {u'に', "nya", "nyu", "nyo"}, {u'み', "mya", "myu", "myo"},
    {u'り', "rya", "ryu", "ryo"}, {u'ぎ', "gya", "gyu", "gyo"}, {u'じ', "ja", "ju", "jo"},
    {u'び', "bya", "byu", "byo"}, {u'ぴ', "pya", "pyu", "pyo"},
};

constexpr std::size_t kKanaToRomajiRowCount =
    2 * std::size(kHiraganaRows) + std::size(kKatakanaExtraRows) + 3 * std::size(kPairSpellings);

// Hiragana rows, the katakana rows spelled like them, the extra katakana, then the pair rows.
constexpr std::array<KanaRomajiRow, kKanaToRomajiRowCount> buildKanaToRomajiTable() {
  std::array<KanaRomajiRow, kKanaToRomajiRowCount> table{};
  std::size_t next = 0;
  for (const KanaRomajiRow& row : kHiraganaRows) table[next++] = row;
  for (const KanaRomajiRow& row : kHiraganaRows) {
    table[next++] = {static_cast<char16_t>(row.code + kKatakanaOffset), row.romaji};
  }
  for (const KanaRomajiRow& row : kKatakanaExtraRows) table[next++] = row;
  for (const PairSpelling& pair : kPairSpellings) {
    table[next++] = {static_cast<char16_t>(pair.syllable + kSmallYaOffset), pair.withYa};
    table[next++] = {static_cast<char16_t>(pair.syllable + kSmallYuOffset), pair.withYu};
    table[next++] = {static_cast<char16_t>(pair.syllable + kSmallYoOffset), pair.withYo};
  }
  return table;
}

constexpr std::array<KanaRomajiRow, kKanaToRomajiRowCount> kKanaToRomajiTable =
    buildKanaToRomajiTable();

constexpr bool hiraganaRowsAreConsecutive() {
  for (std::size_t i = 0; i < std::size(kHiraganaRows); ++i) {
    if (kHiraganaRows[i].code != u'\u3041' + i) return false;
  }
  return true;
}

constexpr bool kanaCodesAreUnique() {
  for (std::size_t i = 0; i < kKanaToRomajiTable.size(); ++i) {
    for (std::size_t j = i + 1; j < kKanaToRomajiTable.size(); ++j) {
      if (kKanaToRomajiTable[i].code == kKanaToRomajiTable[j].code) return false;
    }
  }
  return true;
}

constexpr bool kanaRomajiLengthsFit() {
  return std::all_of(
      kKanaToRomajiTable.begin(), kKanaToRomajiTable.end(),
      [](const KanaRomajiRow& row) { return !row.romaji.empty() && row.romaji.size() <= 3; });
}

static_assert(kKanaToRomajiTable.size() == 207);
static_assert(std::size(kHiraganaRows) == 84 && hiraganaRowsAreConsecutive());  // U+3041..U+3094
static_assert(kanaCodesAreUnique());
static_assert(kanaRomajiLengthsFit());

// The rows before the pair rows.
constexpr std::size_t kSingleKanaRowCount = kKanaToRomajiRowCount - 3 * std::size(kPairSpellings);

// The first pass marks the values it paired with this bit, outside the UTF-16 range: a pair
// row's code can equal an ideograph's (き + 20000 is 繭), and an ideograph must stay itself.
constexpr char32_t kPairedValue = 0x10000;

// Linear search, as the table is small: a paired value among the pair rows, any other value
// among the single kana.
const KanaRomajiRow* findKanaRow(char32_t value) {
  const bool paired = (value & kPairedValue) != 0;
  const auto first = kKanaToRomajiTable.begin() + (paired ? kSingleKanaRowCount : 0);
  const auto last =
      paired ? kKanaToRomajiTable.end() : kKanaToRomajiTable.begin() + kSingleKanaRowCount;
  const char32_t code = value & ~kPairedValue;
  for (auto row = first; row != last; ++row) {
    if (row->code == code) return &*row;
  }
  return nullptr;
}

// The offset a hiragana small ゃ, ゅ or ょ adds to the syllable before it; 0 for anything else
// (katakana small ャ, ュ, ョ included).
char16_t smallYOffset(char16_t c) {
  switch (c) {
    case u'ゃ': return kSmallYaOffset;
    case u'ゅ': return kSmallYuOffset;
    case u'ょ': return kSmallYoOffset;
    default: return 0;
  }
}

// First pass: folds "character + small ゃ/ゅ/ょ" into the pair row's code when the table has
// that pair row. When it has not, the small kana is kept after the character and spelled on its
// own (ぢゃ -> di ya). Any other small ゃ/ゅ/ょ (at the start, after another small one) is dropped.
std::u32string pairSyllables(std::u16string_view reading) {
  std::u32string values;
  values.reserve(reading.size());
  for (std::size_t i = 0; i < reading.size(); ++i) {
    const char16_t c = reading[i];
    if (smallYOffset(c) != 0) continue;
    const bool smallYFollows = i + 1 < reading.size() && smallYOffset(reading[i + 1]) != 0;
    if (!smallYFollows) {
      values.push_back(c);
      continue;
    }
    const char16_t smallY = reading[i + 1];
    const char32_t paired = kPairedValue | (char32_t{c} + smallYOffset(smallY));
    if (findKanaRow(paired) != nullptr) {
      values.push_back(paired);
    } else {
      values.push_back(c);
      values.push_back(smallY);
    }
    ++i;  // the small kana is used up either way
  }
  return values;
}

// Second pass: spells each value. A small tsu doubles the first letter of the next syllable
// found in the table, however many other characters come between.
std::u16string spellValues(std::u32string_view values) {
  std::u16string romaji;
  bool doubleNext = false;
  for (const char32_t value : values) {
    if (romaji.size() >= kRomajiResultMax) break;
    if (value == kSmallTsuHiragana || value == kSmallTsuKatakana) {
      doubleNext = true;
    } else if (const KanaRomajiRow* row = findKanaRow(value)) {
      if (doubleNext) {
        romaji.push_back(static_cast<char16_t>(row->romaji.front()));
        doubleNext = false;
      }
      for (const char letter : row->romaji) romaji.push_back(static_cast<char16_t>(letter));
    } else if (value == kLongVowelMark) {
      if (!romaji.empty()) romaji.push_back(romaji.back());
    } else {
      romaji.push_back(static_cast<char16_t>(value));  // never a paired value: those are all found
    }
  }
  if (romaji.size() > kRomajiResultMax) romaji.resize(kRomajiResultMax);
  return romaji;
}

// ---------------------------------------------------------------------------------------------
// Romaji to kana
// ---------------------------------------------------------------------------------------------

// One row of the romaji-to-kana table: 1 to 4 romaji letters and the one or two kana they give.
struct RomajiKanaRow {
  std::u16string_view romaji;
  std::u16string_view kana;
};

// The order decides the result: every row converts all its occurrences before the next row is
// tried, so longer romaji come first, and within a length the order matters too (nn before na).
constexpr RomajiKanaRow kRomajiToKanaTable[] = {
    {u"ltsu", u"っ"},  {u"whu", u"う"},   {u"lyi", u"ぃ"},   {u"xyi", u"ぃ"},   {u"lye", u"ぇ"},
    {u"xye", u"ぇ"},   {u"wha", u"うぁ"}, {u"whi", u"うぃ"}, {u"whe", u"うぇ"}, {u"who", u"うぉ"},
    {u"kya", u"きゃ"}, {u"kyi", u"きぃ"}, {u"kyu", u"きゅ"}, {u"kye", u"きぇ"}, {u"kyo", u"きょ"},
    {u"qya", u"くゃ"}, {u"qyu", u"くゅ"}, {u"qyo", u"くょ"}, {u"lka", u"ヵ"},   {u"xka", u"ヵ"},
    {u"lke", u"ヶ"},   {u"xke", u"ヶ"},   {u"qwa", u"くぁ"}, {u"kwa", u"くぁ"}, {u"qwi", u"くぃ"},
    {u"qyi", u"くぃ"}, {u"qwu", u"くぅ"}, {u"qwe", u"くぇ"}, {u"qye", u"くぇ"}, {u"qwo", u"くぉ"},
    {u"gya", u"ぎゃ"}, {u"gyi", u"ぎぃ"}, {u"gyu", u"ぎゅ"}, {u"gye", u"ぎぇ"}, {u"gyo", u"ぎょ"},
    {u"gwa", u"ぐぁ"}, {u"gwi", u"ぐぃ"}, {u"gwu", u"ぐぅ"}, {u"gwe", u"ぐぇ"}, {u"gwo", u"ぐぉ"},
    {u"shi", u"し"},   {u"sya", u"しゃ"}, {u"sha", u"しゃ"}, {u"syi", u"しぃ"}, {u"syu", u"しゅ"},
    {u"shu", u"しゅ"}, {u"sye", u"しぇ"}, {u"she", u"しぇ"}, {u"syo", u"しょ"}, {u"sho", u"しょ"},
    {u"swa", u"すぁ"}, {u"swi", u"すぃ"}, {u"swu", u"すぅ"}, {u"swe", u"すぇ"}, {u"swo", u"すぉ"},
    {u"zya", u"じゃ"}, {u"jya", u"じゃ"}, {u"zyi", u"じぃ"}, {u"jyi", u"じぃ"}, {u"zyu", u"じゅ"},
    {u"jyu", u"じゅ"}, {u"zye", u"じぇ"}, {u"jye", u"じぇ"}, {u"zyo", u"じょ"}, {u"jyo", u"じょ"},
    {u"rya", u"りゃ"}, {u"ryi", u"りぃ"}, {u"ryu", u"りゅ"}, {u"rye", u"りぇ"}, {u"ryo", u"りょ"},
    {u"lwa", u"ゎ"},   {u"xwa", u"ゎ"},   {u"lya", u"ゃ"},   {u"xya", u"ゃ"},   {u"lyu", u"ゅ"},
    {u"xyu", u"ゅ"},   {u"lyo", u"ょ"},   {u"xyo", u"ょ"},   {u"chi", u"ち"},   {u"tsu", u"つ"},
    {u"ltu", u"っ"},   {u"xtu", u"っ"},   {u"tya", u"ちゃ"}, {u"cha", u"ちゃ"}, {u"cya", u"ちゃ"},
    {u"tyi", u"ちぃ"}, {u"cyi", u"ちぃ"}, {u"tyu", u"ちゅ"}, {u"chu", u"ちゅ"}, {u"cyu", u"ちゅ"},
    {u"tye", u"ちぇ"}, {u"che", u"ちぇ"}, {u"cye", u"ちぇ"}, {u"tyo", u"ちょ"}, {u"cho", u"ちょ"},
    {u"cyo", u"ちょ"}, {u"tsa", u"つぁ"}, {u"tsi", u"つぃ"}, {u"tse", u"つぇ"}, {u"tso", u"つぉ"},
    {u"tha", u"てゃ"}, {u"thi", u"てぃ"}, {u"thu", u"てゅ"}, {u"the", u"てぇ"}, {u"tho", u"てょ"},
    {u"twa", u"とぁ"}, {u"twi", u"とぃ"}, {u"twu", u"とぅ"}, {u"twe", u"とぇ"}, {u"two", u"とぉ"},
    {u"dwa", u"どぁ"}, {u"dwi", u"どぃ"}, {u"dwu", u"どぅ"}, {u"dwe", u"どぇ"}, {u"dwo", u"どぉ"},
    {u"dya", u"ぢゃ"}, {u"dyi", u"ぢぃ"}, {u"dyu", u"ぢゅ"}, {u"dye", u"ぢぇ"}, {u"dyo", u"ぢょ"},
    {u"dha", u"でゃ"}, {u"dhi", u"でぃ"}, {u"dhu", u"でゅ"}, {u"dhe", u"でぇ"}, {u"dho", u"でょ"},
    {u"nya", u"にゃ"}, {u"nyi", u"にぃ"}, {u"nyu", u"にゅ"}, {u"nye", u"にぇ"}, {u"nyo", u"にょ"},
    {u"hya", u"ひゃ"}, {u"hyi", u"ひぃ"}, {u"hyu", u"ひゅ"}, {u"hye", u"ひぇ"}, {u"hyo", u"ひょ"},
    {u"fya", u"ふゃ"}, {u"fyu", u"ふゅ"}, {u"fyo", u"ふょ"}, {u"fwa", u"ふぁ"}, {u"fwi", u"ふぃ"},
    {u"fyi", u"ふぃ"}, {u"fwu", u"ふぅ"}, {u"fwe", u"ふぇ"}, {u"fye", u"ふぇ"}, {u"fwo", u"ふぉ"},
    {u"bya", u"びゃ"}, {u"byi", u"びぃ"}, {u"byu", u"びゅ"}, {u"bye", u"びぇ"}, {u"byo", u"びょ"},
    {u"pya", u"ぴゃ"}, {u"pyi", u"ぴぃ"}, {u"pyu", u"ぴゅ"}, {u"pye", u"ぴぇ"}, {u"pyo", u"ぴょ"},
    {u"vya", u"ヴゃ"}, {u"vyi", u"ヴぃ"}, {u"vyu", u"ヴゅ"}, {u"vye", u"ヴぇ"}, {u"vyo", u"ヴょ"},
    {u"mya", u"みゃ"}, {u"myi", u"みぃ"}, {u"myu", u"みゅ"}, {u"mye", u"みぇ"}, {u"myo", u"みょ"},
    {u"yi", u"い"},    {u"wu", u"う"},    {u"la", u"ぁ"},    {u"xa", u"ぁ"},    {u"li", u"ぃ"},
    {u"xi", u"ぃ"},    {u"lu", u"ぅ"},    {u"xu", u"ぅ"},    {u"le", u"ぇ"},    {u"xe", u"ぇ"},
    {u"lo", u"ぉ"},    {u"xo", u"ぉ"},    {u"ye", u"いぇ"},  {u"wi", u"うぃ"},  {u"we", u"うぇ"},
    {u"ka", u"か"},    {u"ca", u"か"},    {u"ki", u"き"},    {u"ku", u"く"},    {u"cu", u"く"},
    {u"qu", u"く"},    {u"ke", u"け"},    {u"ko", u"こ"},    {u"co", u"こ"},    {u"qa", u"くぁ"},
    {u"qi", u"くぃ"},  {u"qe", u"くぇ"},  {u"qo", u"くぉ"},  {u"ga", u"が"},    {u"gi", u"ぎ"},
    {u"gu", u"ぐ"},    {u"ge", u"げ"},    {u"go", u"ご"},    {u"sa", u"さ"},    {u"si", u"し"},
    {u"ci", u"し"},    {u"su", u"す"},    {u"se", u"せ"},    {u"ce", u"せ"},    {u"so", u"そ"},
    {u"za", u"ざ"},    {u"zi", u"じ"},    {u"ji", u"じ"},    {u"zu", u"ず"},    {u"ze", u"ぜ"},
    {u"zo", u"ぞ"},    {u"ja", u"じゃ"},  {u"ju", u"じゅ"},  {u"je", u"じぇ"},  {u"jo", u"じょ"},
    {u"wa", u"わ"},    {u"wo", u"を"},    {u"nn", u"ん"},    {u"n'", u"ん"},    {u"xn", u"ん"},
    {u"WI", u"ゐ"},    {u"WE", u"ゑ"},    {u"ya", u"や"},    {u"yu", u"ゆ"},    {u"yo", u"よ"},
    {u"ra", u"ら"},    {u"ri", u"り"},    {u"ru", u"る"},    {u"re", u"れ"},    {u"ro", u"ろ"},
    {u"ta", u"た"},    {u"ti", u"ち"},    {u"tu", u"つ"},    {u"te", u"て"},    {u"to", u"と"},
    {u"da", u"だ"},    {u"di", u"ぢ"},    {u"du", u"づ"},    {u"de", u"で"},    {u"do", u"ど"},
    {u"na", u"な"},    {u"ni", u"に"},    {u"nu", u"ぬ"},    {u"ne", u"ね"},    {u"no", u"の"},
    {u"ha", u"は"},    {u"hi", u"ひ"},    {u"hu", u"ふ"},    {u"fu", u"ふ"},    {u"he", u"へ"},
    {u"ho", u"ほ"},    {u"fa", u"ふぁ"},  {u"fi", u"ふぃ"},  {u"fe", u"ふぇ"},  {u"fo", u"ふぉ"},
    {u"ba", u"ば"},    {u"bi", u"び"},    {u"bu", u"ぶ"},    {u"be", u"べ"},    {u"bo", u"ぼ"},
    {u"va", u"ヴぁ"},  {u"vi", u"ヴぃ"},  {u"vu", u"ヴ"},    {u"ve", u"ヴぇ"},  {u"vo", u"ヴぉ"},
    {u"pa", u"ぱ"},    {u"pi", u"ぴ"},    {u"pu", u"ぷ"},    {u"pe", u"ぺ"},    {u"po", u"ぽ"},
    {u"ma", u"ま"},    {u"mi", u"み"},    {u"mu", u"む"},    {u"me", u"め"},    {u"mo", u"も"},
    {u"a", u"あ"},     {u"i", u"い"},     {u"u", u"う"},     {u"e", u"え"},     {u"o", u"お"},
    {u"n", u"ん"},
};

// Rows of three or four letters, then rows of two, then rows of one.
constexpr int lengthGroup(const RomajiKanaRow& row) {
  return row.romaji.size() >= 3 ? 0 : row.romaji.size() == 2 ? 1 : 2;
}

constexpr bool romajiRowsAreWellFormed() {
  for (std::size_t i = 0; i < std::size(kRomajiToKanaTable); ++i) {
    const RomajiKanaRow& row = kRomajiToKanaTable[i];
    if (row.romaji.empty() || row.romaji.size() > 4) return false;
    if (row.kana.empty() || row.kana.size() > 2) return false;
    if (row.kana.size() > row.romaji.size()) return false;  // keeps results no longer than input
    if (i > 0 && lengthGroup(row) < lengthGroup(kRomajiToKanaTable[i - 1])) return false;
  }
  return true;
}

static_assert(std::size(kRomajiToKanaTable) == 281);
static_assert(romajiRowsAreWellFormed());

// True when none of the m positions from j has been converted yet.
bool allUnconverted(const std::vector<bool>& converted, std::size_t j, std::size_t m) {
  for (std::size_t k = j; k < j + m; ++k) {
    if (converted[k]) return false;
  }
  return true;
}

}  // namespace

std::u16string kanaToRomaji(std::u16string_view reading) {
  return spellValues(pairSyllables(reading));
}

std::u16string romajiToKana(std::u16string_view text) {
  const std::size_t n = text.size();
  constexpr char16_t kEmptySlot = 0;
  std::vector<char16_t> slots(n, kEmptySlot);  // the kana put down at each position
  std::vector<bool> converted(n, false);

  // Each row in order converts every occurrence of its romaji, left to right, that touches no
  // position converted before.
  for (const RomajiKanaRow& row : kRomajiToKanaTable) {
    const std::size_t m = row.romaji.size();
    if (m > n) continue;
    for (std::size_t j = 0; j + m <= n; ++j) {
      if (text.substr(j, m) != row.romaji || !allUnconverted(converted, j, m)) continue;
      slots[j] = row.kana[0];
      if (row.kana.size() > 1) slots[j + 1] = row.kana[1];
      for (std::size_t k = j; k < j + m; ++k) converted[k] = true;
    }
  }

  // A leftover character equal to the one after it becomes a small tsu (kitte -> きって), unless
  // the position before holds one already. The first and the last position are never turned.
  for (std::size_t i = 1; i + 1 < n; ++i) {
    if (!converted[i] && text[i] == text[i + 1] && slots[i - 1] != kSmallTsuHiragana) {
      slots[i] = kSmallTsuHiragana;
      converted[i] = true;
    }
  }

  // Leftovers as typed; a converted position gives its kana, or nothing for the later letters
  // of a romaji.
  std::u16string kana;
  kana.reserve(std::min(n, kKanaResultMax));
  for (std::size_t k = 0; k < n && kana.size() < kKanaResultMax; ++k) {
    if (!converted[k]) {
      kana.push_back(text[k]);
    } else if (slots[k] != kEmptySlot) {
      kana.push_back(slots[k]);
    }
  }
  return kana;
}

}  // namespace qvdict::dictionary
