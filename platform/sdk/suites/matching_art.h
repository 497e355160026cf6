// The host's "AI Matching Art Suite", version 7.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct MatchingArtSuite {
  static constexpr char kName[] = "AI Matching Art Suite";
  static constexpr int32_t kVersion = 7;
};

}  // namespace sdk
