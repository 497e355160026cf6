// The host's "AI Entry Suite", version 7.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct EntrySuite {
  static constexpr char kName[] = "AI Entry Suite";
  static constexpr int32_t kVersion = 7;
};

}  // namespace sdk
