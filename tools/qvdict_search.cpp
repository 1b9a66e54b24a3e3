// qvdict-search: the dictionary's search from the command line, for people and scripts.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "common/utf8.h"
#include "dictionary/entry_store.h"
#include "dictionary/full_ranking.h"
#include "dictionary/matcher.h"
#include "dictionary/romaji.h"
#include "dictionary/row_text.h"
#include "dictionary/table_index.h"

using namespace qvdict::dictionary;

namespace {

// Exit code for a dictionary or batch file that cannot be read; a usage error gives 2, and success
// gives 0 even when there are no results.
constexpr int kExitProblem = 1;
constexpr int kExitUsage = 2;

constexpr std::string_view kUsage =
    "usage: qvdict-search [--full] [--dict FILE] [--match-case] [--whole-word] [--romaji] "
    "[--scores] QUERY...\n"
    "       qvdict-search --batch FILE [--full] [--dict FILE]\n"
    "       qvdict-search --to-kana TEXT\n"
    "       qvdict-search --to-romaji TEXT\n"
    "Prints one line per result, best first: ENTRY<TAB>[SCORE<TAB>]HEADWORD<TAB>SUMMARY.\n"
    "A batch FILE holds lines FLAGS<TAB>QUERY, FLAGS being any of c (match case), w (whole word),\n"
    "r (romaji) or -.\n";

constexpr std::string_view kHelp =
    "\n"
    "  --full            the full dictionary (edict-full.qvd: every EDICT word, the everyday\n"
    "                    word first for an English query)\n"
    "  --dict FILE       the dictionary (default: PREFIX/share/qvdict/edict.qvd of an installed\n"
    "                    copy, else edict.qvd beside the program; edict-full.qvd with --full)\n"
    "  --match-case      upper and lower case must match\n"
    "  --whole-word      whole words only\n"
    "  --romaji          the query is romaji, searched as kana\n"
    "  --scores          the score after the entry number (lower is better)\n"
    "  --help, --version this text, or the version\n"
    "The count goes to standard error. Exit codes: 0 (also for no results), 1 for a missing or\n"
    "damaged dictionary, 2 for a usage error.\n";

// Per-search switches. full also picks edict-full.qvd as the default file, the full loader and
// fullRowSummary, and it is passed to searchedText and rankSearch.
struct SearchOptions {
  bool full = false;
  bool matchCase = false;
  bool matchWholeWord = false;
  bool romaji = false;
};

// Prints the problem and the usage text to standard error and returns kExitUsage, so callers can
// return it straight from main.
int usageError(const std::string& problem) {
  std::cerr << "qvdict-search: " << problem << "\n" << kUsage;
  return kExitUsage;
}

// The dictionary of an installed copy (PREFIX/share/qvdict/ from PREFIX/bin/, as the program
// finds its files), else the one beside the program.
std::filesystem::path defaultDictionary(const char* name) {
  // When /proc/self/exe cannot be read, the current directory is used as the program's folder.
  // is_directory takes the same error code, so a failure there falls back to the file beside the
  // program.
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  const std::filesystem::path folder = error ? std::filesystem::path(".") : program.parent_path();
  const std::filesystem::path installed = folder / QVDICT_FILES_FROM_BIN;
  if (std::filesystem::is_directory(installed, error)) return installed / name;
  return folder / name;
}

// Searches as the dictionary's Search button does: trimmed, romaji converted when asked.
// Kept from one search to the next; the full dictionary's row notes stay here until the next.
SearchBuffers gBuffers;

// searchedText trims and converts the query first. A query that ends up empty returns no results
// without calling rankSearch, so gBuffers keeps its earlier contents.
std::vector<RankedEntry> search(const EntryTable& table, std::u16string_view query,
                                const SearchOptions& options) {
  const std::u16string text = searchedText(query, options.romaji, options.full);
  if (text.empty()) return {};
  return rankSearch(table, text, options.matchCase, options.matchWholeWord, options.full, nullptr,
                    gBuffers);
}

void appendRows(std::string& out, const EntryTable& table, const std::vector<RankedEntry>& results,
                bool withScores, bool full) {
  // The row index also picks the note in gBuffers.rowNotes, so this must run after the search that
  // filled them and before the next search.
  for (std::size_t row = 0; row < results.size(); ++row) {
    const RankedEntry& result = results[row];
    const std::u16string_view line = entryView(table, result.entry);
    out += std::to_string(result.entry);
    out += '\t';
    if (withScores) {
      out += std::to_string(result.score);
      out += '\t';
    }
    out += toUtf8(rowHeadword(line));
    out += '\t';
    // A row past the end of the notes gets an empty view. Without --full the note is not used at
    // all.
    const std::u16string_view note =
        row < gBuffers.rowNotes.size() ? gBuffers.rowNotes[row] : std::u16string_view();
    out += toUtf8(full ? fullRowSummary(line, note) : glossSummary(line));
    out += '\n';
  }
}

// The UTF-8 bytes are written as they are, with one call for the whole buffer.
void writeOut(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

// 0 gives "0 results", 1 gives "1 result" and 12 gives "12 results".
std::string countLine(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " result" : " results");
}

// "-" on its own sets nothing and "wr" sets whole word and romaji. An empty field, or one with any
// other character such as "x" or "c-", fails.
bool parseFlags(std::string_view flags, SearchOptions& options) {
  if (flags == "-") return true;
  if (flags.empty()) return false;
  for (char flag : flags) {
    if (flag == 'c')
      options.matchCase = true;
    else if (flag == 'w')
      options.matchWholeWord = true;
    else if (flag == 'r')
      options.romaji = true;
    else
      return false;
  }
  return true;
}

int runBatch(const EntryTable& table, const std::string& batchPath, bool full) {
  // A trailing CR is removed below, so batch files with CRLF line ends also work.
  std::ifstream batch(batchPath, std::ios::binary);
  if (!batch) {
    std::cerr << "qvdict-search: cannot read the batch file " << batchPath << "\n";
    return kExitProblem;
  }
  std::string out;
  std::string line;
  std::size_t queries = 0;
  // number counts every line read, blank ones too, so an error names the line as an editor shows
  // it.
  for (int number = 1; std::getline(batch, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    const std::size_t tab = line.find('\t');
    SearchOptions options;
    options.full = full;
    // A line with no tab or with bad flags ends the whole batch with exit code 2. The output
    // gathered so far is written first, so results for the earlier lines still appear.
    if (tab == std::string::npos || !parseFlags(std::string_view(line).substr(0, tab), options)) {
      writeOut(out);
      std::cerr << "qvdict-search: " << batchPath << " line " << number
                << ": expected FLAGS<TAB>QUERY with FLAGS made of c, w, r or -\n";
      return kExitUsage;
    }
    // Each query's rows come after a header that echoes its whole input line. Scores are always
    // printed in batch mode.
    out += "### " + line + "\n";
    appendRows(out, table, search(table, fromUtf8(std::string_view(line).substr(tab + 1)), options),
               true, full);
    ++queries;
    // The output is flushed once it passes 1 << 20 bytes (1,048,576), which keeps memory bounded
    // on long batches.
    if (out.size() > (1 << 20)) writeOut(out), out.clear();
  }
  writeOut(out);
  std::cerr << queries << (queries == 1 ? " query\n" : " queries\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  SearchOptions options;
  bool withScores = false;
  std::filesystem::path dictionary;
  std::string batchPath;
  std::vector<std::string_view> words;

  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    const bool hasValue = i + 1 < args.size();
    // These must be the only two arguments. With args.size() == 2 and a value after arg, arg is
    // args[0] and TEXT is args[1]. So "--to-kana mizu" converts, but "--full --to-kana mizu" is a
    // usage error. No dictionary is loaded for this mode.
    if (arg == "--to-kana" || arg == "--to-romaji") {
      if (!hasValue || args.size() != 2)
        return usageError(std::string(arg) + " takes exactly one TEXT");
      const std::u16string text = fromUtf8(args[1]);
      std::cout << toUtf8(arg == "--to-kana" ? romajiToKana(text) : kanaToRomaji(text)) << "\n";
      return 0;
    }
    // The next argument is taken as FILE even if it starts with --. If the option is repeated, the
    // last value wins.
    if (arg == "--dict" || arg == "--batch") {
      if (!hasValue) return usageError(std::string(arg) + " needs a FILE");
      if (arg == "--dict")
        dictionary = std::string(args[++i]);
      else
        batchPath = std::string(args[++i]);
    } else if (arg == "--full") {
      options.full = true;
    } else if (arg == "--match-case") {
      options.matchCase = true;
    } else if (arg == "--whole-word") {
      options.matchWholeWord = true;
    } else if (arg == "--romaji") {
      options.romaji = true;
    } else if (arg == "--scores") {
      withScores = true;
    } else if (arg == "--help" || arg == "-h") {
      std::cout << kUsage << kHelp;
      return 0;
    } else if (arg == "--version") {
      std::cout << "qvdict-search " << QVDICT_VERSION << "\n";
      return 0;
    } else if (arg == "--") {
      words.insert(words.end(), args.begin() + i + 1, args.end());
      break;
    } else if (arg.starts_with("--")) {
      return usageError("unknown option " + std::string(arg));
    } else {
      words.push_back(arg);
    }
  }
  // There must be exactly one source of queries: either --batch FILE or words, never both and
  // never neither.
  if (batchPath.empty() && words.empty()) return usageError("no QUERY given");
  if (!batchPath.empty() && !words.empty())
    return usageError("--batch takes its queries from FILE, not from arguments");

  // The default is chosen only after parsing, so --full anywhere on the line picks edict-full.qvd.
  if (dictionary.empty())
    dictionary = defaultDictionary(options.full ? "edict-full.qvd" : "edict.qvd");
  static EntryTable table;  // large: keep it off the stack
  // A loader reports failure with a non-empty message; an empty string means the table is ready.
  const std::string problem =
      options.full ? loadFullDictionary(dictionary, table) : loadDictionary(dictionary, table);
  if (!problem.empty()) {
    std::cerr << "qvdict-search: " << problem << "\n";
    return kExitProblem;
  }
  // Batch mode ignores --match-case, --whole-word, --romaji and --scores. Those settings come from
  // each line's flags instead.
  if (!batchPath.empty()) return runBatch(table, batchPath, options.full);

  std::string query;
  // Words are joined with single spaces, so the arguments big and dog search for "big dog".
  for (std::string_view word : words) {
    if (!query.empty()) query += ' ';
    query += word;
  }
  const std::vector<RankedEntry> results = search(table, fromUtf8(query), options);
  std::string out;
  appendRows(out, table, results, withScores, options.full);
  writeOut(out);
  // Only the count goes to standard error, leaving standard output to the result rows.
  std::cerr << countLine(results.size()) << "\n";
  return 0;
}
