// The face table: face names, the free families that stand for them, and fontconfig look-ups.
#include "platform/text/face_table.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <tuple>
#include <utility>

#include "common/ascii.h"

namespace {

const char16_t* const kJapaneseFace = u"MS Gothic";

// Face names are kept and compared with their ASCII letters lowered.
std::u16string lowered(std::u16string_view text) {
  std::u16string result(text);
  for (char16_t& c : result) c = asciiLower(c);
  return result;
}

std::set<std::u16string>& hiddenFaces() {
  static std::set<std::u16string> faces;
  return faces;
}

// The system's fontconfig set-up: its configuration files and every rule in them.
FcConfig* systemConfig() {
  static FcConfig* config = [] {
    FcInit();
    return FcConfigGetCurrent();
  }();
  return config;
}

// The font folders and caches of the system's set-up (as Debian's configuration names them),
// without its configuration files: parsing those costs several times more than the look-ups
// themselves, and the face table asks for families by name, which no rule of theirs changes.
constexpr char kPrivateConfig[] =
    "<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">"
    "<fontconfig><dir>/usr/share/fonts</dir><dir>/usr/local/share/fonts</dir>"
    "<dir prefix=\"xdg\">fonts</dir><dir>~/.fonts</dir>"
    "<cachedir>/var/cache/fontconfig</cachedir><cachedir prefix=\"xdg\">fontconfig</cachedir>"
    "</fontconfig>";

// The set-up the face table's families are looked for in first; null when the user chose a
// configuration of their own (FONTCONFIG_FILE or FONTCONFIG_PATH) or it cannot be made. A family
// it does not find is looked for again in the system's set-up.
FcConfig* privateConfig() {
  static FcConfig* config = []() -> FcConfig* {
    if (std::getenv("FONTCONFIG_FILE") != nullptr || std::getenv("FONTCONFIG_PATH") != nullptr)
      return nullptr;
    FcConfig* made = FcConfigCreate();
    if (made == nullptr) return nullptr;
    if (!FcConfigParseAndLoadFromMemory(made, reinterpret_cast<const FcChar8*>(kPrivateConfig),
                                        FcFalse) ||
        !FcConfigBuildFonts(made)) {
      FcConfigDestroy(made);
      return nullptr;
    }
    return made;
  }();
  return config;
}

// Adds a folder fontconfig does not index to a set-up's application fonts, once. fontconfig
// keeps a cache of the folder, so later starts do not open its files again.
void addFolder(FcConfig* config, const std::string& folder) {
  static std::set<std::pair<FcConfig*, std::string>> added;
  if (folder.empty() || !added.insert({config, folder}).second) return;
  FcConfigAppFontAddDir(config, reinterpret_cast<const FcChar8*>(folder.c_str()));
}

// fontconfig always answers with something; keep the answer only if its family is `family`.
std::optional<FaceFile> matchFamily(FcConfig* config, const std::string& family, bool bold) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return std::nullopt;

  std::optional<FaceFile> found;
  bool familyMatches = false;
  FcChar8* value = nullptr;
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
    if (sameIgnoringAsciiCase(reinterpret_cast<const char*>(value), family)) familyMatches = true;
  }
  FcChar8* file = nullptr;
  if (familyMatches && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
      std::filesystem::exists(reinterpret_cast<const char*>(file))) {
    int index = 0;
    int weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    FcBool synthetic = FcFalse;
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    FcPatternGetBool(match, FC_EMBOLDEN, 0, &synthetic);
    // A regular design that fontconfig offers for bold (and would have emboldened) is not bold.
    found = FaceFile{reinterpret_cast<const char*>(file), index,
                     weight >= FC_WEIGHT_DEMIBOLD && !synthetic};
  }
  FcPatternDestroy(match);
  return found;
}

std::optional<FaceFile> lookUp(const FaceMapping& mapping, bool bold) {
  static std::map<std::tuple<std::u16string, bool>, std::optional<FaceFile>> cache;
  auto key = std::make_tuple(mapping.name, bold);
  auto cached = cache.find(key);
  if (cached != cache.end()) return cached->second;
  std::optional<FaceFile> file;
  for (FcConfig* (*setUp)() : {privateConfig, systemConfig}) {
    if (file) break;
    FcConfig* config = setUp();  // the system's set-up is made only when it is needed
    if (config == nullptr) continue;
    addFolder(config, mapping.extraFolder);
    for (const std::string& family : mapping.families) {
      if ((file = matchFamily(config, family, bold && !mapping.emboldenForBold))) break;
    }
  }
  cache.emplace(key, file);
  return file;
}

}  // namespace

const std::vector<FaceMapping>& faceTable() {
  static const std::vector<FaceMapping> table = {
      // fonts-wine's bold Tahoma has the regular outlines (only its bitmap strikes are bold).
      {u"Tahoma", {"Tahoma"}, "/usr/share/wine/fonts", true},
      {u"Arial", {"Liberation Sans", "Arimo"}, ""},
      {u"Verdana", {"DejaVu Sans"}, ""},
      {u"Times New Roman", {"Liberation Serif", "Tinos"}, ""},
      {kJapaneseFace, {"IPAGothic", "IPAexGothic"}, ""},
  };
  return table;
}

const FaceMapping* findMapping(std::u16string_view name) {
  std::u16string key = lowered(name);
  for (const FaceMapping& mapping : faceTable()) {
    if (lowered(mapping.name) == key) return &mapping;
  }
  return nullptr;
}

std::optional<FaceFile> mappedFaceFile(const FaceMapping& mapping, bool bold) {
  if (faceHidden(mapping.name)) return std::nullopt;
  return lookUp(mapping, bold);
}

FaceFile resolveFaceFile(std::u16string_view name, bool bold) {
  if (const FaceMapping* mapping = findMapping(name)) {
    if (auto file = mappedFaceFile(*mapping, bold)) return *file;
  }
  for (const char16_t* face : {u"Tahoma", u"Arial", u"Verdana"}) {
    if (auto file = mappedFaceFile(*findMapping(face), bold)) return *file;
  }
  // Last resort: whatever fontconfig offers.
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
  FcConfigSubstitute(systemConfig(), pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(systemConfig(), pattern, &result);
  FcPatternDestroy(pattern);
  FaceFile file;
  FcChar8* path = nullptr;
  if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
    file.path = reinterpret_cast<const char*>(path);
  }
  if (match) FcPatternDestroy(match);
  return file;
}

std::optional<FaceFile> japaneseFaceFile(bool bold) {
  return lookUp(*findMapping(kJapaneseFace), bold);
}

void hideFace(std::u16string_view name) { hiddenFaces().insert(lowered(name)); }

bool faceHidden(std::u16string_view name) { return hiddenFaces().count(lowered(name)) > 0; }
