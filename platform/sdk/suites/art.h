// The host's "AI Art Suite", version 21: the art tree of the current document. Every function
// answers kNoDocument without a document and kBadHandle for art that no longer exists.
#pragma once

#include <cstdint>

#include "platform/sdk/types.h"

namespace sdk {

// The host's art type codes.
enum ArtType : int16_t {
  kArtGroup = 1,
  kArtPath = 2,
  kArtCompoundPath = 3,
  kArtLegacyText = 4,
  kArtPlaced = 7,  // an image of a linked file
  kArtRaster = 9,  // an image of embedded pixels
  kArtPlugin = 10,
  kArtTextFrame = 12,
  kArtSymbolInstance = 13,
};

// Where new, duplicated or moved art goes relative to a reference art.
enum PaintOrder : int16_t {
  kPlaceAbove = 1,           // just above the reference, in its container
  kPlaceBelow = 2,           // just below the reference
  kPlaceInsideOnTop = 3,     // first child of the reference container (topmost)
  kPlaceInsideOnBottom = 4,  // last child of the reference container
  kPlaceAboveAll = 5,        // topmost in the current layer; the reference is not used
  kPlaceBelowAll = 6,        // bottommost in the current layer
};

// The kind of bounds of getArtTransformBounds, as bits.
enum ArtBoundsOption : int32_t {
  kBoundsWithStroke = 0,     // what the art paints: stroked paths grown by their strokes
  kBoundsWithoutStroke = 2,  // the geometry alone, stroke widths left out
};

// User attribute bits. Art is selected when it, or art inside it, is selected; fully selected when
// it is selected whole (a path that is selected always is). Setting either with the mask of either
// selects the art whole; clearing it deselects the art with what it holds.
enum ArtAttribute : uint32_t {
  kArtSelected = 1,
  kArtLocked = 2,
  kArtHidden = 4,
  kArtFullySelected = 8,
};

struct ArtSuite {
  static constexpr char kName[] = "AI Art Suite";
  static constexpr int32_t kVersion = 21;

  // Navigation; a null handle where there is none.
  ErrorCode (*getArtType)(ArtHandle art, int16_t* type);
  ErrorCode (*getArtParent)(ArtHandle art, ArtHandle* parent);
  ErrorCode (*getArtFirstChild)(ArtHandle art, ArtHandle* child);
  ErrorCode (*getArtSibling)(ArtHandle art, ArtHandle* sibling);  // the next art below

  // New empty art of a type; plug-in art comes with its edit and result groups.
  ErrorCode (*newArt)(int16_t type, int16_t paintOrder, ArtHandle reference, ArtHandle* art);
  // A copy of the art and everything in it, with the same attributes.
  ErrorCode (*duplicateArt)(ArtHandle art, int16_t paintOrder, ArtHandle reference, ArtHandle* copy);
  ErrorCode (*reorderArt)(ArtHandle art, int16_t paintOrder, ArtHandle reference);
  ErrorCode (*disposeArt)(ArtHandle art);

  // The attribute bits of `mask` (see ArtAttribute for the two of the selection).
  ErrorCode (*getArtUserAttributes)(ArtHandle art, uint32_t mask, uint32_t* attributes);
  // Sets the bits of `mask` to those of `attributes`.
  ErrorCode (*setArtUserAttributes)(ArtHandle art, uint32_t mask, uint32_t attributes);

  ErrorCode (*isArtLayerGroup)(ArtHandle art, bool* layerGroup);
  // Whether the art exists in the document's layers (symbol definitions are not searched).
  bool (*validArt)(ArtHandle art, bool searchAllLayerLists);

  // The bounds of the art transformed by `matrix` (null: as it is), from the exact extent of its
  // curves; without kBoundsWithoutStroke in `options` a stroked path adds what its stroke paints
  // (scaled with the matrix): half its width to either side of each curve, the discs of its round
  // joins and caps, the tips of its miter joins and the corners of its projecting caps; a butt cap
  // adds nothing past the end. kNotFound for art with no extent (an empty path or group).
  ErrorCode (*getArtTransformBounds)(ArtHandle art, const RealMatrix* matrix, int32_t options, RealRect* bounds);
  // The layer group of the layer that holds the art; null for art outside every layer.
  ErrorCode (*getArtLayerGroup)(ArtHandle art, ArtHandle* layerGroup);
};

}  // namespace sdk
