// The host's "AI Transform Art Suite", version 3.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct TransformArtSuite {
  static constexpr char kName[] = "AI Transform Art Suite";
  static constexpr int32_t kVersion = 3;
};

}  // namespace sdk
