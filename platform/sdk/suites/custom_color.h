// The host's "AI Custom Color Suite", version 8: the document's custom (spot) colours.
#pragma once

#include "platform/sdk/suites/path_style.h"
#include "platform/sdk/types.h"

namespace sdk {

struct CustomColorSuite {
  static constexpr char kName[] = "AI Custom Color Suite";
  static constexpr int32_t kVersion = 8;

  // The process colour (four- or three-colour) that the custom colour `color` (a colour
  // record's object) shows at `tint` (0 the full colour, 1 white). kBadHandle for a colour the
  // document does not have.
  ErrorCode (*customColorToProcess)(void* color, Real tint, Color* process);
};

}  // namespace sdk
