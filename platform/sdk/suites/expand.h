// The host's "AI Expand Suite", version 4: art replaced by the plain art it shows.
#pragma once

#include <cstdint>

#include "platform/sdk/types.h"

namespace sdk {

// What expand turns into plain art; other art is left as it is.
enum ExpandFlag : int32_t {
  kExpandPluginArt = 1,         // plug-in group art: its result
  kExpandText = 2,              // text: outlines
  kExpandSymbolInstances = 64,  // a symbol instance: its symbol's art, placed as the instance shows it
};

struct ExpandSuite {
  static constexpr char kName[] = "AI Expand Suite";
  static constexpr int32_t kVersion = 4;

  // Replaces the art, when `flags` name its kind, by a group in its place that holds the art it
  // shows; the art itself is disposed of, and its handle then fails. `steps` is the number of steps
  // gradients and blends become (at least 1). kBadParameter for fewer steps.
  ErrorCode (*expand)(ArtHandle art, int32_t flags, int32_t steps);
};

}  // namespace sdk
