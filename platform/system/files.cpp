// Files on the host's file system behind Win32 file handles.
#include "platform/system/files.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <unordered_map>

#include "platform/system/handles.h"
#include "platform/system/paths.h"

namespace {

// The state behind one file handle: the host descriptor, owned from CreateFileW until CloseHandle
// closes it.
struct OpenFile {
  int descriptor = -1;
};

// Handle values from nextHandleValue map to their files; an entry lives from CreateFileW's success
// until CloseHandle erases it.
std::unordered_map<std::uintptr_t, OpenFile>& openFiles() {
  static std::unordered_map<std::uintptr_t, OpenFile> files;
  return files;
}

// Sets ERROR_INVALID_HANDLE for an unknown or closed handle, so callers can return FALSE with no
// error of their own; the pointer stays valid until the entry is erased.
OpenFile* findFile(HANDLE handle) {
  auto found = openFiles().find(valueOfHandle(handle));
  if (found == openFiles().end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return &found->second;
}

// The folder that holds the file a path names.
std::string folderOf(const std::string& path) {
  const std::string::size_type slash = path.rfind('/');
  // "/a/b" gives "/a", "/b" gives "/", and a bare "b" gives "." (the working folder).
  return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

bool isFolder(const std::string& path) {
  struct stat info {};
  // stat follows symbolic links, so a link to a folder counts as a folder.
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A missing file whose folder exists is "file not found"; a missing folder "path not found".
DWORD errorOfOpen(int error, const std::string& path) {
  switch (error) {
    // For "/tmp/x/y.txt": with /tmp/x present the file is not found; with /tmp/x missing the path
    // is not found.
    case ENOENT: return isFolder(folderOf(path)) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EEXIST: return ERROR_FILE_EXISTS;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY:
    case ENXIO:  // a FIFO opened for writing without a reader, a device without its driver
    case ENODEV:
    case ENOTEMPTY:
    case EBUSY: return ERROR_ACCESS_DENIED;
    case EROFS: return ERROR_WRITE_PROTECT;  // a read-only file system
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case ENOSPC: return ERROR_DISK_FULL;
    default: return ERROR_GEN_FAILURE;
  }
}

// Errors of reads, writes and fsync; only a descriptor opened the other way and a full disk get
// codes of their own.
DWORD errorOfTransfer(int error) {
  switch (error) {
    case EBADF:
      return ERROR_ACCESS_DENIED;  // reading a file opened for writing only, or the reverse
    case ENOSPC: return ERROR_DISK_FULL;
    default: return ERROR_GEN_FAILURE;
  }
}

}  // namespace

HANDLE CreateFileW(LPCWSTR path, DWORD desiredAccess, DWORD shareMode, LPSECURITY_ATTRIBUTES,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE) {
  const DWORD readWrite = GENERIC_READ | GENERIC_WRITE;
  const DWORD shareFlags = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  bool knownDisposition = creationDisposition == OPEN_EXISTING ||
                          creationDisposition == CREATE_ALWAYS ||
                          creationDisposition == OPEN_ALWAYS || creationDisposition == CREATE_NEW;
  // Anything outside the supported subset is refused before the file system is touched: no access
  // bit, any bit besides read and write, unknown sharing bits, TRUNCATE_EXISTING or any other
  // unknown disposition, any attribute but FILE_ATTRIBUTE_NORMAL.
  if (!path || (desiredAccess & readWrite) == 0 || (desiredAccess & ~readWrite) != 0 ||
      (shareMode & ~shareFlags) != 0 || !knownDisposition ||
      (flagsAndAttributes != 0 && flagsAndAttributes != FILE_ATTRIBUTE_NORMAL)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  std::string file = hostPath(path);
  // An empty host path, which hostPath gives when it has no name for the path, counts as path not
  // found.
  if (file.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  // Folders are refused before open, with the same ERROR_ACCESS_DENIED as other files that are not
  // regular.
  if (isFolder(file)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  // O_NONBLOCK: opening a FIFO would otherwise wait for its other end; what is not a regular
  // file is closed again below. Reads and writes of a regular file never block anyway.
  int flags = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  // Read and write together give O_RDWR, write alone O_WRONLY, read alone O_RDONLY.
  flags |=
      desiredAccess == readWrite ? O_RDWR : (desiredAccess == GENERIC_WRITE ? O_WRONLY : O_RDONLY);
  // OPEN_EXISTING adds no creation flags, so a missing file fails in open with ENOENT.
  if (creationDisposition == CREATE_ALWAYS) flags |= O_CREAT | O_TRUNC;
  if (creationDisposition == OPEN_ALWAYS) flags |= O_CREAT;
  // O_EXCL fails with EEXIST when anything has the name, a symbolic link too, which errorOfOpen
  // turns into ERROR_FILE_EXISTS.
  if (creationDisposition == CREATE_NEW) flags |= O_CREAT | O_EXCL;
  // Checked before open so a success can tell whether the file was already there; access follows
  // links, so a dangling link counts as absent.
  bool existed = access(file.c_str(), F_OK) == 0;
  // The process umask narrows 0666 for a newly created file.
  int descriptor = open(file.c_str(), flags, 0666);
  if (descriptor < 0) {
    SetLastError(errorOfOpen(errno, file));
    return INVALID_HANDLE_VALUE;
  }
  struct stat info {};
  // The kind is known only once open; a FIFO, device or socket, opened without blocking, is closed
  // again here.
  if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(descriptor);
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  std::uintptr_t value = nextHandleValue();
  openFiles().emplace(value, OpenFile{descriptor});
  const bool mayExist = creationDisposition == CREATE_ALWAYS || creationDisposition == OPEN_ALWAYS;
  // Success always sets last error: ERROR_ALREADY_EXISTS when CREATE_ALWAYS or OPEN_ALWAYS met an
  // existing file, else NO_ERROR.
  SetLastError(existed && mayExist ? ERROR_ALREADY_EXISTS : NO_ERROR);
  return handleOfValue<HANDLE>(value);
}

BOOL ReadFile(HANDLE handle, LPVOID buffer, DWORD count, LPDWORD bytesRead,
              LPOVERLAPPED overlapped) {
  // Zeroed first so every early failure reports 0 bytes.
  if (bytesRead) *bytesRead = 0;
  OpenFile* file = findFile(handle);
  if (!file) return FALSE;
  if (overlapped || (!buffer && count > 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DWORD done = 0;
  // read may return less than asked, so the loop goes on until `count`, end of file or an error,
  // retrying interrupted calls. Asking 100 with 60 left reads 60, then 0, and succeeds with 60.
  while (done < count) {
    ssize_t n = read(file->descriptor, static_cast<BYTE*>(buffer) + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      SetLastError(errorOfTransfer(errno));
      // A failing read still reports the bytes already copied into the buffer.
      if (bytesRead) *bytesRead = done;
      return FALSE;
    }
    if (n == 0) break;
    done += static_cast<DWORD>(n);
  }
  if (bytesRead) *bytesRead = done;
  return TRUE;
}

BOOL WriteFile(HANDLE handle, LPCVOID buffer, DWORD count, LPDWORD bytesWritten,
               LPOVERLAPPED overlapped) {
  if (bytesWritten) *bytesWritten = 0;
  OpenFile* file = findFile(handle);
  if (!file) return FALSE;
  if (overlapped || (!buffer && count > 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DWORD done = 0;
  while (done < count) {
    ssize_t n = write(file->descriptor, static_cast<const BYTE*>(buffer) + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    // A write that moves 0 bytes of a nonzero request is reported as a full disk instead of being
    // retried.
    if (n <= 0) {
      SetLastError(n < 0 ? errorOfTransfer(errno) : ERROR_DISK_FULL);
      if (bytesWritten) *bytesWritten = done;
      return FALSE;
    }
    done += static_cast<DWORD>(n);
  }
  if (bytesWritten) *bytesWritten = done;
  return TRUE;
}

DWORD GetFileSize(HANDLE handle, LPDWORD sizeHigh) {
  OpenFile* file = findFile(handle);
  struct stat info {};
  // An unknown handle already has ERROR_INVALID_HANDLE from findFile; only a failing fstat sets
  // ERROR_GEN_FAILURE.
  if (!file || fstat(file->descriptor, &info) != 0) {
    if (file) SetLastError(ERROR_GEN_FAILURE);
    return INVALID_FILE_SIZE;
  }
  auto size = static_cast<std::uint64_t>(info.st_size);
  // A 5 GiB file (0x140000000) gives high part 1 and low part 0x40000000.
  if (sizeHigh) *sizeHigh = static_cast<DWORD>(size >> 32);
  if (static_cast<DWORD>(size) == INVALID_FILE_SIZE) SetLastError(NO_ERROR);
  return static_cast<DWORD>(size);
}

DWORD SetFilePointer(HANDLE handle, LONG distance, PLONG distanceHigh, DWORD moveMethod) {
  OpenFile* file = findFile(handle);
  if (!file) return INVALID_SET_FILE_POINTER;
  // Indexed by the move method: FILE_BEGIN 0, FILE_CURRENT 1, FILE_END 2, so the check below keeps
  // the index in range.
  static constexpr int whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  if (moveMethod > FILE_END) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  // With distanceHigh the two halves make one signed 64-bit distance, so high -1 and low
  // 0xFFFFFFF6 is -10; without it `distance` is a signed 32-bit value alone.
  std::int64_t offset =
      distanceHigh ? static_cast<std::int64_t>(
                         (static_cast<std::uint64_t>(static_cast<DWORD>(*distanceHigh)) << 32) |
                         static_cast<DWORD>(distance))
                   : distance;
  // FILE_CURRENT and FILE_END take their base from an lseek by 0; the new position is then set
  // from the start of the file.
  std::int64_t base = moveMethod == FILE_BEGIN ? 0 : lseek(file->descriptor, 0, whence[moveMethod]);
  // A target before the start fails: at position 5, FILE_CURRENT with -10 gives -5 and
  // ERROR_NEGATIVE_SEEK.
  if (base < 0 || base + offset < 0) {
    SetLastError(ERROR_NEGATIVE_SEEK);
    return INVALID_SET_FILE_POINTER;
  }
  off_t position = lseek(file->descriptor, static_cast<off_t>(base + offset), SEEK_SET);
  if (position < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  // The high 32 bits of the new position go back through distanceHigh, so callers can seek past 4
  // GiB.
  if (distanceHigh) *distanceHigh = static_cast<LONG>(static_cast<std::uint64_t>(position) >> 32);
  if (static_cast<DWORD>(position) == INVALID_SET_FILE_POINTER) SetLastError(NO_ERROR);
  return static_cast<DWORD>(position);
}

BOOL CloseHandle(HANDLE handle) {
  OpenFile* file = findFile(handle);
  if (!file) return FALSE;
  close(file->descriptor);
  // Once erased, the same handle value fails in findFile with ERROR_INVALID_HANDLE.
  openFiles().erase(valueOfHandle(handle));
  return TRUE;
}

BOOL FlushFileBuffers(HANDLE handle) {
  OpenFile* file = findFile(handle);
  if (!file) return FALSE;
  if (fsync(file->descriptor) != 0) {
    SetLastError(errorOfTransfer(errno));
    return FALSE;
  }
  return TRUE;
}

BOOL MoveFileExW(LPCWSTR existingName, LPCWSTR newName, DWORD flags) {
  if (!existingName || !newName ||
      (flags & ~(MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::string from = hostPath(existingName);
  const std::string to = hostPath(newName);
  if (from.empty() || to.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  // Without MOVEFILE_REPLACE_EXISTING, RENAME_NOREPLACE makes the existence check and the rename
  // one step, failing with EEXIST when the new name is taken.
  const int moved = (flags & MOVEFILE_REPLACE_EXISTING)
                        ? rename(from.c_str(), to.c_str())
                        : renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
  if (moved != 0) {
    const int error = errno;
    struct stat info {};
    // ENOENT can mean a missing source or a missing folder for the new name; lstat on the source
    // picks which path errorOfOpen judges.
    const bool sourceMissing = error == ENOENT && lstat(from.c_str(), &info) != 0;
    SetLastError(error == EEXIST ? ERROR_ALREADY_EXISTS
                                 : errorOfOpen(error, sourceMissing ? from : to));
    return FALSE;
  }
  if (flags & MOVEFILE_WRITE_THROUGH) {
    // The new name is written into its folder: that folder's entries go to the disk.
    const int descriptor = open(folderOf(to).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
      fsync(descriptor);
      close(descriptor);
    }
  }
  return TRUE;
}

BOOL DeleteFileW(LPCWSTR path) {
  const std::string file = hostPath(path);
  if (file.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  // unlink removes a link itself; on a folder it fails with EISDIR or EPERM, both
  // ERROR_ACCESS_DENIED.
  if (unlink(file.c_str()) != 0) {
    SetLastError(errorOfOpen(errno, file));
    return FALSE;
  }
  return TRUE;
}

BOOL CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES) {
  const std::string folder = hostPath(path);
  if (folder.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  // The umask narrows 0777. EEXIST becomes ERROR_ALREADY_EXISTS whatever has the name; a missing
  // parent reaches errorOfOpen's ENOENT case and gives ERROR_PATH_NOT_FOUND.
  if (mkdir(folder.c_str(), 0777) != 0) {
    const int error = errno;
    SetLastError(error == EEXIST ? ERROR_ALREADY_EXISTS : errorOfOpen(error, folder));
    return FALSE;
  }
  return TRUE;
}

// Gives the same host name CreateFileW would open, empty when hostPath has none.
std::string deviceHostPath(LPCWSTR path) { return hostPath(path); }
