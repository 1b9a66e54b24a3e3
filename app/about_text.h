// The text of the About window: UTF-16 with a byte-order mark, paragraphs separated by an empty
// line.
#pragma once

#include <string_view>

namespace qvdict::app {

inline constexpr std::u16string_view kAboutText =
    u"\ufeff"
    u"This dictionary uses EDICT, the Japanese\u2013English dictionary database compiled by the "
    u"Electronic Dictionary Research and Development Group. The selection here holds 19974 common "
    u"words. The file \"Edict_doc.htm\" in the help directory tells more.\r\n"
    u"\r\n"
    u"Look words up from a terminal too: qvdict-search, beside this program, searches the same "
    u"dictionary and converts romaji and kana.\r\n"
    u"\r\n"
    u"Home: README.md in the qvdict folder";

}  // namespace qvdict::app
