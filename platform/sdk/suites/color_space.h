// The host's "AI Color Space Suite", version 7.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct ColorSpaceSuite {
  static constexpr char kName[] = "AI Color Space Suite";
  static constexpr int32_t kVersion = 7;
};

}  // namespace sdk
