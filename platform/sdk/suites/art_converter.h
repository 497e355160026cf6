// The host's "AI Art Converter Suite", version 3.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct ArtConverterSuite {
  static constexpr char kName[] = "AI Art Converter Suite";
  static constexpr int32_t kVersion = 3;
};

}  // namespace sdk
