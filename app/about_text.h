// The text of the About window: UTF-16 with a byte-order mark, paragraphs separated by an empty
// line.
#pragma once

#include <string_view>

inline constexpr std::u16string_view kAboutText =
    u"\ufeff"
    u"This dictionary uses EDICT, the Japanese\u2013English dictionary database compiled by the "
    u"Electronic Dictionary Research and Development Group. The selection here holds 19974 common "
    u"words. The file \"Edict_doc.htm\" in the help directory tells more.\r\n"
    u"\r\n"
    u"qvdict also works from the command line: qvdict-search, installed beside this program, looks "
    u"words up in the same dictionary from a terminal or a script and converts between romaji and "
    u"kana. The project's README tells how.\r\n"
    u"\r\n"
    u"qvdict: see README.md in the project's folder";
