// Paths between the host and the device: every host byte string survives the trip to the
// device's UTF-16 paths and back, and the program finds its own folder by the last "\" of its
// file's path whatever bytes the folder's name holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "platform/system/paths.h"
#include "platform/winapi.h"
#include "tests/platform/system_fixture.h"

namespace {

std::string hex(const std::string& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char byte : bytes) out += std::string{kDigits[byte >> 4], kDigits[byte & 15], ' '};
  return out;
}

}  // namespace

TEST(DevicePaths, HostBytesThatAreNoUtf8OrABackslashBecomeMarkedUnits) {
  const struct {
    const char* name;
    std::string host;
    std::u16string device;
  } cases[] = {
      {"plain", "/tmp/qvdict", u"\\tmp\\qvdict"},
      {"UTF-8 text", "/辞書/é x", u"\\辞書\\é x"},
      {"outside the BMP", "/\xF0\x9F\x98\x80", u"\\\U0001F600"},
      {"backslash in a name", "/a\\b",
       u"\\a\xDC5C"
       u"b"},
      {"byte that is no UTF-8", "/x\xFFy",
       u"\\x\xDCFF"
       u"y"},
      {"character cut short", "/\xE6\xB0", u"\\\xDCE6\xDCB0"},
      {"overlong slash", "/\xC0\xAF", u"\\\xDCC0\xDCAF"},
      {"encoded surrogate", "/\xED\xA0\x80", u"\\\xDCED\xDCA0\xDC80"},
      {"above U+10FFFF", "/\xF4\x90\x80\x80", u"\\\xDCF4\xDC90\xDC80\xDC80"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(devicePath(c.host), c.device) << c.name;
    EXPECT_EQ(hostPath(c.device.c_str()), c.host) << c.name;
  }
}

// All names of one and two bytes, and names strung together from pieces that make and break
// UTF-8 characters; each byte is anything but NUL and "/".
TEST(DevicePaths, EveryHostNameSurvivesTheRoundTrip) {
  std::vector<std::string> names;
  for (int first = 1; first < 256; ++first) {
    if (first == '/') continue;
    names.push_back(std::string(1, static_cast<char>(first)));
    for (int second = 1; second < 256; ++second) {
      if (second != '/')
        names.push_back(std::string{static_cast<char>(first), static_cast<char>(second)});
    }
  }
  const std::string pieces[] = {
      "a",    " ",    "\\",   "\xC3\xA9", "\xE6\xB0\xB4", "\xF0\x9F\x98\x80",
      "\x80", "\xC3", "\xE6", "\xF0",     "\xED",         "\xA0\x80",
      "\xFF", "\xDC"};
  std::mt19937 random(2024);
  std::uniform_int_distribution<std::size_t> piece(0, std::size(pieces) - 1);
  std::uniform_int_distribution<int> count(2, 8);
  for (int i = 0; i < 20000; ++i) {
    std::string name;
    for (int n = count(random); n > 0; --n) name += pieces[piece(random)];
    names.push_back(name);
  }
  for (const std::string& name : names) {
    const std::string host = "/folder/" + name + "/file";
    const std::u16string device = devicePath(host);
    ASSERT_EQ(hostPath(device.c_str()), host) << hex(name);
    ASSERT_EQ(std::count(device.begin(), device.end(), u'\\'), 3) << hex(name);
    ASSERT_EQ(std::count(device.begin(), device.end(), u'/'), 0) << hex(name);
  }
}

// Device paths no host name gives: both separators, and lone surrogates, which are written in
// their three-byte form, never as a NUL, a "/" or a byte of the host's own.
TEST(DevicePaths, TheProgramsSeparatorsAndLoneSurrogatesOnTheHost) {
  const struct {
    std::u16string device;
    std::string host;
  } cases[] = {
      {u"a/b\\c", "a/b/c"},        {u"\xD800", "\xED\xA0\x80"}, {u"\xDC41", "\xED\xB1\x81"},
      {u"\xDC2F", "\xED\xB0\xAF"}, {u"\xDC00", "\xED\xB0\x80"},
  };
  for (const auto& c : cases) EXPECT_EQ(hostPath(c.device.c_str()), c.host) << hex(c.host);
  EXPECT_EQ(hostPath(nullptr), "");
}

// As the program does: cut the program file's path after its last "\" and append the names of
// its files to that.
TEST(DevicePaths, AProgramFolderNamedWithABackslashASpaceAndAnOddByteIsFoundAgain) {
  TempFolder folder;
  const std::string odd = folder.file("a\\b c\xFF");
  std::filesystem::create_directory(odd);
  deviceSetInstallDirectory(odd);
  WCHAR buffer[260];
  const std::u16string path(buffer, GetModuleFileNameW(nullptr, buffer, 260));
  deviceSetInstallDirectory("");
  EXPECT_TRUE(
      path.ends_with(u"\\a\xDC5C"
                     u"b c\xDCFF\\qvdict"))
      << toUtf8(path);
  const std::u16string directory = path.substr(0, path.rfind(u'\\') + 1);
  HANDLE file = CreateFileW((directory + u"edict.qvd").c_str(), GENERIC_WRITE, 0, nullptr,
                            CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(CloseHandle(file));
  EXPECT_TRUE(std::filesystem::is_regular_file(odd + "/edict.qvd"));
  EXPECT_EQ(deviceHostPath((directory + u"help/help.htm").c_str()), odd + "/help/help.htm");
}
