// The host's "AI Preference Suite", version 7: values the host keeps for a plug-in between
// sessions, each under a prefix (the plug-in's section) and a suffix (the value's name).
#pragma once

#include <cstdint>

#include "platform/sdk/types.h"

namespace sdk {

struct PreferenceSuite {
  static constexpr char kName[] = "AI Preference Suite";
  static constexpr int32_t kVersion = 7;

  // kNotFound when no point is stored under the name.
  ErrorCode (*getPoint)(const char* prefix, const char* suffix, IntPoint* value);
  ErrorCode (*putPoint)(const char* prefix, const char* suffix, IntPoint value);
};

}  // namespace sdk
