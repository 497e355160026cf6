// The host's "AI Filter Suite", version 4.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct FilterSuite {
  static constexpr char kName[] = "AI Filter Suite";
  static constexpr int32_t kVersion = 4;
};

}  // namespace sdk
