// The host's "AI Symbol Suite", version 8.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct SymbolSuite {
  static constexpr char kName[] = "AI Symbol Suite";
  static constexpr int32_t kVersion = 8;
};

}  // namespace sdk
