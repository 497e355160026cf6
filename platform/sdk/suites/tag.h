// The host's "AI Tag Suite", version 4.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct TagSuite {
  static constexpr char kName[] = "AI Tag Suite";
  static constexpr int32_t kVersion = 4;
};

}  // namespace sdk
