// The host's "AI Panel Flyout Menu Suite", version 2.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct PanelFlyoutMenuSuite {
  static constexpr char kName[] = "AI Panel Flyout Menu Suite";
  static constexpr int32_t kVersion = 2;
};

}  // namespace sdk
