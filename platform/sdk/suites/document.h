// The host's "AI Document Suite", version 21.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct DocumentSuite {
  static constexpr char kName[] = "AI Document Suite";
  static constexpr int32_t kVersion = 21;
};

}  // namespace sdk
