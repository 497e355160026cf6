/*
 * Turns tool input into the live 3D rotate tool's origin, outline colour, view pixels and guide
 * cross. Update3DOffsetFromDrag stores the dragged origin in the 3D path record and derives its
 * centre ratios. GuideColorForLayer gives Pick3DGuideColor its colour from the target layer's
 * colour. ArtworkToView reads the view matrix once in its constructor, and each conversion uses
 * it; where the matrix is unknown, each point goes to the host call instead. Build3DRotateGuide
 * writes two hairlines with SetHairline.
 */
#include "geometry/rotate_guide_3d.h"

#include <algorithm>

#include "geometry/path_engine_3d.h"
#include "suites/host_suites.h"

namespace kaleidon {
namespace {

constexpr uint16_t kGuideOn = 0xBFFF;
constexpr sdk::RGBColor16 kUnknownLayerOutline{0xFFFF, 0, 0};

// A straight open path from `from` to `to`, every handle on its anchor.
sdk::ErrorCode SetHairline(sdk::ArtHandle path, sdk::RealPoint from, sdk::RealPoint to, const sdk::PathStyle& style) {
  // With both handles on each anchor, the two segments make a straight line.
  const sdk::PathSegment segments[2] = {{from, from, from, false}, {to, to, to, false}};
  // The count is set first so that the two slots written next exist.
  if (const sdk::ErrorCode error = sPath->setPathSegmentCount(path, 2)) return error;
  if (const sdk::ErrorCode error = sPath->setPathSegments(path, 0, 2, segments)) return error;
  if (const sdk::ErrorCode error = sPath->setPathClosed(path, false)) return error;
  return sPathStyle->setPathStyle(path, &style);
}

}  // namespace

void Update3DOffsetFromDrag(_3DTFilterParams& params, sdk::RealPoint point) {
  params.originOffset = {point.h - params.boundsCentre.h, point.v - params.boundsCentre.v};
  const sdk::RealPoint span = OriginSpan(params);
  // The negated test also catches a NaN span. The origin offset is kept and the ratios stay as
  // they were. For example, an offset of 30 over a span of 60 gives a ratio of 0.5 before the
  // clamp.
  if (!(span.h > 0 && span.v > 0)) return;
  params.centreOffset = {std::clamp(params.originOffset.h / span.h, -kMaxCentreOffsetRatio, kMaxCentreOffsetRatio),
                         std::clamp(params.originOffset.v / span.v, -kMaxCentreOffsetRatio, kMaxCentreOffsetRatio)};
}

sdk::RGBColor16 GuideColorForLayer(const sdk::RGBColor16& layer) {
  const uint16_t r = layer.red, g = layer.green, b = layer.blue;
  // A gray layer has no strongest pair, so it gets red.
  if (r == g && g == b) return {kGuideOn, 0, 0};
  // For example, r = g = 100 and b = 50 gives yellow; if blue were the larger, blue alone.
  if (r == g) return r > b ? sdk::RGBColor16{kGuideOn, kGuideOn, 0} : sdk::RGBColor16{0, 0, kGuideOn};
  if (r == b) return r > g ? sdk::RGBColor16{kGuideOn, 0, kGuideOn} : sdk::RGBColor16{0, kGuideOn, 0};
  if (g == b) return {kGuideOn, 0, 0};
  // Three different channels: the weakest one goes.
  if (b < r && b < g) return {kGuideOn, kGuideOn, 0};
  if (g < r && g < b) return {kGuideOn, 0, kGuideOn};
  // Reached only when red is the weakest channel, so green and blue are kept.
  return {0, kGuideOn, kGuideOn};
}

void Pick3DGuideColor(sdk::ArtHandle target, sdk::RGBColor16& outline) {
  if (target == nullptr) return;
  sdk::ArtHandle layer = nullptr;
  sdk::RGBColor16 colour;
  // Any failed read, or a layer that comes back null, gives the fixed red.
  if (sArt->getArtLayerGroup(target, &layer) != sdk::kNoError || layer == nullptr ||
      sLayer->getLayerColor(layer, &colour) != sdk::kNoError) {
    outline = kUnknownLayerOutline;
    return;
  }
  outline = GuideColorForLayer(colour);
}

// The matrix is read once here. byH_, byV_ and shift_ read m_ after the call fills it, because m_
// is declared before them. When known_ is false they are never used.
ArtworkToView::ArtworkToView(sdk::ViewHandle view)
    : view_(view),
      known_(sDocumentView->getDocumentViewMatrix(view, &m_) == sdk::kNoError),
      byH_{m_.a, m_.b},
      byV_{m_.c, m_.d},
      shift_{m_.tx, m_.ty} {}

bool ArtworkToView::PerPoint(const sdk::RealPoint& artwork, sdk::IntPoint& pixel) const {
  return sDocumentView->artworkPointToViewPoint(view_, &artwork, &pixel) == sdk::kNoError;
}

void Build3DRotateGuide(sdk::ArtHandle target, sdk::RealPoint point, sdk::ArtHandle& guide) {
  guide = nullptr;
  sdk::RealRect view;
  if (sDocumentView->getDocumentViewBounds(nullptr, &view) != sdk::kNoError || target == nullptr) return;
  sdk::ArtHandle layer = nullptr;
  if (sArt->getArtLayerGroup(target, &layer) != sdk::kNoError || layer == nullptr) return;
  sdk::ArtHandle group = nullptr;
  if (sArt->newArt(sdk::kArtGroup, sdk::kPlaceInsideOnTop, layer, &group) != sdk::kNoError) return;
  // The group is handed out as soon as it exists, so a later failure still leaves it with the
  // caller.
  guide = group;
  sdk::ArtHandle across = nullptr;
  sdk::ArtHandle down = nullptr;
  sdk::PathStyle style;
  // Placing `down` below `across` keeps the horizontal line on top.
  if (sArt->newArt(sdk::kArtPath, sdk::kPlaceInsideOnTop, group, &across) != sdk::kNoError ||
      sArt->newArt(sdk::kArtPath, sdk::kPlaceBelow, across, &down) != sdk::kNoError ||
      sPathStyle->getCurrentPathStyle(&style) != sdk::kNoError) {
    return;
  }
  style.fillPaint = false;
  style.strokePaint = true;
  style.stroke.color = sdk::Color{};
  style.stroke.color.kind = sdk::kColorGray;
  style.stroke.color.c[0] = 1;  // black ink
  style.stroke.width = 0;
  if (SetHairline(across, {view.left, point.v}, {view.right, point.v}, style) != sdk::kNoError) return;
  // Nothing follows, so this result is not checked.
  SetHairline(down, {point.h, view.top}, {point.h, view.bottom}, style);
}

}  // namespace kaleidon
