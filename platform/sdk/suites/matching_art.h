// The host's "AI Matching Art Suite", version 7: lists of art of the current document.
#pragma once

#include <cstdint>

#include "platform/sdk/types.h"

namespace sdk {

// Art of `type` whose attribute bits of `whichAttributes` equal `attributes`.
struct MatchingArtSpec {
  int16_t type = 0;
  uint32_t whichAttributes = 0;
  uint32_t attributes = 0;
};

struct MatchingArtSuite {
  static constexpr char kName[] = "AI Matching Art Suite";
  static constexpr int32_t kVersion = 7;

  // The selected art: entry 0 is the layer group that holds the selection, then the selected art
  // in document order, a container before its contents and, after a fully selected container, all
  // of its contents that can be selected; a container that is selected but not fully (see
  // ArtAttribute) comes before its selected contents (a further layer with selected art puts its
  // layer group before its art). The array is host memory given back with the memory suite; null
  // with a count of 0 when nothing is selected.
  ErrorCode (*getSelectedArt)(ArtHandle** arts, int32_t* count);
  // The art of the document's layers that matches any of the specs, in document order, containers
  // before their contents; given back with the memory suite like the selection.
  ErrorCode (*getMatchingArt)(const MatchingArtSpec* specs, int16_t specCount, ArtHandle** arts, int32_t* count);
};

}  // namespace sdk
