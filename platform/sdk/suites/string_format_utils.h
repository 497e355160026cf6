// The host's "AI String Format Utils Suite", version 3.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct StringFormatUtilsSuite {
  static constexpr char kName[] = "AI String Format Utils Suite";
  static constexpr int32_t kVersion = 3;
};

}  // namespace sdk
