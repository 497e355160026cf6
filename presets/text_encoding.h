// Conversion between UTF-8, in which the plug-in holds its text, and the platform encoding of
// preset files of the older format, through the host's character-encoding suite.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kaleidon {

// Converts `text` and stores at most `maxBytes` bytes in `out`. A text whose conversion does not
// fit is cut to its longest prefix of whole characters that does. False when the host cannot
// convert the text at all (or the suite is missing); `out` is then left empty.
bool ConvertUtf8ToPlatform(std::string_view text, size_t maxBytes, std::string& out);

// Length of the longest prefix of the UTF-8 `text` of at most `limit` bytes that does not split a
// character.
size_t Utf8PrefixLength(std::string_view text, size_t limit);

// The whole text converted. What converts is kept; a byte that begins no character of the
// platform encoding becomes U+FFFD, so that one damaged name leaves the rest of a file readable.
// False only without the suite.
bool ConvertPlatformToUtf8(std::string_view text, std::string& out);
// The same, cut to at most `maxBytes` bytes at a character boundary.
bool ConvertPlatformToUtf8(std::string_view text, size_t maxBytes, std::string& out);

}  // namespace kaleidon
