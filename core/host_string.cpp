/*
 * HostString makes a host Unicode string from UTF-8 text and disposes of it when it goes out of
 * scope. PlatformText has the host convert UTF-8 text into the platform encoding, in a buffer as
 * large as the input, and trims the result to the length the host wrote.
 */
#include "core/host_string.h"

#include "suites/host_suites.h"

namespace kaleidon {

// If the host fails, the constructor throws and the destructor never runs for the unmade string.
HostString::HostString(const std::string& utf8) { sdk::check(sUnicodeString->newFromUtf8(utf8.c_str(), &handle_)); }

HostString::~HostString() { sUnicodeString->dispose(handle_); }

int32_t HostString::Utf16Length() const {
  int32_t length = 0;
  sdk::check(sUnicodeString->utf16Length(handle_, &length));
  return length;
}

std::string PlatformText(std::string_view utf8) {
  // Every character of the platform encoding takes at most as many bytes as in UTF-8.
  std::string text(utf8.size(), '\0');
  int32_t length = 0;
  sdk::check(sCharacterEncoding->convert(utf8.data(), static_cast<int32_t>(utf8.size()), sdk::kEncodingUtf8,
                                         text.data(), static_cast<int32_t>(text.size()), sdk::kEncodingPlatform,
                                         &length));
  // Trimmed to the bytes written; for example, nine UTF-8 bytes of three Japanese characters
  // shrink to six in an encoding that gives them two bytes each.
  text.resize(static_cast<std::size_t>(length));
  return text;
}

}  // namespace kaleidon
