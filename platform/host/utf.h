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

}  // namespace host
