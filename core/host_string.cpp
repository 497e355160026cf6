#include "core/host_string.h"

#include "core/host_suites.h"

namespace kaleidon {

HostString::HostString(const std::string& utf8) { sdk::check(sUnicodeString->newFromUtf8(utf8.c_str(), &handle_)); }

HostString::~HostString() { sUnicodeString->dispose(handle_); }

int32_t HostString::Utf16Length() const {
  int32_t length = 0;
  sdk::check(sUnicodeString->utf16Length(handle_, &length));
  return length;
}

}  // namespace kaleidon
