#include "platform/host/suites/document_view.h"

#include <cmath>

#include "platform/host/suites/document_access.h"

namespace host {
namespace {

// The one view shows the artboard at 100 %, its top left corner at the view's origin.
sdk::ErrorCode artworkPointToViewPoint(sdk::ViewHandle view, const sdk::RealPoint* artwork, sdk::IntPoint* viewPoint) {
  if (artwork == nullptr || viewPoint == nullptr) return sdk::kBadParameter;
  return withDocument([&](doc::Document& d) {
    const sdk::RealRect artboard = d.artboard();
    viewPoint->h = static_cast<int32_t>(std::lround(artwork->h - artboard.left));
    viewPoint->v = static_cast<int32_t>(std::lround(artboard.top - artwork->v));
  });
}

sdk::ErrorCode getDocumentViewBounds(sdk::ViewHandle view, sdk::RealRect* bounds) {
  if (bounds == nullptr) return sdk::kBadParameter;
  return withDocument([&](doc::Document& d) { *bounds = d.artboard(); });
}

constexpr sdk::DocumentViewSuite kTable{artworkPointToViewPoint, getDocumentViewBounds};

}  // namespace

const sdk::DocumentViewSuite& documentViewSuiteTable() { return kTable; }

}  // namespace host
