#include "platform/host/suites/document_view.h"

#include <cstdint>

#include "platform/host/suites/document_access.h"
#include "platform/host/suites/document_views.h"

namespace host {
namespace {

// `a` rounded half away from zero, as std::round, for an `a` that rounds into the int32 range: a
// library call was most of the conversion, which an outline makes four times a curve.
int32_t rounded(double a) {
  const auto whole = static_cast<int64_t>(a);
  const double rest = a - static_cast<double>(whole);
  return static_cast<int32_t>(whole + (rest >= 0.5) - (rest <= -0.5));
}

// The one view shows the artboard at 100 %, its top left corner at the view's origin.
sdk::RealMatrix viewMatrix(const doc::Document& d) {
  const sdk::RealRect artboard = d.artboard();
  return {1, 0, 0, -1, -artboard.left, artboard.top};
}

sdk::ErrorCode artworkPointToViewPoint(sdk::ViewHandle view, const sdk::RealPoint* artwork, sdk::IntPoint* viewPoint) {
  if (artwork == nullptr || viewPoint == nullptr) return sdk::kBadParameter;
  return withDocument([&](doc::Document& d) {
    const sdk::RealMatrix m = viewMatrix(d);
    const double h = m.a * artwork->h + m.c * artwork->v + m.tx, v = m.b * artwork->h + m.d * artwork->v + m.ty;
    // A point the view cannot show (NaN included) has no view point: one that rounds out of range.
    constexpr double kLowest = INT32_MIN - 0.5, kHighest = INT32_MAX + 0.5;
    if (!(h > kLowest && h < kHighest && v > kLowest && v < kHighest)) return sdk::kBadParameter;
    viewPoint->h = rounded(h);
    viewPoint->v = rounded(v);
    return sdk::kNoError;
  });
}

sdk::ErrorCode getDocumentViewMatrix(sdk::ViewHandle view, sdk::RealMatrix* matrix) {
  if (matrix == nullptr) return sdk::kBadParameter;
  return withDocument([&](doc::Document& d) { *matrix = viewMatrix(d); });
}

sdk::ErrorCode getDocumentViewBounds(sdk::ViewHandle view, sdk::RealRect* bounds) {
  if (bounds == nullptr) return sdk::kBadParameter;
  return withDocument([&](doc::Document& d) { *bounds = d.artboard(); });
}

constexpr int32_t kOutlineBit = 1, kPreviewBit = 2;

sdk::ErrorCode getDocumentViewStyle(sdk::ViewHandle view, int32_t* style) {
  if (style == nullptr) return sdk::kBadParameter;
  return withDocument([&](doc::Document& d) { *style = d.viewStyle(); });
}

sdk::ErrorCode setDocumentViewStyle(sdk::ViewHandle view, int32_t style, int32_t mask) {
  return withDocument([&](doc::Document& d) {
    int32_t word = (d.viewStyle() & ~mask) | (style & mask);
    // A view shows outlines or a preview, never both: the bit the caller sets wins.
    if (style & mask & kPreviewBit) word &= ~kOutlineBit;
    if (style & mask & kOutlineBit) word &= ~kPreviewBit;
    d.setViewStyle(word);
  });
}

sdk::ErrorCode getShowEdges(sdk::ViewHandle view, bool* shown) {
  if (shown == nullptr) return sdk::kBadParameter;
  return withDocument([&](doc::Document& d) { *shown = d.edgesShown(); });
}

sdk::ErrorCode setShowEdges(sdk::ViewHandle view, bool show) {
  return withDocument([&](doc::Document& d) { d.setEdgesShown(show); });
}

sdk::ErrorCode redrawDocument() {
  return withDocument([&](doc::Document& d) { d.redraw(); });
}

constexpr sdk::DocumentViewSuite kDocumentViewSuite{artworkPointToViewPoint, getNthDocumentView, getShowGuides, setShowGuides,
                                         getDocumentViewBounds, getDocumentViewStyle, setDocumentViewStyle,
                                         getShowEdges, setShowEdges, redrawDocument, getDocumentViewMatrix};

}  // namespace

const sdk::DocumentViewSuite& documentViewSuiteTable() { return kDocumentViewSuite; }

}  // namespace host
