// Which font file stands for which face name (internal to platform/).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct FaceFile {
  std::string path;
  int index = 0;
  // The file itself is a bold design (no emboldening needed).
  bool bold = false;
};

struct FaceMapping {
  std::u16string name;                // the face name the program asks for
  std::vector<std::string> families;  // the families that may stand for it, best first
  std::string extraFolder;            // a folder of fonts fontconfig does not index, or empty
  // Bold is the regular file emboldened: the bold file's outlines are not bold.
  bool emboldenForBold = false;
};

// The faces the device knows, in the order EnumFontFamiliesW lists them.
const std::vector<FaceMapping>& faceTable();

// The mapped face for a name (exact table name, compared without case), null if unknown.
const FaceMapping* findMapping(std::u16string_view name);

// The file for a mapped face, regular or bold; nothing when no candidate family is installed or
// the face is hidden.
std::optional<FaceFile> mappedFaceFile(const FaceMapping& mapping, bool bold);

// What a face name gives: its mapped file, else the default face's (Tahoma, else Arial, else
// Verdana, else whatever fontconfig offers for "sans-serif").
FaceFile resolveFaceFile(std::u16string_view name, bool bold);

// The Japanese face characters missing from another face are taken from (even when hidden).
std::optional<FaceFile> japaneseFaceFile(bool bold);

void hideFace(std::u16string_view name);
bool faceHidden(std::u16string_view name);
