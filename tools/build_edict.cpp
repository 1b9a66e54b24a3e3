// qvdict-build-edict [--full] SOURCE OUTPUT
//
// Makes the dictionary file edict.qvd from the EDICT word list (EUC-JP, one entry a line):
// drops the header line, keeps the common words (lines ending in "/(P)/") with that final
// "(P)/" removed, keeps the 19974 with the shortest headwords (ties by file order), and writes
// them in file order as UTF-16LE with a byte-order mark and CR LF after every line.
// With --full it makes edict-full.qvd the same way from every entry line, each kept whole with
// its common-word mark, and beside it the index that the program maps to load it at once
// (OUTPUT.index).
#include <iconv.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <numeric>
#include <string>
#include <vector>

#include "common/utf8.h"
#include "dictionary/entry_store.h"
#include "dictionary/table_index.h"

namespace {

constexpr std::size_t kEntryCount = 19974;
constexpr std::string_view kCommonMark = "/(P)/";

bool readFile(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// EUC-JP to UTF-8; a byte that does not decode becomes U+FFFD.
std::string eucJpToUtf8(const std::string& input) {
  iconv_t converter = iconv_open("UTF-8", "EUC-JP");
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    std::cerr << "qvdict-build-edict: this system's iconv cannot convert EUC-JP\n";
    std::exit(1);
  }
  std::string output(input.size() * 2 + 16, '\0');
  char* in = const_cast<char*>(input.data());
  std::size_t inLeft = input.size();
  char* out = output.data();
  std::size_t outLeft = output.size();
  while (inLeft > 0) {
    if (iconv(converter, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) {
      std::size_t used = out - output.data();
      output.resize(output.size() * 2);
      out = output.data() + used;
      outLeft = output.size() - used;
    } else {  // EILSEQ or EINVAL: skip the byte
      ++in, --inLeft;
      if (outLeft < 3) continue;
      std::memcpy(out, "\xEF\xBF\xBD", 3);
      out += 3, outLeft -= 3;
    }
  }
  iconv_close(converter);
  output.resize(out - output.data());
  return output;
}

// Every entry line (all but the header), or only the common words without their mark.
std::vector<std::u16string> entryLines(const std::string& utf8, bool every) {
  std::vector<std::u16string> entries;
  std::size_t start = utf8.find('\n');  // the first line is the file's header
  while (start != std::string::npos && start + 1 < utf8.size()) {
    std::size_t end = utf8.find('\n', start + 1);
    std::string_view line(utf8.data() + start + 1,
                          (end == std::string::npos ? utf8.size() : end) - start - 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (every) {
      if (!line.empty()) entries.push_back(fromUtf8(line));
    } else if (line.ends_with(kCommonMark)) {
      line.remove_suffix(kCommonMark.size() - 1);  // keep the "/" in front of "(P)/"
      entries.push_back(fromUtf8(line));
    }
    start = end;
  }
  return entries;
}

std::size_t headwordLength(const std::u16string& entry) {
  std::size_t blank = entry.find(u' ');
  return blank == std::u16string::npos ? entry.size() : blank;
}

std::string encodeDictionary(const std::vector<std::u16string>& entries,
                             const std::vector<std::size_t>& kept) {
  std::string bytes = "\xFF\xFE";
  auto put = [&bytes](char16_t unit) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  };
  for (std::size_t index : kept) {
    for (char16_t unit : entries[index]) put(unit);
    put(u'\r');
    put(u'\n');
  }
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  const bool full = argc == 4 && std::string_view(argv[1]) == "--full";
  if (argc != 3 && !full) {
    std::cerr << "usage: qvdict-build-edict [--full] SOURCE OUTPUT\n";
    return 2;
  }
  const std::string source = argv[argc - 2];
  const std::filesystem::path output = argv[argc - 1];

  std::string raw;
  if (!readFile(source, raw)) {
    std::cerr << "qvdict-build-edict: cannot read " << source << ": " << std::strerror(errno)
              << "\n  The EDICT word list comes with the Debian package 'edict' (apt-get install "
                 "edict).\n";
    return 1;
  }
  std::vector<std::u16string> entries = entryLines(eucJpToUtf8(raw), full);
  std::vector<std::size_t> order(entries.size());
  std::iota(order.begin(), order.end(), 0);
  if (full && entries.empty()) {
    std::cerr << "qvdict-build-edict: " << source << " holds no entry lines\n";
    return 1;
  }
  if (!full && entries.size() < kEntryCount) {
    std::cerr << "qvdict-build-edict: " << source << " holds only " << entries.size()
              << " common words; " << kEntryCount << " are needed\n";
    return 1;
  }

  if (!full) {
    std::stable_sort(order.begin(), order.end(), [&entries](std::size_t a, std::size_t b) {
      return headwordLength(entries[a]) < headwordLength(entries[b]);
    });
    order.resize(kEntryCount);
    std::sort(order.begin(), order.end());
  }

  const std::string bytes = encodeDictionary(entries, order);
  const std::filesystem::path partial = output.string() + ".partial";
  std::ofstream out(partial, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  std::error_code renamed;
  if (!out || (std::filesystem::rename(partial, output, renamed), renamed)) {
    std::cerr << "qvdict-build-edict: cannot write " << output.string() << "\n";
    std::filesystem::remove(partial);
    return 1;
  }
  if (full) {
    static qvdict::dictionary::EntryTable table;
    std::string problem =
        qvdict::dictionary::loadDictionary(output, table, qvdict::dictionary::LineCount::Whole);
    if (problem.empty())
      problem = qvdict::dictionary::writeTableIndex(table, output,
                                                    qvdict::dictionary::indexPathOf(output));
    if (!problem.empty()) {
      std::cerr << "qvdict-build-edict: " << problem << "\n";
      return 1;
    }
  }
  return 0;
}
