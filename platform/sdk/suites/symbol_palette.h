// The host's "AI Symbol Palette Suite", version 3.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct SymbolPaletteSuite {
  static constexpr char kName[] = "AI Symbol Palette Suite";
  static constexpr int32_t kVersion = 3;
};

}  // namespace sdk
