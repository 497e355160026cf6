// The host's "AI Action Manager Suite", version 5.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct ActionManagerSuite {
  static constexpr char kName[] = "AI Action Manager Suite";
  static constexpr int32_t kVersion = 5;
};

}  // namespace sdk
