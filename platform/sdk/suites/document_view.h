// The host's "AI Document View Suite", version 16: the views of the current document.
#pragma once

#include <cstdint>

#include "platform/sdk/types.h"

namespace sdk {

struct DocumentViewSuite {
  static constexpr char kName[] = "AI Document View Suite";
  static constexpr int32_t kVersion = 16;

  // A point of the artwork in the pixels of a view (null: the current view); the vertical axis of
  // view coordinates grows downwards.
  ErrorCode (*artworkPointToViewPoint)(ViewHandle view, const RealPoint* artwork, IntPoint* viewPoint);
  // The artwork a view (null: the current view) shows, in artwork coordinates (top above bottom).
  ErrorCode (*getDocumentViewBounds)(ViewHandle view, RealRect* bounds);
};

}  // namespace sdk
