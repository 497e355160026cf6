/*
 * Implements the art suite over the current document: each function runs its step on the document
 * through withDocument, and read adds a null check of the out pointer before that. The art type
 * and paint order codes a plug-in passes are checked against the accepted ranges before they are
 * cast to the document's enumerations. The plug-in's two selection bits map onto the document's
 * single selected bit: userAttributes reads them and setArtUserAttributes writes them.
 */
#include "platform/host/suites/art.h"

#include <optional>

#include "platform/host/suites/document_access.h"

namespace host {
namespace {

std::optional<doc::PaintOrder> paintOrder(int16_t order) {
  // The cast relies on the codes from kPlaceAbove to kPlaceBelowAll having the same values in
  // doc::PaintOrder; anything outside that range is refused.
  if (order < sdk::kPlaceAbove || order > sdk::kPlaceBelowAll) return std::nullopt;
  return static_cast<doc::PaintOrder>(order);
}

// The art types that can be made new: the document's, but symbol instances (they need a symbol).
std::optional<doc::ArtType> newArtType(int16_t type) {
  switch (type) {
    case sdk::kArtGroup:
    case sdk::kArtPath:
    case sdk::kArtCompoundPath:
    case sdk::kArtPlugin:
      // These four codes are cast straight to doc::ArtType, so both enumerations must give them
      // the same values.
      return static_cast<doc::ArtType>(type);
    default:
      return std::nullopt;
  }
}

// Reads one value of the art into *out.
template <class Value, class Read>
sdk::ErrorCode read(Value* out, Read&& read) {
  if (out == nullptr) return sdk::kBadParameter;
  // A null out returns kBadParameter before the document is reached, and *out is written only when
  // the step runs.
  return withDocument([&](doc::Document& document) { *out = read(document); });
}

sdk::ErrorCode getArtType(sdk::ArtHandle art, int16_t* type) {
  return read(type, [&](doc::Document& d) { return static_cast<int16_t>(d.type(art)); });
}

sdk::ErrorCode getArtParent(sdk::ArtHandle art, sdk::ArtHandle* parent) {
  return read(parent, [&](doc::Document& d) { return d.parent(art); });
}

sdk::ErrorCode getArtFirstChild(sdk::ArtHandle art, sdk::ArtHandle* child) {
  return read(child, [&](doc::Document& d) { return d.firstChild(art); });
}

sdk::ErrorCode getArtSibling(sdk::ArtHandle art, sdk::ArtHandle* sibling) {
  return read(sibling, [&](doc::Document& d) { return d.nextSibling(art); });
}

sdk::ErrorCode newArt(int16_t type, int16_t order, sdk::ArtHandle reference, sdk::ArtHandle* art) {
  const auto artType = newArtType(type);
  const auto place = paintOrder(order);
  // Both codes are checked first, so a bad type or order leaves the document untouched.
  if (!artType || !place) return sdk::kBadParameter;
  return read(art, [&](doc::Document& d) { return d.newArt(*artType, *place, reference); });
}

sdk::ErrorCode duplicateArt(sdk::ArtHandle art, int16_t order, sdk::ArtHandle reference, sdk::ArtHandle* copy) {
  const auto place = paintOrder(order);
  if (!place) return sdk::kBadParameter;
  return read(copy, [&](doc::Document& d) { return d.duplicate(art, *place, reference); });
}

sdk::ErrorCode reorderArt(sdk::ArtHandle art, int16_t order, sdk::ArtHandle reference) {
  const auto place = paintOrder(order);
  if (!place) return sdk::kBadParameter;
  return withDocument([&](doc::Document& d) { d.reorder(art, *place, reference); });
}

sdk::ErrorCode disposeArt(sdk::ArtHandle art) {
  return withDocument([&](doc::Document& d) { d.dispose(art); });
}

constexpr uint32_t kSelection = sdk::kArtSelected | sdk::kArtFullySelected;

sdk::ErrorCode getArtUserAttributes(sdk::ArtHandle art, uint32_t mask, uint32_t* attributes) {
  return read(attributes, [&](doc::Document& d) { return userAttributes(d, art, mask); });
}

sdk::ErrorCode setArtUserAttributes(sdk::ArtHandle art, uint32_t mask, uint32_t attributes) {
  return withDocument([&](doc::Document& d) {
    // Either bit of the selection, set in the mask of either, selects the art whole.
    if (mask & kSelection) {
      // Example: a mask of kArtFullySelected with attributes kArtSelected selects the art, since
      // either bit in attributes counts; attributes of 0 deselect it.
      const uint32_t selected = (attributes & kSelection) != 0 ? uint32_t{doc::kArtSelected} : 0u;
      d.setAttributes(art, doc::kArtSelected, selected);
    }
    // The remaining mask bits are set from attributes as they are given, so a mask of only
    // selection bits changes nothing else.
    if (const uint32_t others = mask & ~kSelection) d.setAttributes(art, others, attributes);
  });
}

sdk::ErrorCode isArtLayerGroup(sdk::ArtHandle art, bool* layerGroup) {
  return read(layerGroup, [&](doc::Document& d) {
    d.type(art);  // fails for art that no longer exists
    return d.isLayerGroup(art);
  });
}

// The document has one list of layers; art in symbol definitions lies outside it.
bool validArt(sdk::ArtHandle art, bool) {
  // Without a host or a document the answer is false rather than an error code.
  HostApp* app = HostApp::current();
  doc::Document* document = app ? app->document() : nullptr;
  return document != nullptr && document->isValid(art) && document->layerOf(art) != nullptr;
}

sdk::ErrorCode getArtTransformBounds(sdk::ArtHandle art, const sdk::RealMatrix* matrix, int32_t options,
                                     sdk::RealRect* bounds) {
  if (bounds == nullptr) return sdk::kBadParameter;
  return withDocument([&](doc::Document& d) {
    // Stroke is included unless kBoundsWithoutStroke is set; art with no extent gives kNotFound
    // and leaves *bounds unchanged.
    const auto extent = d.bounds(art, matrix, (options & sdk::kBoundsWithoutStroke) == 0);
    if (!extent) return sdk::kNotFound;
    *bounds = *extent;
    return sdk::kNoError;
  });
}

sdk::ErrorCode getArtLayerGroup(sdk::ArtHandle art, sdk::ArtHandle* layerGroup) {
  return read(layerGroup, [&](doc::Document& d) {
    d.type(art);  // fails for art that no longer exists
    return d.layerOf(art);
  });
}

// Aggregate initialisation is positional, so this order must match the members of sdk::ArtSuite.
constexpr sdk::ArtSuite kArtSuite{getArtType,   getArtParent,         getArtFirstChild,     getArtSibling,
                               newArt,       duplicateArt,         reorderArt,           disposeArt,
                               getArtUserAttributes, setArtUserAttributes, isArtLayerGroup, validArt,
                               getArtTransformBounds, getArtLayerGroup};

}  // namespace

uint32_t userAttributes(const doc::Document& document, sdk::ArtHandle art, uint32_t mask) {
  // The document's own bits, apart from the selection pair, are passed through as they are.
  uint32_t bits = document.attributes(art) & ~kSelection;
  // Whole selection in the document sets both plug-in bits; partly selected art reports
  // kArtSelected alone, and only when the mask asks for it.
  if (document.attributes(art) & doc::kArtSelected) bits |= kSelection;
  else if ((mask & sdk::kArtSelected) && document.partlySelected(art)) bits |= sdk::kArtSelected;
  // Example: partly selected art with a mask of kArtSelected | kArtFullySelected gives
  // kArtSelected only.
  return bits & mask;
}

const sdk::ArtSuite& artSuiteTable() { return kArtSuite; }

}  // namespace host
