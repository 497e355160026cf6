// The host's "AI Annotator Suite", version 6.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct AnnotatorSuite {
  static constexpr char kName[] = "AI Annotator Suite";
  static constexpr int32_t kVersion = 6;
};

}  // namespace sdk
