// The host's "AI Menu Suite", version 11.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct MenuSuite {
  static constexpr char kName[] = "AI Menu Suite";
  static constexpr int32_t kVersion = 11;
};

}  // namespace sdk
