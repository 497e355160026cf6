// The host's "AI Document View Suite", version 16: the views of the current document and what they
// show.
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

  // The view `index` (0 the first) of the current document; kBadParameter for an index it has no
  // view for.
  ErrorCode (*getNthDocumentView)(int32_t index, ViewHandle* view);
  // Whether the view (null: the current view) shows the document's guides; a view setting, not
  // part of the document's undo. kBadHandle for a view of a document no longer current.
  ErrorCode (*getShowGuides)(ViewHandle view, bool* shown);
  ErrorCode (*setShowGuides)(ViewHandle view, bool show);
  // The artwork a view (null: the current view) shows, in artwork coordinates (top above bottom).
  ErrorCode (*getDocumentViewBounds)(ViewHandle view, RealRect* bounds);
  // The view's display style word: bit 0 outline, bit 1 preview. Setting changes the bits of
  // `mask` to those of `style`; outline and preview exclude each other, so a word that sets one
  // clears the other.
  ErrorCode (*getDocumentViewStyle)(ViewHandle view, int32_t* style);
  ErrorCode (*setDocumentViewStyle)(ViewHandle view, int32_t style, int32_t mask);
  // Whether the view shows the edges of selected art; a view setting, not part of the undo.
  ErrorCode (*getShowEdges)(ViewHandle view, bool* shown);
  ErrorCode (*setShowEdges)(ViewHandle view, bool show);
  // Asks every view of the current document to redraw.
  ErrorCode (*redrawDocument)();
  // The matrix that takes artwork points to the pixels of the view (null: the current view) before
  // rounding: h = a x + c y + tx, v = b x + d y + ty. artworkPointToViewPoint rounds both halves away
  // from zero and shows no point a coordinate of which does not round into 32-bit pixels.
  ErrorCode (*getDocumentViewMatrix)(ViewHandle view, RealMatrix* matrix);
};

}  // namespace sdk
