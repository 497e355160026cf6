// A host string made from UTF-8 text, disposed of when it goes out of scope, and UTF-8 text in the
// host's platform encoding.
#pragma once

#include <string>
#include <string_view>

#include "platform/sdk/types.h"

namespace kaleidon {

class HostString {
 public:
  // Throws sdk::HostError when the host cannot make the string (for example invalid UTF-8).
  explicit HostString(const std::string& utf8);
  ~HostString();
  HostString(const HostString&) = delete;
  HostString& operator=(const HostString&) = delete;

  sdk::HostStringHandle handle() const { return handle_; }
  // The length of the text in UTF-16 code units.
  int32_t Utf16Length() const;

 private:
  sdk::HostStringHandle handle_ = nullptr;
};

// The UTF-8 text in the host's platform encoding (encoding 17), converted by the host's
// character-encoding suite. Throws sdk::HostError when the host cannot convert it.
std::string PlatformText(std::string_view utf8);

}  // namespace kaleidon
