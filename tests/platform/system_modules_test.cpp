// Resource modules: packing images with the real packer, loading them with LoadLibraryW and
// LoadImageW, damaged modules, the packer's errors, and the module the build packs.
#include <gtest/gtest.h>

#include "platform/device/png_writer.h"
#include "platform/system/module_format.h"
#include "platform/winapi.h"
#include "tests/platform/system_fixture.h"

namespace {

// Each value is 0x00RRGGBB, row-major with the top row first.
const std::vector<std::uint32_t> BMP_PIXELS = {0xFF0000, 0x00FF00, 0x0000FF,
                                               0xFFFFFF, 0x000000, 0x808080};            // 3 x 2
const std::vector<std::uint32_t> PNG_PIXELS = {0x123456, 0xABCDEF, 0x00FF00, 0xFF00FF};  // 2 x 2

// The bitmap's size and pixels (0x00RRGGBB, top row first).
struct BitmapContents {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

// Gets the size from GetObjectW and returns empty contents if that yields nothing, so a failed
// load simply compares unequal. Pixels are read through a memory DC, and each COLORREF is repacked
// as 0x00RRGGBB. The previous selection is restored and the DC deleted so the GDI object counts
// stay exact.
BitmapContents contentsOf(HANDLE bitmap) {
  BitmapContents out;
  BITMAP info{};
  if (GetObjectW(bitmap, sizeof info, &info) == 0) return out;
  out.width = info.bmWidth;
  out.height = info.bmHeight;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, bitmap);
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      COLORREF c = GetPixel(dc, x, y);
      out.pixels.push_back((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
    }
  }
  SelectObject(dc, previous);
  DeleteDC(dc);
  return out;
}

class ResourceModule : public ::testing::Test {
 protected:
  void SetUp() override {
    // The PNG is listed first, yet the damage tests below find ID 4 in the first table entry.
    writeFileBytes(folder.file("faces.bmp"), makeBmp(3, 2, BMP_PIXELS, 24, false));
    ASSERT_TRUE(writePng(folder.file("strip.png"), 2, 2, PNG_PIXELS.data(), 2));
    ASSERT_EQ(pack({"800=" + folder.file("strip.png"), "4=" + folder.file("faces.bmp")}), 0)
        << packerErrors();
  }
  // Runs the packer with the output path followed by ID=FILE arguments, sends its errors to
  // errors.txt and returns its exit code: 0 when packed, 1 when an image is refused, 2 for usage.
  int pack(const std::vector<std::string>& images, const std::string& output = "ag.dll") {
    std::vector<std::string> arguments = {PACK_RESOURCES, folder.file(output)};
    arguments.insert(arguments.end(), images.begin(), images.end());
    return runProgram(arguments, folder.file("errors.txt"));
  }
  std::string packerErrors() {
    std::vector<std::uint8_t> text = readFileBytes(folder.file("errors.txt"));
    return std::string(text.begin(), text.end());
  }
  TempFolder folder;
};

TEST_F(ResourceModule, LoadImageGivesEachBitmapWithItsSizeAndPixels) {
  int gdiBefore = deviceLiveGdiObjects();
  HMODULE module = LoadLibraryW(folder.windowsPath("ag.dll").c_str());
  ASSERT_NE(module, nullptr);

  // Size 0 by 0 loads the image at its stored size.
  HANDLE faces = LoadImageW(module, MAKEINTRESOURCEW(4), IMAGE_BITMAP, 0, 0, 0);
  BitmapContents bmp = contentsOf(faces);
  EXPECT_EQ(bmp.width, 3);
  EXPECT_EQ(bmp.height, 2);
  EXPECT_EQ(bmp.pixels, BMP_PIXELS);

  // The PNG is decoded into an ordinary bitmap.
  HBITMAP strip = LoadBitmapW(module, MAKEINTRESOURCEW(800));
  BitmapContents png = contentsOf(strip);
  EXPECT_EQ(png.width, 2);
  EXPECT_EQ(png.height, 2);
  EXPECT_EQ(png.pixels, PNG_PIXELS);

  // Asked for a size: nearest-pixel scaling.
  HANDLE doubled = LoadImageW(module, MAKEINTRESOURCEW(800), IMAGE_BITMAP, 4, 2, 0);
  BitmapContents wide = contentsOf(doubled);
  EXPECT_EQ(wide.pixels, (std::vector<std::uint32_t>{0x123456, 0x123456, 0xABCDEF, 0xABCDEF,
                                                     0x00FF00, 0x00FF00, 0xFF00FF, 0xFF00FF}));

  // A missing ID, the wrong image type, a name instead of a number and the program's own module
  // (which has no bitmap 4 registered here) all fail without creating anything.
  EXPECT_EQ(LoadImageW(module, MAKEINTRESOURCEW(5), IMAGE_BITMAP, 0, 0, 0), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
  EXPECT_EQ(LoadImageW(module, MAKEINTRESOURCEW(4), IMAGE_ICON, 0, 0, 0), nullptr);
  EXPECT_EQ(LoadImageW(module, u"FACES", IMAGE_BITMAP, 0, 0, 0), nullptr);
  EXPECT_EQ(LoadImageW(nullptr, MAKEINTRESOURCEW(4), IMAGE_BITMAP, 0, 0, 0), nullptr);

  // Exactly faces, strip and doubled are alive.
  EXPECT_EQ(deviceLiveGdiObjects(), gdiBefore + 3);
  for (HANDLE bitmap : {faces, static_cast<HANDLE>(strip), doubled})
    EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_EQ(deviceLiveGdiObjects(), gdiBefore);
  EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(ResourceModule, LoadingTwiceCountsReferencesAndFreedModulesAreGone) {
  // A host UTF-8 path and a Windows path to the same file give the same handle, and each load is
  // counted.
  HMODULE first = LoadLibraryW(fromUtf8(folder.file("ag.dll")).c_str());
  HMODULE second = LoadLibraryW(folder.windowsPath("ag.dll").c_str());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  std::u16string canonical = fromUtf8(std::filesystem::canonical(folder.file("ag.dll")).string());
  std::replace(canonical.begin(), canonical.end(), u'/', u'\\');
  WCHAR name[260];
  // The length that GetModuleFileNameW returns bounds the name, which is the canonical host path
  // with "/" turned into "\".
  EXPECT_EQ(std::u16string(name, GetModuleFileNameW(first, name, 260)), canonical);

  // A second reference is still held, so the module stays usable.
  EXPECT_TRUE(FreeLibrary(first));
  HANDLE stillThere = LoadImageW(second, MAKEINTRESOURCEW(4), IMAGE_BITMAP, 0, 0, 0);
  EXPECT_NE(stillThere, nullptr);
  DeleteObject(stillThere);
  EXPECT_TRUE(FreeLibrary(second));
  // After the last reference is gone, the handle is dead.
  EXPECT_EQ(LoadImageW(second, MAKEINTRESOURCEW(4), IMAGE_BITMAP, 0, 0, 0), nullptr);
  EXPECT_FALSE(FreeLibrary(second));
  // The program's own module cannot be freed.
  EXPECT_FALSE(FreeLibrary(GetModuleHandleW(nullptr)));
}

TEST_F(ResourceModule, MissingAndForeignFilesAreNotModules) {
  EXPECT_EQ(LoadLibraryW(folder.windowsPath("picmain.dll").c_str()), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
  // A path naming the folder itself is no module either.
  EXPECT_EQ(LoadLibraryW(folder.windowsPath("").c_str()), nullptr);
  EXPECT_EQ(LoadLibraryW(folder.windowsPath("faces.bmp").c_str()), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_BAD_EXE_FORMAT);
}

// Every prefix of a module and a set of damaged tables: LoadLibraryW refuses them (or, for
// damaged image bytes, LoadImageW does) without reading outside the file.
TEST_F(ResourceModule, DamagedModulesFailCleanly) {
  std::vector<std::uint8_t> good = readFileBytes(folder.file("ag.dll"));
  // Each strict prefix, from 0 bytes up to one byte short, must be refused by LoadLibraryW. If one
  // loads anyway, both images are still loaded and freed to exercise the reading code before the
  // failure is recorded.
  for (std::size_t length = 0; length < good.size(); ++length) {
    writeFileBytes(folder.file("cut.dll"),
                   std::vector<std::uint8_t>(good.begin(), good.begin() + length));
    HMODULE module = LoadLibraryW(folder.windowsPath("cut.dll").c_str());
    if (module == nullptr) continue;  // table cut short
    // Images are stored last, so a cut that keeps the table only damages the last image.
    for (WORD id : {4, 800}) {
      HANDLE bitmap = LoadImageW(module, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, 0);
      if (bitmap) DeleteObject(bitmap);
    }
    FreeLibrary(module);
    ADD_FAILURE() << "a module cut to " << length << " of " << good.size() << " bytes loaded";
  }

  // Writes v little-endian at byte offset at.
  auto putU32 = [](std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  // Offsets of the first and second table entries. Going by the damages below, a header field sits
  // at 0, the version at 8 and the count at 12; each entry holds its ID, format, offset and size
  // at 0, 4, 8 and 12.
  const std::size_t entry0 = MODULE_HEADER_SIZE, entry1 = MODULE_HEADER_SIZE + MODULE_ENTRY_SIZE;
  struct Damage {
    const char* name;
    std::size_t at;
    std::uint32_t value;
  };
  // Setting entry1's ID to 4 duplicates entry0. A count of 3 claims more entries than the two
  // present, and an offset of 8 points into the header.
  const Damage damages[] = {
      {"magic", 0, 0x12345678},
      {"version", 8, 2},
      {"count huge", 12, 0xFFFFFFFF},
      {"count past table", 12, 3},
      {"id zero", entry0, 0},
      {"id above 16 bits", entry0, 0x10004},
      {"ids twice", entry1, 4},
      {"unknown format", entry0 + 4, 7},
      {"offset inside table", entry0 + 8, 8},
      {"offset past end", entry0 + 8, 0xFFFFFFF0},
      {"size past end", entry1 + 12, 0xFFFFFFFF},
  };
  for (const Damage& d : damages) {
    // Each copy carries only one damaged field.
    std::vector<std::uint8_t> bytes = good;
    putU32(bytes, d.at, d.value);
    writeFileBytes(folder.file("bad.dll"), bytes);
    EXPECT_EQ(LoadLibraryW(folder.windowsPath("bad.dll").c_str()), nullptr) << d.name;
    EXPECT_EQ(GetLastError(), ERROR_BAD_EXE_FORMAT) << d.name;
  }

  // An intact table with a damaged image: the module loads, that image does not.
  std::vector<std::uint8_t> bytes = good;
  // The first entry holds the BMP (ID 4); reading its offset's two low bytes is enough for a file
  // this small.
  std::size_t bmpOffset = bytes[entry0 + 8] | (bytes[entry0 + 9] << 8);
  // Byte 28 of a BMP is the bit-count field: 14 bytes of file header plus 14 into the info header.
  bytes[bmpOffset + 28] = 13;  // bits per pixel
  writeFileBytes(folder.file("bad.dll"), bytes);
  HMODULE module = LoadLibraryW(folder.windowsPath("bad.dll").c_str());
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(LoadImageW(module, MAKEINTRESOURCEW(4), IMAGE_BITMAP, 0, 0, 0), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
  HANDLE strip = LoadImageW(module, MAKEINTRESOURCEW(800), IMAGE_BITMAP, 0, 0, 0);
  EXPECT_NE(strip, nullptr);
  DeleteObject(strip);
  FreeLibrary(module);
}

TEST_F(ResourceModule, PackerRefusesBadArgumentsAndImagesNamingThem) {
  writeFileBytes(folder.file("text.png"), {'h', 'e', 'l', 'l', 'o'});
  // Cut 4 bytes short, so its pixel data ends early.
  std::vector<std::uint8_t> damaged = makeBmp(3, 2, BMP_PIXELS, 24, false);
  damaged.resize(damaged.size() - 4);
  writeFileBytes(folder.file("damaged.bmp"), damaged);
  const std::string bmp = folder.file("faces.bmp");
  struct Case {
    std::vector<std::string> images;
    std::string message;
  };
  // A non-numeric ID such as "x4" gets the same range message as 0 and 65536.
  const Case cases[] = {
      {{"0=" + bmp}, "1 to 65535"},
      {{"65536=" + bmp}, "1 to 65535"},
      {{"x4=" + bmp}, "1 to 65535"},
      {{bmp}, "expected ID=FILE"},
      {{"4=" + bmp, "4=" + bmp}, "given twice"},
      {{"4=" + folder.file("none.png")}, "none.png: no such file"},
      {{"4=" + folder.file("text.png")}, "text.png: not a PNG or BMP image"},
      {{"4=" + folder.file("damaged.bmp")}, "damaged.bmp: BMP pixels cut short"},
  };
  // Each refusal exits with 1, names the problem and leaves no output file behind.
  for (const Case& c : cases) {
    EXPECT_EQ(pack(c.images, "out.dll"), 1) << c.message;
    EXPECT_NE(packerErrors().find(c.message), std::string::npos) << packerErrors();
    EXPECT_FALSE(std::filesystem::exists(folder.file("out.dll")));
  }
  // No images at all is a usage error with its own exit code.
  EXPECT_EQ(pack({}, "out.dll"), 2);
  EXPECT_NE(packerErrors().find("usage"), std::string::npos);
}

TEST(ProgramBitmaps, RegisteredBitmapLoadsFromTheProgramAndFilesLoadDirectly) {
  TempFolder folder;
  std::vector<std::uint8_t> bmp = makeBmp(3, 2, BMP_PIXELS, 8, true);
  // An 8-bit BMP is registered as a bitmap in the program's own resources.
  deviceRegisterResource(RT_BITMAP, 1652, bmp);
  HBITMAP own = LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1652));
  EXPECT_EQ(contentsOf(own).pixels, BMP_PIXELS);
  DeleteObject(own);

  writeFileBytes(folder.file("loose.bmp"), bmp);
  // With LR_LOADFROMFILE and no module, the name is a file path; the 8-bit data still gives the
  // same colours.
  HANDLE loose = LoadImageW(nullptr, folder.windowsPath("loose.bmp").c_str(), IMAGE_BITMAP, 0, 0,
                            LR_LOADFROMFILE);
  EXPECT_EQ(contentsOf(loose).pixels, BMP_PIXELS);
  DeleteObject(loose);
}

// The module that qvdict_add_resource_module packed at build time from system_data/.
TEST(BuildPackedModule, HoldsTheImagesNamedInTheBuild) {
  // IDs 1 and 2 come from the build's image list.
  HMODULE module = LoadLibraryW(fromUtf8(BUILD_PACKED_MODULE).c_str());
  ASSERT_NE(module, nullptr);
  HANDLE bmp = LoadImageW(module, MAKEINTRESOURCEW(1), IMAGE_BITMAP, 0, 0, 0);
  HANDLE png = LoadImageW(module, MAKEINTRESOURCEW(2), IMAGE_BITMAP, 0, 0, 0);
  EXPECT_EQ(contentsOf(bmp).pixels, BMP_PIXELS);
  EXPECT_EQ(contentsOf(png).pixels,
            (std::vector<std::uint32_t>{0xFFFF00, 0x00FFFF, 0xFF00FF, 0x123456}));
  DeleteObject(bmp);
  DeleteObject(png);
  FreeLibrary(module);
}

}  // namespace
