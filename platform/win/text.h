// Text in the window system's code pages: UTF-16 for windows, UTF-8, and the platform code page
// 932 (Japanese), which the system uses for byte texts that are not UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/win/api.h"

namespace win {

enum class CodePage : uint32_t { Japanese = 932, Utf8 = 65001 };
// The code page of byte texts of the platform ("ANSI" texts).
inline constexpr CodePage kPlatformCodePage = CodePage::Japanese;

// Null when the bytes are not valid in the code page.
WIN_API std::optional<std::u16string> toUtf16(CodePage page, std::string_view bytes);
// Null when a character has no form in the code page, or the UTF-16 text is broken.
WIN_API std::optional<std::string> fromUtf16(CodePage page, std::u16string_view text);

// UTF-8 ↔ UTF-16 for texts the caller knows to be valid: invalid input becomes U+FFFD (or '?').
WIN_API std::u16string utf16(std::string_view utf8);
WIN_API std::string utf8(std::u16string_view utf16);

}  // namespace win
