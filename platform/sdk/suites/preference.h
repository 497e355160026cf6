// The host's "AI Preference Suite", version 7.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct PreferenceSuite {
  static constexpr char kName[] = "AI Preference Suite";
  static constexpr int32_t kVersion = 7;
};

}  // namespace sdk
