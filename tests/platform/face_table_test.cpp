// The face table's look-ups, made in a set-up of the font folders alone, give the files that the
// system's full fontconfig set-up gives for the same families.
#include "platform/text/face_table.h"

#include <fontconfig/fontconfig.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// The system set-up's answer for a family, with the mapping's own folder of fonts added, if its
// family is that one.
std::optional<std::string> systemFileFor(const FaceMapping& mapping, const std::string& family,
                                         bool bold) {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!mapping.extraFolder.empty())
    FcConfigAppFontAddDir(config, reinterpret_cast<const FcChar8*>(mapping.extraFolder.c_str()));
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  std::optional<std::string> file;
  FcChar8* matched = nullptr;
  FcChar8* path = nullptr;
  if (match && FcPatternGetString(match, FC_FAMILY, 0, &matched) == FcResultMatch &&
      family == reinterpret_cast<const char*>(matched) &&
      FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
    file = reinterpret_cast<const char*>(path);
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return file;
}

TEST(FaceTable, EveryFaceComesFromTheFileTheSystemSetUpGives) {
  int found = 0;
  for (const FaceMapping& mapping : faceTable()) {
    for (bool bold : {false, true}) {
      std::optional<std::string> expected;
      for (const std::string& family : mapping.families) {
        if ((expected = systemFileFor(mapping, family, bold && !mapping.emboldenForBold))) break;
      }
      const std::optional<FaceFile> file = mappedFaceFile(mapping, bold);
      SCOPED_TRACE(mapping.families.front() + (bold ? " bold" : " regular"));
      ASSERT_EQ(file.has_value(), expected.has_value());
      if (file) {
        EXPECT_EQ(file->path, *expected);
        ++found;
      }
    }
  }
  EXPECT_GT(found, 0) << "the set-up installs the fonts";
}

}  // namespace
