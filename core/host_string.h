// A host string made from UTF-8 text, disposed of when it goes out of scope.
#pragma once

#include <string>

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

}  // namespace kaleidon
