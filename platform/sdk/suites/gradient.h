// The host's "AI Gradient Suite", version 11.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct GradientSuite {
  static constexpr char kName[] = "AI Gradient Suite";
  static constexpr int32_t kVersion = 11;
};

}  // namespace sdk
