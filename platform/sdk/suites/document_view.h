// The host's "AI Document View Suite", version 16.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct DocumentViewSuite {
  static constexpr char kName[] = "AI Document View Suite";
  static constexpr int32_t kVersion = 16;
};

}  // namespace sdk
