// The host's "AI Hit Test Suite", version 7.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct HitTestSuite {
  static constexpr char kName[] = "AI Hit Test Suite";
  static constexpr int32_t kVersion = 7;
};

}  // namespace sdk
