// The host's "AI Runtime Suite", version 14: what the plug-in may ask of the running host
// application.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct RuntimeSuite {
  static constexpr char kName[] = "AI Runtime Suite";
  static constexpr int32_t kVersion = 14;

  ErrorCode (*getHostVersion)(int32_t* major, int32_t* minor, int32_t* revision);
};

}  // namespace sdk
