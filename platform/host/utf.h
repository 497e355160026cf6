// UTF-8 and UTF-16 conversion for the host side. Both directions reject malformed input (overlong
// forms, surrogates in UTF-8, unpaired surrogates in UTF-16).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/win/text.h"

namespace host {

inline std::optional<std::u16string> utf8ToUtf16(std::string_view text) {
  return win::toUtf16(win::CodePage::Utf8, text);
}

inline std::optional<std::string> utf16ToUtf8(std::u16string_view text) {
  return win::fromUtf16(win::CodePage::Utf8, text);
}

// Texts the plug-in hands over in the platform encoding (encoding 17, code page 932), as UTF-8.
inline std::optional<std::string> platformToUtf8(std::string_view bytes) {
  const std::optional<std::u16string> text = win::toUtf16(win::kPlatformCodePage, bytes);
  return text ? utf16ToUtf8(*text) : std::nullopt;
}

// The UTF-8 text, or "?" marks for bytes that are not text of the platform encoding.
inline std::string platformTextForDisplay(std::string_view bytes) {
  return platformToUtf8(bytes).value_or(std::string(bytes.size(), '?'));
}

}  // namespace host
