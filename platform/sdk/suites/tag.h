// The host's "AI Tag Suite", version 4: named, typed texts kept on art.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

constexpr ErrorCode kTagNotFound = fourCC("TGNF");

struct TagSuite {
  static constexpr char kName[] = "AI Tag Suite";
  static constexpr int32_t kVersion = 4;

  // Copies the value of the art's tag `name` of type `type` (for example "string") with a
  // terminator. kTagNotFound when the art has no such tag (or one of another type);
  // kBufferTooSmall, with nothing written, when the value does not fit.
  ErrorCode (*getTag)(ArtHandle art, const char* name, const char* type, char* value, int32_t valueSize);
  // Gives the art the tag `name` of type `type` with the text `value`, replacing one of that name.
  ErrorCode (*setTag)(ArtHandle art, const char* name, const char* type, const char* value);
};

}  // namespace sdk
