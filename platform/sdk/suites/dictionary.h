// The host's "AI Dictionary Suite", version 10.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct DictionarySuite {
  static constexpr char kName[] = "AI Dictionary Suite";
  static constexpr int32_t kVersion = 10;
};

}  // namespace sdk
