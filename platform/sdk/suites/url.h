// The host's "AI URL Suite", version 3.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct UrlSuite {
  static constexpr char kName[] = "AI URL Suite";
  static constexpr int32_t kVersion = 3;
};

}  // namespace sdk
