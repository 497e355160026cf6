// The host's "AI Art Suite", version 21.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct ArtSuite {
  static constexpr char kName[] = "AI Art Suite";
  static constexpr int32_t kVersion = 21;
};

}  // namespace sdk
