// The host's "AI Folders Suite", version 5.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct FoldersSuite {
  static constexpr char kName[] = "AI Folders Suite";
  static constexpr int32_t kVersion = 5;
};

}  // namespace sdk
