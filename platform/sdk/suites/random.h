// The host's "AI Random Suite", version 5.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct RandomSuite {
  static constexpr char kName[] = "AI Random Suite";
  static constexpr int32_t kVersion = 5;
};

}  // namespace sdk
