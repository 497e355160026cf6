// The host's "AI Color Conversion Suite", version 10.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct ColorConversionSuite {
  static constexpr char kName[] = "AI Color Conversion Suite";
  static constexpr int32_t kVersion = 10;
};

}  // namespace sdk
