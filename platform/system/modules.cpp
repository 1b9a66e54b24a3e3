// The program file's name, resource modules and the bitmaps in them.
#include "platform/system/modules.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/system/file_bytes.h"
#include "platform/system/handles.h"
#include "platform/system/image_decode.h"
#include "platform/system/module_format.h"
#include "platform/system/module_table.h"
#include "platform/system/paths.h"

namespace {

// Where an installed copy's files are, from the folder of its executable (the build's install
// rules set it: PREFIX/bin to PREFIX/share/qvdict).
constexpr const char* kFilesFromBin = QVDICT_FILES_FROM_BIN;

// Holds the directory set by deviceSetInstallDirectory; empty means none is set.
// deviceRunsInstalled and deviceProgramPath both read it first, and an explicit directory wins
// over everything else.
std::string& installDirectory() {
  static std::string dir;
  return dir;
}

// Nearest-pixel scaling to the size LoadImageW was asked for.
DecodedImage scaled(const DecodedImage& image, int width, int height) {
  DecodedImage out{width, height,
                   std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
  for (int y = 0; y < height; ++y) {
    // The 64-bit product keeps y * image.height from overflowing int, and the division floors, so
    // each output row takes the nearest source row at or above it. Example: a 3-row image scaled
    // to 6 rows maps y = 0..5 to source rows 0,0,1,1,2,2.
    int sourceY = static_cast<int>(static_cast<std::int64_t>(y) * image.height / height);
    for (int x = 0; x < width; ++x) {
      int sourceX = static_cast<int>(static_cast<std::int64_t>(x) * image.width / width);
      out.pixels[static_cast<std::size_t>(y) * width + x] =
          image.pixels[static_cast<std::size_t>(sourceY) * image.width + sourceX];
    }
  }
  return out;
}

// The bytes of a bitmap resource or, with LR_LOADFROMFILE, of an image file.
bool imageBytes(HINSTANCE instance, LPCWSTR name, UINT flags, std::vector<std::uint8_t>& bytes) {
  // A numbered name (IS_INTRESOURCE) names no file. Every read failure, a too-large file included,
  // is reported as ERROR_FILE_NOT_FOUND.
  if (flags & LR_LOADFROMFILE) {
    if (IS_INTRESOURCE(name) ||
        readWholeFile(hostPath(name), MODULE_MAX_SIZE, bytes) != ReadResult::Read) {
      SetLastError(ERROR_FILE_NOT_FOUND);
      return false;
    }
    return true;
  }
  // findModule treats a null instance as the program, so LoadBitmapW(NULL, ...) reads the
  // RT_BITMAP resources registered with deviceRegisterResource.
  if (!findModule(instance)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  // The two lookups are chained. A missing (type, name) gives value 0, and a null record here
  // means the bitmap was not found.
  const ResourceRecord* record = findResourceRecord(
      findResourceValue(instance, resourceNameOf(RT_BITMAP), resourceNameOf(name)));
  if (!record) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return false;
  }
  // The bytes are copied, so the decoded image does not depend on the module staying loaded.
  bytes = record->bytes;
  return true;
}

}  // namespace

// The stored directory is made absolute and normalized, so later working-directory changes do not
// move it. An empty argument clears it.
void deviceSetInstallDirectory(const std::string& dir) {
  installDirectory() =
      dir.empty() ? std::string() : std::filesystem::absolute(dir).lexically_normal().string();
}

bool deviceRunsInstalled() {
  // An explicit install directory means the program is not treated as an installed copy.
  if (!installDirectory().empty()) return false;
  std::error_code error;
  // read_symlink with an error_code reports failure instead of throwing; on failure the function
  // answers false.
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return !error && std::filesystem::is_directory(program.parent_path() / kFilesFromBin, error);
}

std::string deviceProgramPath() {
  // Order of precedence: the explicit install directory, then the installed layout's share folder,
  // then the executable's own path.
  if (!installDirectory().empty())
    return (std::filesystem::path(installDirectory()) / "qvdict").string();
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (deviceRunsInstalled())
    return (program.parent_path() / kFilesFromBin).lexically_normal() / "qvdict";
  return program.string();
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size) {
  ModuleRecord* record = findModule(module);
  if (!record) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  // An empty record path marks the program, whose path is worked out on each call.
  std::u16string path = devicePath(record->path.empty() ? deviceProgramPath() : record->path);
  if (!buffer || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  // The path fits when its length plus the terminator is at most size. Example: with size 10, a
  // 9-unit path is copied and 9 is returned; a 10-unit path is cut to 9 units and 10 is returned
  // with ERROR_INSUFFICIENT_BUFFER.
  if (path.size() < size) {
    std::copy(path.begin(), path.end(), buffer);
    buffer[path.size()] = 0;
    return static_cast<DWORD>(path.size());
  }
  std::copy_n(path.begin(), size - 1, buffer);
  buffer[size - 1] = 0;
  SetLastError(ERROR_INSUFFICIENT_BUFFER);
  return size;
}

HMODULE LoadLibraryW(LPCWSTR path) {
  std::string file = hostPath(path);
  std::error_code error;
  // weakly_canonical resolves "..", "." and symlinks, so different spellings of one file find the
  // same record below.
  std::string full =
      file.empty()
          ? file
          : std::filesystem::weakly_canonical(std::filesystem::absolute(file), error).string();
  HMODULE handle = nullptr;
  // A repeated load returns the existing handle and adds a reference, so each LoadLibraryW needs
  // its own FreeLibrary.
  if (ModuleRecord* loaded = full.empty() ? nullptr : findModuleByPath(full, &handle)) {
    ++loaded->references;
    return handle;
  }
  std::vector<std::uint8_t> bytes;
  switch (file.empty() ? ReadResult::Missing : readWholeFile(full, MODULE_MAX_SIZE, bytes)) {
    case ReadResult::Read: break;
    case ReadResult::Missing: SetLastError(ERROR_MOD_NOT_FOUND); return nullptr;
    case ReadResult::TooLarge: SetLastError(ERROR_BAD_EXE_FORMAT); return nullptr;
    case ReadResult::Unreadable: SetLastError(ERROR_ACCESS_DENIED); return nullptr;
  }
  std::vector<ModuleImage> images;
  std::string reason;
  // The container is parsed before anything is added, so a bad file leaves the module table
  // unchanged.
  if (!parseResourceModule(bytes, images, reason)) {
    SetLastError(ERROR_BAD_EXE_FORMAT);
    return nullptr;
  }
  handle = addModule(ModuleRecord{full, 1, {}});
  // Each image is stored as RT_BITMAP under its numeric id, so FindResourceW and LoadImageW find
  // it by MAKEINTRESOURCEW(id).
  for (ModuleImage& image : images) {
    putResource(handle, resourceNameOf(RT_BITMAP), resourceNumber(image.id),
                std::move(image.bytes));
  }
  return handle;
}

BOOL FreeLibrary(HMODULE module) {
  ModuleRecord* record = module ? findModule(module) : nullptr;
  // The program's record (empty path) and NULL are refused, so the program module can never be
  // removed.
  if (!record || record->path.empty()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Removing the module also drops its resources; their handle values then stop resolving.
  if (--record->references == 0) removeModule(module);
  return TRUE;
}

HANDLE LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int width, int height, UINT flags) {
  if (type != IMAGE_BITMAP || width < 0 || height < 0 || width > MAX_IMAGE_SIDE ||
      height > MAX_IMAGE_SIDE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::vector<std::uint8_t> bytes;
  if (!imageBytes(instance, name, flags, bytes)) return nullptr;
  DecodedImage image;
  std::string reason;
  if (!decodeImage(bytes, image, reason)) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  // A zero side keeps its natural size, and scaling happens only when a requested side differs.
  // Example: a 100x50 image asked for as 200x0 becomes 200x50, and its 10000 pixels are checked
  // against MAX_IMAGE_PIXELS first.
  if ((width && width != image.width) || (height && height != image.height)) {
    if (static_cast<std::int64_t>(width ? width : image.width) * (height ? height : image.height) >
        MAX_IMAGE_PIXELS) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    image = scaled(image, width ? width : image.width, height ? height : image.height);
  }
  return createBitmapFromPixels(image.width, image.height, image.pixels.data());
}

HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name) {
  return static_cast<HBITMAP>(LoadImageW(instance, name, IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
}
