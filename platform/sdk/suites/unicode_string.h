// The host's "AI Unicode String Suite", version 10: host strings, the form in which the host takes
// and gives texts. A string is made from UTF-8 or UTF-16 and must be disposed of by whoever made
// it.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct UnicodeStringSuite {
  static constexpr char kName[] = "AI Unicode String Suite";
  static constexpr int32_t kVersion = 10;

  // kBadParameter when the text is not valid UTF-8.
  ErrorCode (*newFromUtf8)(const char* text, HostStringHandle* string);
  // `length` in code units; kBadParameter when the text is not valid UTF-16.
  ErrorCode (*newFromUtf16)(const char16_t* text, int32_t length, HostStringHandle* string);
  ErrorCode (*dispose)(HostStringHandle string);
  // The lengths of the text in bytes of UTF-8 and in code units of UTF-16 (no terminator).
  ErrorCode (*utf8Length)(HostStringHandle string, int32_t* length);
  ErrorCode (*utf16Length)(HostStringHandle string, int32_t* length);
  // Copy the text with a terminator; kBufferTooSmall, with nothing written, when it does not fit.
  ErrorCode (*getUtf8)(HostStringHandle string, char* buffer, int32_t bufferSize);
  ErrorCode (*getUtf16)(HostStringHandle string, char16_t* buffer, int32_t bufferSize);
};

}  // namespace sdk
