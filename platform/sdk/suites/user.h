// The host's "AI User Suite", version 21.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct UserSuite {
  static constexpr char kName[] = "AI User Suite";
  static constexpr int32_t kVersion = 21;
};

}  // namespace sdk
