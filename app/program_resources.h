// The program's own resources: the string table, menu 102 with its menu bar description
// (RCDATA 102) and the About text (TEXT 51000). The program file carries none, so they are
// registered with the device at start.
#pragma once

#include "platform/winapi.h"

namespace qvdict::app {

// String identifiers.
inline constexpr UINT kTitleString = 1;
inline constexpr UINT kClassNameString = 3;
inline constexpr UINT kTasksLabelString = 104;
inline constexpr UINT kOptionsLabelString = 111;
inline constexpr UINT kAboutLabelString = 110;

inline constexpr UINT kMenuBarId = 102;
inline constexpr UINT kAboutTextId = 51000;

// Menu bar buttons and menu commands.
inline constexpr UINT kTasksButton = 40001;
inline constexpr UINT kOptionsButton = 40002;
inline constexpr UINT kAboutButton = 40004;
inline constexpr UINT kCopyWordCommand = 40013;
inline constexpr UINT kCopyPronunciationCommand = 40014;
inline constexpr UINT kExitCommand = 50006;
inline constexpr UINT kMatchWholeWordCommand = 40011;
inline constexpr UINT kMatchCaseCommand = 40010;
inline constexpr UINT kRomajiSearchCommand = 40012;
inline constexpr UINT kShowRomajiCommand = 40009;
inline constexpr UINT kFullDictionaryCommand = 40015;
inline constexpr UINT kAboutCommand = 41001;
inline constexpr UINT kHelpCommand = 41003;

void registerProgramResources();

}  // namespace qvdict::app
