// The host's "AI Art Converter Suite", version 3 (optional): turns art into plain art that can be
// painted, replacing the handle where the art had to be rebuilt.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct ArtConverterSuite {
  static constexpr char kName[] = "AI Art Converter Suite";
  static constexpr int32_t kVersion = 3;

  ErrorCode (*convertArt)(ArtHandle* art);
};

}  // namespace sdk
