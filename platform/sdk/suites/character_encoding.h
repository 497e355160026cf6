// The host's "AI Character Encoding Suite", version 5.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct CharacterEncodingSuite {
  static constexpr char kName[] = "AI Character Encoding Suite";
  static constexpr int32_t kVersion = 5;
};

}  // namespace sdk
