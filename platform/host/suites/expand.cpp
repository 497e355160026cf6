#include "platform/host/suites/expand.h"

#include <cmath>

#include "platform/host/suites/document_access.h"

namespace host {
namespace {

constexpr uint32_t kUserAttributes = doc::kArtSelected | doc::kArtLocked | doc::kArtHidden;

// A group just above the art holding copies of what `shown` holds, in their order, placed by
// `matrix` when there is one (strokes scaling with it, as an instance draws them); the group takes
// the art's name and user attributes and the art goes. A placement the document refuses leaves the
// art as it was.
void replaceByCopies(doc::Document& d, doc::ArtHandle art, doc::ArtHandle shown, const sdk::RealMatrix* matrix) {
  const doc::ArtHandle group = d.newArt(doc::ArtType::kGroup, doc::PaintOrder::kAbove, art);
  try {
    for (const doc::ArtHandle child : d.children(shown)) d.duplicate(child, doc::PaintOrder::kInsideOnBottom, group);
    if (matrix) d.transform(group, *matrix, std::sqrt(std::fabs(matrix->a * matrix->d - matrix->b * matrix->c)));
  } catch (...) {
    d.dispose(group);
    throw;
  }
  d.setName(group, d.name(art));
  // Only bits that are set: clearing one would reach the containers (deselecting them).
  if (const uint32_t kept = d.attributes(art) & kUserAttributes) d.setAttributes(group, kept, kept);
  d.dispose(art);
}

// This host keeps no text art, and no gradients or blends that steps would divide.
sdk::ErrorCode expand(sdk::ArtHandle art, int32_t flags, int32_t steps) {
  if (steps < 1) return sdk::kBadParameter;
  return withDocument([&](doc::Document& d) {
    switch (d.type(art)) {
      case doc::ArtType::kPluginArt:
        if (flags & sdk::kExpandPluginArt) replaceByCopies(d, art, d.resultGroup(art), nullptr);
        break;
      case doc::ArtType::kSymbolInstance:
        if (flags & sdk::kExpandSymbolInstances) {
          const sdk::RealMatrix placement = d.instanceMatrix(art);
          replaceByCopies(d, art, d.symbolArt(d.instanceSymbol(art)), &placement);
        }
        break;
      default:
        break;
    }
  });
}

constexpr sdk::ExpandSuite kExpandSuite{expand};

}  // namespace

const sdk::ExpandSuite& expandSuiteTable() { return kExpandSuite; }

}  // namespace host
