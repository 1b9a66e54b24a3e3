// Files: CreateFileW's modes and errors, reads and writes with their counts, sizes, positions,
// backslash paths and handle checks; renaming and removing files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/winapi.h"
#include "tests/hang_guard.h"
#include "tests/platform/system_fixture.h"

namespace {

// Share mode and template are fixed, so the calls below differ only in path, access and
// disposition.
HANDLE openFile(const std::u16string& path, DWORD access, DWORD disposition) {
  return CreateFileW(path.c_str(), access, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Keeps the forward slashes of TempFolder::file, so these tests also check that CreateFileW
// accepts paths written with '/'.
std::u16string wide(const std::string& path) { return fromUtf8(path); }

// One row of the open table: whether "f" already holds "old", the access and disposition passed,
// whether a handle comes back, the last error expected after the call, and what "f" holds
// afterwards.
struct OpenCase {
  const char* name;
  bool fileExists;
  DWORD access;
  DWORD disposition;
  bool opens;
  DWORD lastError;
  const char* contentAfter;  // null: no file afterwards
};
// Lets gtest print the row's name in failure messages instead of the struct's raw bytes.
void PrintTo(const OpenCase& c, std::ostream* out) { *out << c.name; }

class CreateFileModes : public ::testing::TestWithParam<OpenCase> {};

TEST_P(CreateFileModes, OpenOrFailAsWin32) {
  const OpenCase& c = GetParam();
  TempFolder folder;
  if (c.fileExists) writeFileBytes(folder.file("f"), {'o', 'l', 'd'});
  // A value no case expects, so the NO_ERROR rows prove that a successful open sets the last error
  // rather than leaving it as it was.
  SetLastError(12345);
  HANDLE h = openFile(wide(folder.file("f")), c.access, c.disposition);
  EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.opens);
  EXPECT_EQ(GetLastError(), c.lastError);
  // Closed only when opened, so the content check below reads the file after the handle is gone.
  if (h != INVALID_HANDLE_VALUE) {
    EXPECT_TRUE(CloseHandle(h));
  }
  // The content afterwards tells truncation from keeping. CREATE_ALWAYS on "old" must leave an
  // empty file, while OPEN_ALWAYS must leave "old".
  if (c.contentAfter) {
    std::vector<std::uint8_t> bytes = readFileBytes(folder.file("f"));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.contentAfter);
  } else {
    EXPECT_FALSE(std::filesystem::exists(folder.file("f")));
  }
}

// On a file that already exists, a successful CREATE_ALWAYS or OPEN_ALWAYS still reports
// ERROR_ALREADY_EXISTS. CREATE_NEW fails with ERROR_FILE_EXISTS. TRUNCATE_EXISTING and zero access
// are refused as bad parameters and leave "old" intact. The name generator makes each row's name
// its test name.
INSTANTIATE_TEST_SUITE_P(
    Table, CreateFileModes,
    ::testing::Values(
        OpenCase{"OpenExistingMissing", false, GENERIC_READ, OPEN_EXISTING, false,
                 ERROR_FILE_NOT_FOUND, nullptr},
        OpenCase{"OpenExistingPresent", true, GENERIC_READ, OPEN_EXISTING, true, NO_ERROR, "old"},
        OpenCase{"CreateAlwaysNew", false, GENERIC_WRITE, CREATE_ALWAYS, true, NO_ERROR, ""},
        OpenCase{"CreateAlwaysTruncates", true, GENERIC_WRITE, CREATE_ALWAYS, true,
                 ERROR_ALREADY_EXISTS, ""},
        OpenCase{"OpenAlwaysNew", false, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS, true, NO_ERROR,
                 ""},
        OpenCase{"OpenAlwaysKeeps", true, GENERIC_WRITE, OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS,
                 "old"},
        OpenCase{"CreateNewMakesTheFile", false, GENERIC_WRITE, CREATE_NEW, true, NO_ERROR, ""},
        OpenCase{"CreateNewOnExistingFails", true, GENERIC_WRITE, CREATE_NEW, false,
                 ERROR_FILE_EXISTS, "old"},
        OpenCase{"TruncateExistingRefused", true, GENERIC_WRITE, TRUNCATE_EXISTING, false,
                 ERROR_INVALID_PARAMETER, "old"},
        OpenCase{"NoAccessRefused", true, 0, OPEN_EXISTING, false, ERROR_INVALID_PARAMETER, "old"}),
    [](const ::testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

TEST(CreateFile, FailuresNameTheMissingFolderTheFolderItselfAndBadArguments) {
  TempFolder folder;
  // "nowhere" does not exist, so both the read open and the create must report the folder
  // (ERROR_PATH_NOT_FOUND), not the file.
  std::u16string inMissingFolder = wide(folder.file("nowhere/f"));
  EXPECT_EQ(openFile(inMissingFolder, GENERIC_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(openFile(inMissingFolder, GENERIC_WRITE, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

  // The temporary folder itself exists but is no file, so opening it is refused as access denied.
  EXPECT_EQ(openFile(wide(folder.path.string()), GENERIC_READ, OPEN_EXISTING),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);

  // Share mode 0x100 is not one the code accepts, so the call fails as a bad parameter even with
  // OPEN_ALWAYS.
  EXPECT_EQ(CreateFileW(wide(folder.file("f")).c_str(), GENERIC_READ, 0x100, nullptr, OPEN_ALWAYS,
                        0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // An empty path names no file, and its failure is reported as a missing path.
  EXPECT_EQ(openFile(u"", GENERIC_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

// open() of a FIFO waits for its other end: only regular files open, and a FIFO or a device is
// refused at once whatever the access and disposition.
TEST(CreateFile, AFifoOrADeviceIsRefusedWithoutWaiting) {
  TempFolder folder;
  ASSERT_EQ(mkfifo(folder.file("fifo").c_str(), 0600), 0);
  const HangGuard guard;
  // Two paths, three access modes and three dispositions give eighteen calls, and each must return
  // at once with access denied.
  for (const std::string& path : {folder.file("fifo"), std::string("/dev/null")}) {
    for (DWORD access : {GENERIC_READ, GENERIC_WRITE, GENERIC_READ | GENERIC_WRITE}) {
      for (DWORD disposition : {OPEN_EXISTING, OPEN_ALWAYS, CREATE_ALWAYS}) {
        HANDLE h = openFile(wide(path), access, disposition);
        EXPECT_EQ(h, INVALID_HANDLE_VALUE) << path << " " << access << " " << disposition;
        EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED)
            << path << " " << access << " " << disposition;
        // Closes a wrongly opened handle so that one failing case does not leak into the next.
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
      }
    }
  }
  // CREATE_ALWAYS must not have replaced the FIFO with a new regular file.
  EXPECT_FALSE(std::filesystem::is_regular_file(folder.file("fifo")));
}

TEST(CreateFile, UnwritableFileIsAccessDenied) {
  if (geteuid() == 0) GTEST_SKIP() << "root may write any file";
  TempFolder folder;
  writeFileBytes(folder.file("f"), {1});
  // Read-only for everyone, so a write open that would truncate must be refused.
  chmod(folder.file("f").c_str(), 0444);
  EXPECT_EQ(openFile(wide(folder.file("f")), GENERIC_WRITE, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

// The options file as the program writes and reads it: five 32-bit slots through a path
// written with backslashes.
TEST(FileIo, OptionsFileRoundTripThroughBackslashPath) {
  TempFolder folder;
  // Five 32-bit values, 20 bytes on disk.
  const std::int32_t written[5] = {1, -7, 0x12345678, 5, 0};
  // The backslash path from windowsPath must reach the same file that readFileBytes opens through
  // its slash path.
  HANDLE out =
      CreateFileW(folder.windowsPath("qvdict.opt").c_str(), GENERIC_WRITE, FILE_SHARE_WRITE,
                  nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(out, INVALID_HANDLE_VALUE);
  DWORD count = 0;
  EXPECT_TRUE(WriteFile(out, written, sizeof written, &count, nullptr));
  EXPECT_EQ(count, 20u);
  EXPECT_TRUE(CloseHandle(out));
  std::vector<std::uint8_t> bytes = readFileBytes(folder.file("qvdict.opt"));
  ASSERT_EQ(bytes.size(), 20u);
  EXPECT_EQ(bytes[4], 0xF9);  // little-endian -7
  // 0x12345678 stored little-endian puts its low byte 0x78 first, at offset 8 of the third slot.
  EXPECT_EQ(bytes[8], 0x78);

  std::int32_t read[5] = {};
  HANDLE in = CreateFileW(folder.windowsPath("qvdict.opt").c_str(), GENERIC_READ, FILE_SHARE_READ,
                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(in, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(ReadFile(in, read, sizeof read, &count, nullptr));
  EXPECT_EQ(count, 20u);
  EXPECT_TRUE(CloseHandle(in));
  EXPECT_TRUE(std::equal(std::begin(read), std::end(read), std::begin(written)));
}

TEST(FileIo, ShortReadAtEndThenZeroSizeAndPosition) {
  TempFolder folder;
  writeFileBytes(folder.file("short"), {1, 2, 3, 4, 5, 6, 7, 8});
  HANDLE h = openFile(wide(folder.file("short")), GENERIC_READ, OPEN_EXISTING);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  // Starts at 99 so that a GetFileSize which never writes the high part is caught.
  DWORD high = 99;
  EXPECT_EQ(GetFileSize(h, &high), 8u);
  EXPECT_EQ(high, 0u);

  std::uint8_t buffer[20] = {};
  DWORD count = 99;
  // Asking for 20 bytes of an 8-byte file is a short read that still succeeds with count 8. The
  // next read at the end succeeds with count 0.
  EXPECT_TRUE(ReadFile(h, buffer, 20, &count, nullptr));
  EXPECT_EQ(count, 8u);
  EXPECT_EQ(buffer[7], 8);
  EXPECT_TRUE(ReadFile(h, buffer, 20, &count, nullptr));
  EXPECT_EQ(count, 0u);

  // FILE_END -3 on 8 bytes gives 5. Reading one byte yields the value 6 and moves to 6.
  // FILE_CURRENT -1 returns to 5. FILE_BEGIN 2 gives 2. FILE_BEGIN -1 would be before the start
  // and fails with ERROR_NEGATIVE_SEEK.
  EXPECT_EQ(SetFilePointer(h, -3, nullptr, FILE_END), 5u);
  EXPECT_TRUE(ReadFile(h, buffer, 1, &count, nullptr));
  EXPECT_EQ(buffer[0], 6);
  EXPECT_EQ(SetFilePointer(h, -1, nullptr, FILE_CURRENT), 5u);
  EXPECT_EQ(SetFilePointer(h, 2, nullptr, FILE_BEGIN), 2u);
  EXPECT_EQ(SetFilePointer(h, -1, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);

  // Writing to a file opened for reading only.
  EXPECT_FALSE(WriteFile(h, buffer, 1, &count, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  // A failed write must also report zero bytes written.
  EXPECT_EQ(count, 0u);
  EXPECT_TRUE(CloseHandle(h));
}

TEST(FileIo, FlushWritesThroughAnOpenFile) {
  TempFolder folder;
  HANDLE h = openFile(wide(folder.file("f")), GENERIC_WRITE, CREATE_NEW);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD count = 0;
  EXPECT_TRUE(WriteFile(h, "abc", 3, &count, nullptr));
  // readFileBytes opens the file separately while h is still open, so the bytes must be on disk
  // after the flush, not only at close.
  EXPECT_TRUE(FlushFileBuffers(h));
  EXPECT_EQ(readFileBytes(folder.file("f")), (std::vector<std::uint8_t>{'a', 'b', 'c'}));
  EXPECT_TRUE(CloseHandle(h));
  // The same handle after CloseHandle is stale and must be rejected, not reused.
  EXPECT_FALSE(FlushFileBuffers(h));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

// A MoveFileExW of the file "from" (holding "new") to "to".
struct MoveCase {
  const char* name;
  bool toExists;  // "to" holds the file "old"
  bool toIsLink;  // "to" is a link to "target" (holding "kept" when toExists)
  // Passed to MoveFileExW as they stand.
  DWORD flags;
  bool moves;
  // Checked only when the move fails.
  DWORD lastError;
};

TEST(MoveFile, ReplacesOnlyWhenAskedAndALinkItselfNeverItsTarget) {
  // The "dangling link" row makes "to" a link whose target is never created. The last row passes a
  // flag the code does not accept.
  const MoveCase cases[] = {
      {"to a new name", false, false, 0, true, NO_ERROR},
      {"over a file, asked", true, false, MOVEFILE_REPLACE_EXISTING, true, NO_ERROR},
      {"over a file, not asked", true, false, 0, false, ERROR_ALREADY_EXISTS},
      {"over a link, asked", true, true, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH, true,
       NO_ERROR},
      {"over a dangling link, asked", false, true, MOVEFILE_REPLACE_EXISTING, true, NO_ERROR},
      {"over a link, not asked", true, true, 0, false, ERROR_ALREADY_EXISTS},
      {"unknown flag", false, false, 0x2, false, ERROR_INVALID_PARAMETER},
  };
  // Each row gets its own TempFolder, so no file from one row is seen by the next.
  for (const MoveCase& c : cases) {
    TempFolder folder;
    writeFileBytes(folder.file("from"), {'n', 'e', 'w'});
    if (c.toIsLink) {
      if (c.toExists) writeFileBytes(folder.file("target"), {'k', 'e', 'p', 't'});
      // create_symlink does not need the target to exist, which is how the dangling case is made.
      std::filesystem::create_symlink(folder.file("target"), folder.file("to"));
    } else if (c.toExists) {
      writeFileBytes(folder.file("to"), {'o', 'l', 'd'});
    }
    // Set to a value no row expects, so a failure that leaves the last error unset is caught.
    SetLastError(12345);
    EXPECT_EQ(MoveFileExW(folder.windowsPath("from").c_str(), folder.windowsPath("to").c_str(),
                          c.flags) != FALSE,
              c.moves)
        << c.name;
    if (!c.moves) {
      EXPECT_EQ(GetLastError(), c.lastError) << c.name;
    }
    // "from" must be gone exactly when the move succeeded, and untouched when it failed.
    EXPECT_EQ(std::filesystem::exists(folder.file("from")), !c.moves) << c.name;
    if (c.moves) {
      // A replaced link becomes the moved file itself; the move did not write "new" through the
      // link.
      EXPECT_FALSE(std::filesystem::is_symlink(folder.file("to"))) << c.name;
      EXPECT_EQ(readFileBytes(folder.file("to")), (std::vector<std::uint8_t>{'n', 'e', 'w'}))
          << c.name;
    }
    // The link's target keeps "kept" whether or not the move happened.
    if (c.toIsLink && c.toExists) {
      EXPECT_EQ(readFileBytes(folder.file("target")),
                (std::vector<std::uint8_t>{'k', 'e', 'p', 't'}))
          << c.name;
    }
    // A move over a dangling link must not create its target.
    if (c.toIsLink && !c.toExists) {
      EXPECT_FALSE(std::filesystem::exists(folder.file("target"))) << c.name;
    }
  }
}

TEST(MoveFile, FailuresNameTheMissingFileOrFolder) {
  TempFolder folder;
  writeFileBytes(folder.file("f"), {1});
  EXPECT_FALSE(
      MoveFileExW(folder.windowsPath("missing").c_str(), folder.windowsPath("g").c_str(), 0));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(
      MoveFileExW(folder.windowsPath("f").c_str(), folder.windowsPath("nowhere/g").c_str(), 0));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  // "folder" holds a subfolder. Even with MOVEFILE_REPLACE_EXISTING a file may not replace it, and
  // the source "f" stays.
  std::filesystem::create_directories(folder.file("folder/inside"));
  EXPECT_FALSE(MoveFileExW(folder.windowsPath("f").c_str(), folder.windowsPath("folder").c_str(),
                           MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_TRUE(std::filesystem::exists(folder.file("f")));
}

TEST(DeleteFile, RemovesAFileOrALinkButNoFolder) {
  TempFolder folder;
  writeFileBytes(folder.file("f"), {1});
  writeFileBytes(folder.file("target"), {2});
  std::filesystem::create_symlink(folder.file("target"), folder.file("link"));
  std::filesystem::create_directory(folder.file("folder"));
  EXPECT_TRUE(DeleteFileW(folder.windowsPath("f").c_str()));
  EXPECT_FALSE(std::filesystem::exists(folder.file("f")));
  // Removes the link only; the check on "target" below proves its content of 2 survives.
  EXPECT_TRUE(DeleteFileW(folder.windowsPath("link").c_str()));
  EXPECT_FALSE(std::filesystem::is_symlink(folder.file("link")));
  EXPECT_EQ(readFileBytes(folder.file("target")), std::vector<std::uint8_t>{2});
  // The second delete of "f" finds nothing.
  EXPECT_FALSE(DeleteFileW(folder.windowsPath("f").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  // DeleteFileW refuses folders with access denied and leaves them in place.
  EXPECT_FALSE(DeleteFileW(folder.windowsPath("folder").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_TRUE(std::filesystem::is_directory(folder.file("folder")));
}

TEST(FileHandles, StaleForeignAndInvalidHandlesFailCleanly) {
  TempFolder folder;
  HANDLE h = openFile(wide(folder.file("f")), GENERIC_WRITE, CREATE_ALWAYS);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(CloseHandle(h));

  // A live handle of another kind, used to show file calls reject it without touching it.
  HBRUSH brush = CreateSolidBrush(0);
  std::uint8_t byte = 0;
  int local = 0;
  // A closed file handle, the invalid value, null, a brush and the address of a local int. None of
  // them may be read, written, sized or closed.
  for (HANDLE bad : {h, INVALID_HANDLE_VALUE, static_cast<HANDLE>(nullptr),
                     static_cast<HANDLE>(brush), static_cast<HANDLE>(&local)}) {
    // Starts non-zero so the test shows that a failed read sets count to 0.
    DWORD count = 77;
    EXPECT_FALSE(ReadFile(bad, &byte, 1, &count, nullptr));
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(WriteFile(bad, &byte, 1, &count, nullptr));
    EXPECT_EQ(GetFileSize(bad, nullptr), INVALID_FILE_SIZE);
    // CloseHandle must fail even for the brush. DeleteObject below then succeeds, showing the
    // brush was still alive.
    EXPECT_FALSE(CloseHandle(bad));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  }
  EXPECT_TRUE(DeleteObject(brush));
}

}  // namespace
