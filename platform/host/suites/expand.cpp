#include "platform/host/suites/expand.h"

#include <cmath>
#include <vector>

#include "platform/host/doc/text_layout.h"
#include "platform/host/suites/document_access.h"

namespace host {
namespace {

constexpr uint32_t kUserAttributes = doc::kArtSelected | doc::kArtLocked | doc::kArtHidden;

// The group made in place of the art takes its name and user attributes, and the art goes.
void takePlace(doc::Document& d, doc::ArtHandle art, doc::ArtHandle group) {
  d.setName(group, d.name(art));
  // Only bits that are set: clearing one would reach the containers (deselecting them).
  if (const uint32_t kept = d.attributes(art) & kUserAttributes) d.setAttributes(group, kept, kept);
  d.dispose(art);
}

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
  takePlace(d, art, group);
}

// A group just above the text frame holding a compound path of each run's glyph outlines, painted
// as the run; the group takes the frame's place as above, and its opacity.
void replaceByOutlines(doc::Document& d, doc::ArtHandle art) {
  const std::vector<doc::RunOutline> outlines = doc::textOutlines(d.textFrame(art));
  const doc::ArtHandle group = d.newArt(doc::ArtType::kGroup, doc::PaintOrder::kAbove, art);
  try {
    for (const doc::RunOutline& run : outlines) {
      const doc::ArtHandle compound = d.newArt(doc::ArtType::kCompoundPath, doc::PaintOrder::kInsideOnBottom, group);
      for (const doc::OutlinePath& path : run.paths)
        d.newPath(doc::PaintOrder::kInsideOnBottom, compound, path.segments, path.closed, run.style);
    }
  } catch (...) {
    d.dispose(group);
    throw;
  }
  d.setOpacity(group, d.opacity(art));
  takePlace(d, art, group);
}

// This host keeps no gradients or blends that steps would divide.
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
      case doc::ArtType::kTextFrame:
        if (flags & sdk::kExpandText) replaceByOutlines(d, art);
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
