// The host's "AI Beautiful Strokes Suite", version 3.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct BeautifulStrokesSuite {
  static constexpr char kName[] = "AI Beautiful Strokes Suite";
  static constexpr int32_t kVersion = 3;
};

}  // namespace sdk
