// The host's "AI File Path Suite", version 8.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct FilePathSuite {
  static constexpr char kName[] = "AI File Path Suite";
  static constexpr int32_t kVersion = 8;
};

}  // namespace sdk
