// The host's "AI Unicode String Suite", version 10.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct UnicodeStringSuite {
  static constexpr char kName[] = "AI Unicode String Suite";
  static constexpr int32_t kVersion = 10;
};

}  // namespace sdk
