// The host's "AI Annotator Drawer Suite", version 9.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct AnnotatorDrawerSuite {
  static constexpr char kName[] = "AI Annotator Drawer Suite";
  static constexpr int32_t kVersion = 9;
};

}  // namespace sdk
