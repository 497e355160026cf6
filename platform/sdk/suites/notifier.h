// The host's "AI Notifier Suite", version 5.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct NotifierSuite {
  static constexpr char kName[] = "AI Notifier Suite";
  static constexpr int32_t kVersion = 5;
};

}  // namespace sdk
