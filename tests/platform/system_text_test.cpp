// wsprintfW, the lstr helpers and local memory.
#include <gtest/gtest.h>

#include "common/utf8.h"
#include "platform/winapi.h"

namespace {

// wsprintfW returns the number of characters written, not counting the terminating zero:
// "res/6.wav" has 9 characters, so the first call returns 9.
TEST(Wsprintf, FormatsTheProgramsTexts) {
  WCHAR buffer[260];
  EXPECT_EQ(wsprintfW(buffer, u"res/%d.wav", 6), 9);
  EXPECT_EQ(std::u16string(buffer), u"res/6.wav");
  wsprintfW(buffer, u"Build: %d.%d.%d", 1, 0, 554);
  EXPECT_EQ(std::u16string(buffer), u"Build: 1.0.554");
  wsprintfW(buffer, u"(%d seach results)", 19974);
  EXPECT_EQ(std::u16string(buffer), u"(19974 seach results)");
  wsprintfW(buffer, u"%d.", 10);
  EXPECT_EQ(std::u16string(buffer), u"10.");
}

// One row of the integer table: a format with a single conversion, the int passed to it, and the
// exact text wsprintfW must produce.
struct FormatCase {
  const char16_t* format;
  int value;
  const char16_t* expected;
};
// Lets gtest print a failing parameter as its format in UTF-8 followed by its value, instead of
// the struct's raw bytes.
void PrintTo(const FormatCase& c, std::ostream* out) {
  *out << toUtf8(c.format) << " of " << c.value;
}

class WsprintfIntegers : public ::testing::TestWithParam<FormatCase> {};

TEST_P(WsprintfIntegers, Convert) {
  WCHAR buffer[64];
  const FormatCase& c = GetParam();
  int n = wsprintfW(buffer, c.format, c.value);
  EXPECT_EQ(std::u16string(buffer), c.expected);
  // The returned count must match the expected text's length, so padding or sign errors show in
  // the count as well as in the text.
  EXPECT_EQ(n, static_cast<int>(std::u16string(c.expected).size()));
}

// Edge cases: INT32_MIN prints its full magnitude; -1 under %u prints as unsigned 32-bit; %hd
// narrows 65535 to a short and prints -1; an unknown conversion such as %q prints the letter
// itself; a lone trailing % prints nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, WsprintfIntegers,
    ::testing::Values(FormatCase{u"%d", -42, u"-42"}, FormatCase{u"%i", 7, u"7"},
                      FormatCase{u"%d", INT32_MIN, u"-2147483648"},
                      FormatCase{u"%u", -1, u"4294967295"}, FormatCase{u"%x", 0xBEEF, u"beef"},
                      FormatCase{u"%X", 0xBEEF, u"BEEF"}, FormatCase{u"%#x", 255, u"0xff"},
                      FormatCase{u"%5d", 42, u"   42"}, FormatCase{u"%-5d|", 42, u"42   |"},
                      FormatCase{u"%05d", -42, u"-0042"}, FormatCase{u"%.3d", 5, u"005"},
                      FormatCase{u"%ld", 123456, u"123456"}, FormatCase{u"%hd", 65535, u"-1"},
                      FormatCase{u"100%%", 0, u"100%"}, FormatCase{u"%c", u'\u3042', u"\u3042"},
                      FormatCase{u"%q", 0, u"q"}, FormatCase{u"end%", 0, u"end"}));

TEST(Wsprintf, TextsAndTheOutputLimit) {
  WCHAR buffer[2048];
  // Both %hs and %S are given narrow char strings here, and both are expected to print them as
  // text.
  wsprintfW(buffer, u"[%s][%5s][%-4s][%.2s][%hs][%S]", u"日本", u"ab", u"c", u"xyz", "narrow",
            "wide?");
  EXPECT_EQ(std::u16string(buffer), u"[日本][   ab][c   ][xy][narrow][wide?]");
  wsprintfW(buffer, u"%s", static_cast<LPCWSTR>(nullptr));
  EXPECT_EQ(std::u16string(buffer), u"(null)");

  // The buffer is pre-filled with '#' so the last check can see that nothing is written after the
  // terminator. The 1501-character result is cut to WSPRINTF_LIMIT - 1 characters, and the return
  // value is that cut length.
  std::u16string longText(1500, u'a');
  std::fill(std::begin(buffer), std::end(buffer), u'#');
  EXPECT_EQ(wsprintfW(buffer, u"%s!", longText.c_str()), WSPRINTF_LIMIT - 1);
  EXPECT_EQ(buffer[WSPRINTF_LIMIT - 1], 0);
  EXPECT_EQ(buffer[WSPRINTF_LIMIT], u'#');
}

TEST(Lstr, LengthCopyCutAndAppend) {
  WCHAR buffer[16];
  EXPECT_EQ(lstrlenW(u"edict.qvd"), 9);
  // A null string has length 0. lstrcpyW returns its destination. lstrcatW appends at the existing
  // terminator.
  EXPECT_EQ(lstrlenW(nullptr), 0);
  EXPECT_EQ(lstrcpyW(buffer, u"\\home\\"), buffer);
  EXPECT_EQ(std::u16string(lstrcatW(buffer, u"ag.dll")), u"\\home\\ag.dll");
  // The count includes the terminator: 4 copies "abc" and then the zero.
  EXPECT_EQ(std::u16string(lstrcpynW(buffer, u"abcdef", 4)), u"abc");
}

TEST(LocalMemory, FixedZeroedBlocksAndForeignPointers) {
  // LPTR gives a fixed block filled with zeros, so all 64 bytes count as 0.
  BYTE* block = static_cast<BYTE*>(LocalAlloc(LPTR, 64));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(std::count(block, block + 64, 0), 64);
  EXPECT_EQ(LocalSize(block), 64u);
  HLOCAL fixed = LocalAlloc(LMEM_FIXED, 10);
  ASSERT_NE(fixed, nullptr);
  // LocalFree returns null on success, and LocalSize of a freed block is 0.
  EXPECT_EQ(LocalFree(fixed), nullptr);
  EXPECT_EQ(LocalFree(block), nullptr);
  EXPECT_EQ(LocalSize(block), 0u);

  int local = 0;
  // A pointer that LocalAlloc did not return is handed back unfreed, with ERROR_INVALID_HANDLE.
  // LMEM_MOVEABLE is refused with ERROR_INVALID_PARAMETER.
  EXPECT_EQ(LocalFree(&local), &local);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_EQ(LocalAlloc(LMEM_MOVEABLE, 8), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

}  // namespace
