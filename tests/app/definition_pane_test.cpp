// The definition pane on the real program, with entries only a damaged dictionary holds.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "program_run.h"

using namespace place;

namespace {

// The install folder's dictionary with its first lines replaced by `lines` (UTF-16LE, CR LF).
void writeDictionaryStartingWith(const std::filesystem::path& file,
                                 const std::vector<std::u16string>& lines) {
  std::ifstream in(std::filesystem::path(QVDICT_INSTALL_DIR) / "edict.qvd", std::ios::binary);
  const std::string original{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::string lineEnd("\r\0\n\0", 4);
  std::size_t rest = 2;  // after the byte-order mark
  std::string bytes = original.substr(0, 2);
  for (const std::u16string& line : lines) {
    for (char16_t unit : line) {
      bytes += static_cast<char>(unit & 0xFF);
      bytes += static_cast<char>(unit >> 8);
    }
    bytes += lineEnd;
    do {  // the line it replaces, found on an even offset
      rest = original.find(lineEnd, rest) + lineEnd.size();
    } while (rest % 2 != 0);
  }
  std::filesystem::remove(file);
  std::ofstream(file, std::ios::binary) << bytes << original.substr(rest);
}

// How many separate bands of rows the gloss numbers' colour makes in their column (pixels row
// after row, `width` a row).
int numberBands(const std::vector<std::uint32_t>& column, int width) {
  int bands = 0;
  bool inBand = false;
  for (std::size_t row = 0; row * width < column.size(); ++row) {
    bool ink = false;
    for (int x = 0; x < width; ++x) {
      const std::uint32_t pixel = column[row * width + x];
      const int red = pixel >> 16 & 0xFF, green = pixel >> 8 & 0xFF, blue = pixel & 0xFF;
      ink = ink || (red > green + 60 && red > blue + 60);  // dark red, or its blend with the ground
    }
    if (ink && !inBand) ++bands;
    inBand = ink;
  }
  return bands;
}

}  // namespace

// An empty gloss field ("//") takes one line and keeps its number, as a one-line gloss would:
// the numbers stand where they stand for a gloss "x", each on its own line, never on each other.
TEST_F(ProgramTest, AnEmptyGlossTakesALineAndKeepsItsNumber) {
  writeDictionaryStartingWith(folder / "edict.qvd",
                              {u"空 [から] /zqvempty//third/", u"空 [から] /zqvfull/x/third/"});
  for (const char* word : {"zqvempty", "zqvfull"}) {
    const ProgramRun result =
        run("type " + std::string(word) + "\nkey RETURN\nwait 300\ntap " + kFirstRow +
                "\nwait 100\n" + shot(word + std::string(".png")) + "menu 40013\nprint-clipboard\n",
            "", word);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    ASSERT_EQ(linesOf(result.out), std::vector<std::string>{"空"}) << word << ": not shown";
  }
  const int numbers[4] = {18, 85, 31, 151};  // the numbers' column, from the first gloss's top
  const auto empty = shotPixels("zqvempty.png", numbers);
  ASSERT_FALSE(empty.empty());
  EXPECT_EQ(numberBands(empty, numbers[2] - numbers[0]), 3) << "1., 2. and 3. apart";
  EXPECT_EQ(empty, shotPixels("zqvfull.png", numbers));
}
