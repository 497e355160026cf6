#include "platform/host/suites/expand.h"

#include <cmath>

#include "platform/host/suites/document_access.h"

namespace host {
namespace {

constexpr uint32_t kUserAttributes = doc::kArtSelected | doc::kArtLocked | doc::kArtHidden;

// A group in the art's place, with its name and user attributes, holding copies of `shown`'s
// contents in their order; the art goes.
doc::ArtHandle replaceByCopies(doc::Document& d, doc::ArtHandle art, doc::ArtHandle shown) {
  const doc::ArtHandle group = d.newArt(doc::ArtType::kGroup, doc::PaintOrder::kAbove, art);
  for (const doc::ArtHandle child : d.children(shown)) d.duplicate(child, doc::PaintOrder::kInsideOnBottom, group);
  d.setName(group, d.name(art));
  // Only bits that are set: clearing one would reach the containers (deselecting them).
  if (const uint32_t kept = d.attributes(art) & kUserAttributes) d.setAttributes(group, kept, kept);
  d.dispose(art);
  return group;
}

// This host keeps no text art, and no gradients or blends that steps would divide.
sdk::ErrorCode expand(sdk::ArtHandle art, int32_t flags, int32_t steps) {
  if (steps < 1) return sdk::kBadParameter;
  return withDocument([&](doc::Document& d) {
    switch (d.type(art)) {
      case doc::ArtType::kPluginArt:
        if (flags & sdk::kExpandPluginArt) replaceByCopies(d, art, d.resultGroup(art));
        break;
      case doc::ArtType::kSymbolInstance:
        if (flags & sdk::kExpandSymbolInstances) {
          // Strokes scale with the instance, as it draws them.
          const sdk::RealMatrix m = d.instanceMatrix(art);
          const doc::ArtHandle group = replaceByCopies(d, art, d.symbolArt(d.instanceSymbol(art)));
          d.transform(group, m, std::sqrt(std::fabs(m.a * m.d - m.b * m.c)));
        }
        break;
      default:
        break;
    }
  });
}

constexpr sdk::ExpandSuite kTable{expand};

}  // namespace

const sdk::ExpandSuite& expandSuiteTable() { return kTable; }

}  // namespace host
