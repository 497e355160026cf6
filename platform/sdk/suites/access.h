// The host's "SP Access Suite", version 3.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct AccessSuite {
  static constexpr char kName[] = "SP Access Suite";
  static constexpr int32_t kVersion = 3;
};

}  // namespace sdk
