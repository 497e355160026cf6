// The host's "AI Group Suite", version 5: clip groups.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct GroupSuite {
  static constexpr char kName[] = "AI Group Suite";
  static constexpr int32_t kVersion = 5;

  // A clipped group shows its other art only inside its clipping paths. kBadParameter for art
  // that is not a group.
  ErrorCode (*getGroupClipped)(ArtHandle group, bool* clipped);
  ErrorCode (*setGroupClipped)(ArtHandle group, bool clipped);
};

}  // namespace sdk
