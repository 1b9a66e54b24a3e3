// The program's registered resources (strings, typed resources) and the program file's name.
#include <gtest/gtest.h>

#include "platform/winapi.h"
#include "tests/platform/system_fixture.h"

namespace {

// size is the buffer length passed in, result the expected return, and buffer the expected text.
struct LoadStringCase {
  int size;
  int result;
  std::u16string buffer;
};
void PrintTo(const LoadStringCase& c, std::ostream* out) { *out << "buffer of " << c.size; }

class LoadStringSizes : public ::testing::TestWithParam<LoadStringCase> {};

TEST_P(LoadStringSizes, CopiesAndCutsWithTerminator) {
  deviceRegisterStringTable({{1, u"Japanese Dictionary"}});
  const LoadStringCase& c = GetParam();
  WCHAR buffer[40];
  // The '#' fill shows whether anything was written past the terminator.
  std::fill(std::begin(buffer), std::end(buffer), u'#');
  EXPECT_EQ(LoadStringW(GetModuleHandleW(nullptr), 1, buffer, c.size), c.result);
  EXPECT_EQ(std::u16string(buffer), c.buffer);
  EXPECT_EQ(buffer[c.buffer.size() + 1], u'#') << "wrote past the terminator";
}

// The text has 19 characters. A buffer of 20 holds it all; 19 cuts it to 18 plus the terminator; 1
// leaves room only for the terminator, so the return is 0.
INSTANTIATE_TEST_SUITE_P(Table, LoadStringSizes,
                         ::testing::Values(LoadStringCase{100, 19, u"Japanese Dictionary"},
                                           LoadStringCase{20, 19, u"Japanese Dictionary"},
                                           LoadStringCase{19, 18, u"Japanese Dictionar"},
                                           LoadStringCase{9, 8, u"Japanese"},
                                           LoadStringCase{1, 0, u""}));

TEST(LoadString, MissingStringZeroSizeAndOtherModules) {
  deviceRegisterStringTable({{104, u"Tasks"}, {111, u"Options"}});
  WCHAR buffer[10] = u"xyz";
  // A missing ID returns 0 and still writes an empty string.
  EXPECT_EQ(LoadStringW(nullptr, 3, buffer, 10), 0);
  EXPECT_EQ(buffer[0], 0);

  // Size 0 hands out the stored text itself.
  LPCWSTR stored = nullptr;
  // Size 0 stores a pointer to the stored text in the buffer and returns its length. The text is
  // read by that length because no terminator is checked.
  EXPECT_EQ(LoadStringW(nullptr, 111, reinterpret_cast<LPWSTR>(&stored), 0), 7);
  EXPECT_EQ(std::u16string(stored, 7), u"Options");

  EXPECT_EQ(LoadStringW(nullptr, 104, buffer, 10), 5);
  // An unknown module handle gives 0.
  EXPECT_EQ(LoadStringW(reinterpret_cast<HINSTANCE>(0x4321), 104, buffer, 10), 0);
}

TEST(FindResource, TextResourceRoundTripsByNameAndNumberType) {
  std::vector<BYTE> about = {0xFF, 0xFE, 'H', 0, 'i', 0, '\r', 0, '\n', 0};
  deviceRegisterResource(u"TEXT", 51000, about);
  deviceRegisterResource(RT_RCDATA, 102, {102, 0, 3, 0});
  HMODULE program = GetModuleHandleW(nullptr);

  // The type name is matched without regard to case.
  for (LPCWSTR type : {u"TEXT", u"text", u"Text"}) {
    HRSRC found = FindResourceW(program, MAKEINTRESOURCEW(51000), type);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(SizeofResource(program, found), about.size());
    const BYTE* bytes = static_cast<const BYTE*>(LockResource(LoadResource(program, found)));
    ASSERT_NE(bytes, nullptr);
    EXPECT_TRUE(std::equal(about.begin(), about.end(), bytes));
  }
  // The string "#102" names the numeric ID 102.
  HRSRC menuBar = FindResourceW(nullptr, u"#102", RT_RCDATA);
  ASSERT_NE(menuBar, nullptr);
  EXPECT_EQ(SizeofResource(nullptr, menuBar), 4u);
  EXPECT_EQ(static_cast<const BYTE*>(LockResource(LoadResource(nullptr, menuBar)))[0], 102);

  EXPECT_EQ(FindResourceW(program, MAKEINTRESOURCEW(51001), u"TEXT"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
  // The ID exists, but not under this type.
  EXPECT_EQ(FindResourceW(program, MAKEINTRESOURCEW(51000), RT_RCDATA), nullptr);
  EXPECT_EQ(FindResourceW(reinterpret_cast<HMODULE>(0x4321), MAKEINTRESOURCEW(51000), u"TEXT"),
            nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  int local = 0;
  // Pointers that did not come from the resource calls are refused.
  EXPECT_EQ(LockResource(&local), nullptr);
  EXPECT_EQ(SizeofResource(nullptr, reinterpret_cast<HRSRC>(&local)), 0u);
}

TEST(ResourceNames, NumbersTravelInThePointer) {
  EXPECT_TRUE(IS_INTRESOURCE(MAKEINTRESOURCEW(65535)));
  EXPECT_TRUE(IS_INTRESOURCE(RT_RCDATA));
  EXPECT_FALSE(IS_INTRESOURCE(u"TEXT"));
  // MAKEINTRESOURCEW keeps the number as the pointer value itself.
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(MAKEINTRESOURCEW(102)), 102u);
}

class ModuleFileName : public ::testing::Test {
 protected:
  // Restores the default so later tests see the executable's own path.
  void TearDown() override { deviceSetInstallDirectory(""); }
};

TEST_F(ModuleFileName, WithoutInstallDirectoryIsTheExecutableWithBackslashes) {
  // The running executable's path with "/" turned into "\".
  std::u16string expected = fromUtf8(std::filesystem::read_symlink("/proc/self/exe").string());
  std::replace(expected.begin(), expected.end(), u'/', u'\\');
  WCHAR buffer[260];
  // The return is the length without the terminator.
  EXPECT_EQ(GetModuleFileNameW(nullptr, buffer, 260), expected.size());
  EXPECT_EQ(std::u16string(buffer), expected);
  EXPECT_EQ(GetModuleFileNameW(GetModuleHandleW(nullptr), buffer, 260), expected.size());
}

TEST_F(ModuleFileName, InstallDirectoryNamesTheProgramInsideItAndCutsToTheBuffer) {
  TempFolder folder;
  // With the install directory set, the program's file is qvdict inside it.
  deviceSetInstallDirectory(folder.path.string() + "/");
  std::u16string expected = folder.windowsPath("qvdict");
  WCHAR buffer[260];
  ASSERT_EQ(GetModuleFileNameW(nullptr, buffer, 260), expected.size());
  EXPECT_EQ(std::u16string(buffer), expected);
  EXPECT_EQ(deviceProgramPath(), folder.file("qvdict"));

  // Exactly the length: no room for the terminator, so cut by one.
  DWORD n = static_cast<DWORD>(expected.size());
  // Exactly the length leaves no room for the terminator: n - 1 characters plus the terminator are
  // written, the return is n and the error is set. A buffer of 5 likewise holds 4 characters and
  // returns 5, while n + 1 holds the whole name and returns n.
  EXPECT_EQ(GetModuleFileNameW(nullptr, buffer, n), n);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(std::u16string(buffer), expected.substr(0, n - 1));
  EXPECT_EQ(GetModuleFileNameW(nullptr, buffer, 5), 5u);
  EXPECT_EQ(std::u16string(buffer), expected.substr(0, 4));
  EXPECT_EQ(GetModuleFileNameW(nullptr, buffer, n + 1), n);
  EXPECT_EQ(GetModuleFileNameW(reinterpret_cast<HMODULE>(0x4321), buffer, 260), 0u);

  // The program's own way of finding its folder: cut after the last backslash.
  std::u16string path(buffer, GetModuleFileNameW(nullptr, buffer, 260));
  // Keeps the trailing backslash so file names can be appended directly.
  std::u16string dir = path.substr(0, path.rfind(u'\\') + 1);
  HANDLE h = CreateFileW((dir + u"edict.qvd").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0,
                         nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
  EXPECT_TRUE(std::filesystem::exists(folder.file("edict.qvd")));
}

}  // namespace
