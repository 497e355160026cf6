/*
 * Runs the lens live effect. GoLive reads the instance record, places an elliptical lens over the
 * art's bounds from the record's ratios, loads the shared drag state's tool centre and corner from
 * that lens, and distorts each path through LensDeformPath. For the instance being edited it also
 * keeps the lens and its layer. UpdatePreview uses them after each preview to draw the area
 * outline, a four-segment guide ellipse, after disposing the previous one. BeginEdit clears the
 * outline handle and ticks the area box, and ShowDialog disposes the outline once the dialog
 * returns.
 */
#include "effects/lens_effect.h"

#include <algorithm>
#include <cmath>

#include "core/app_context.h"
#include "effects/deform_effect_ctrlrs.h"
#include "effects/lens_dialog.h"
#include "suites/host_suites.h"

namespace kaleidon {
namespace {

// The outline's handles: the usual four-arc approximation of an ellipse, as the tool's.
constexpr Real kAreaHandle = 0.55229;

bool TypeInRange(int32_t type) { return type >= 0 && type < kLensTypeCount; }

// Copies the record's type and amounts into the form the deform driver takes; GoLive has already
// checked the type against the list before this narrowing cast.
LensAmounts AmountsOf(const LensEffectParams& record, RealPoint size) {
  LensAmounts amounts;
  amounts.type = static_cast<int16_t>(record.transform);
  amounts.thickness = record.fishEyeAmount;
  amounts.magnification = record.lupeAmount;
  amounts.twirlAngle = record.twirlAmount;
  amounts.cycle = static_cast<int16_t>(record.twirlCycle);
  amounts.size = size;
  return amounts;
}

}  // namespace

EffectLens LensOverBounds(const LensEffectParams& record, const sdk::RealRect& b) {
  const double w = b.right - b.left, h = b.top - b.bottom;
  EffectLens lens;
  // Since h is top minus bottom, y grows upward. Example: left 0, right 100, bottom 0, top 50 and
  // centre ratios (0.1, -0.2) give a centre of (50 + 10, 25 - 10) = (60, 15).
  lens.centre = {b.left / 2 + b.right / 2 + record.centerRatio.h * w, b.bottom / 2 + b.top / 2 + record.centerRatio.v * h};
  // Style 0 scales each axis by its own side; any other style scales both axes by the diagonal.
  // Example: w 30, h 40 and ratios 0.5 give a size of 25 by 25.
  if (record.lensStyle == 0) {
    lens.size = {w * record.sizeRatio.h, h * record.sizeRatio.v};
  } else {
    const double diagonal = std::hypot(w, h);
    lens.size = {diagonal * record.sizeRatio.h, diagonal * record.sizeRatio.v};
  }
  return lens;
}

sdk::ErrorCode LensEffectApplyToArt(const LensEffectParams& record, sdk::ArtHandle art, RealPoint lensSize) {
  // The tone lens scales whole objects: the live result leaves them as they are.
  if (record.transform == kLensTone) return sdk::kNoError;
  const LensAmounts amounts = AmountsOf(record, lensSize);
  // One output buffer serves every path of the walk: the driver fills it anew for each.
  EffectSegmentBuffer buffer(gGlobals->dragState);
  // The buffer is allocated before the walk, so a failure returns with the art untouched.
  if (const sdk::ErrorCode error = buffer.Allocate()) return error;
  return ForEachEffectPath(art,
                           [&](sdk::ArtHandle path) { return LensDeformPath(gGlobals->dragState, path, amounts); });
}

LensEffectCtrlr::LensEffectCtrlr(PresetManager* manager, LensEffectParams& params)
    : DeformEffectCtrlr(kEffectLens, manager, params, LensEffectParamKeys()) {}

std::unique_ptr<EffectDialogController> LensEffectCtrlr::MakeDialog() {
  return std::make_unique<LensDialogController>(*this);
}

LensEffectParams LensEffectCtrlr::Neutral(const LensEffectParams& from, const LensEffectParams* own) const {
  LensEffectParams copy = from;
  copy.fishEyeAmount = 0;
  copy.lupeAmount = 1;
  copy.twirlAmount = 0;
  // Everything not set here stays as in `from`.
  copy.opticalAmount = own != nullptr ? own->opticalAmount : from.opticalAmount;
  return copy;
}

void LensEffectCtrlr::BeginEdit(sdk::LiveEffectEditMessage&) {
  // Every edit starts with the area shown.
  areaOutline_ = nullptr;
  showArea_ = 1;
}

int32_t LensEffectCtrlr::ShowDialog() {
  const int32_t result = EffectCtrlr::ShowDialog();
  // The outline is disposed once the dialog is gone, so no guide stays in the document.
  DisposeAreaOutline();
  return result;
}

void LensEffectCtrlr::DisposeAreaOutline() {
  if (areaOutline_ == nullptr) return;
  // After an undo the outline may be gone already; the host then refuses, which is as well.
  sArt->disposeArt(areaOutline_);
  // Cleared so a later dispose does not try the same handle again.
  areaOutline_ = nullptr;
}

void LensEffectCtrlr::SetShowArea(bool show) {
  showArea_ = show ? 1 : 0;
  if (show) {
    // Ticked with the preview off draws nothing until a preview runs.
    if (previewOn) UpdatePreview(false);
  } else {
    DisposeAreaOutline();
    sDocumentView->redrawDocument();
  }
}

void LensEffectCtrlr::UpdatePreview(bool keepRandomSequence) {
  // Each preview replaces the outline; without this the old handle would be overwritten and its
  // art left in the document.
  DisposeAreaOutline();
  EffectCtrlr::UpdatePreview(keepRandomSequence);
  if (showArea_ != 0 && previewOn != 0 && dialog != nullptr) {
    CreateLensAreaPath();
    sDocumentView->redrawDocument();
  }
}

void LensEffectCtrlr::CreateLensAreaPath() {
  // Needs the layer and size kept by an edited GoLive; the negated tests also reject NaN sizes.
  if (lensLayer_ == nullptr || !(lensSize_.h > 0) || !(lensSize_.v > 0)) return;
  // Example: a 200 by 100 lens gives a = 100, b = 50, ka = 55.229 and kb = 27.6145.
  const Real a = lensSize_.h / 2, b = lensSize_.v / 2, ka = a * kAreaHandle, kb = b * kAreaHandle;
  const Real cx = lensCentre_.h, cy = lensCentre_.v;
  // The segments run top, right, bottom, left, which is clockwise with y upward. Each one's
  // handles lie along the tangent at its point.
  const PathSegment segments[4] = {
      {{cx, cy + b}, {cx - ka, cy + b}, {cx + ka, cy + b}, false},
      {{cx + a, cy}, {cx + a, cy + kb}, {cx + a, cy - kb}, false},
      {{cx, cy - b}, {cx + ka, cy - b}, {cx - ka, cy - b}, false},
      {{cx - a, cy}, {cx - a, cy - kb}, {cx - a, cy + kb}, false},
  };
  // A non-finite handle stops the outline before any art is made.
  for (const PathSegment& s : segments)
    if (!std::isfinite(s.in.h) || !std::isfinite(s.in.v) || !std::isfinite(s.out.h) || !std::isfinite(s.out.v)) return;
  sdk::ArtHandle outline = nullptr;
  if (sArt->newArt(sdk::kArtPath, sdk::kPlaceInsideOnTop, lensLayer_, &outline) != sdk::kNoError) return;
  sdk::PathStyle style;
  // The && chain stops at the first failing call.
  const bool made = sPath->setPathSegmentCount(outline, 4) == sdk::kNoError &&
                    sPath->setPathSegments(outline, 0, 4, segments) == sdk::kNoError &&
                    sPath->setPathClosed(outline, true) == sdk::kNoError &&
                    sPath->setPathGuide(outline, true) == sdk::kNoError &&
                    sPathStyle->getPathStyle(outline, &style) == sdk::kNoError;
  if (made) {
    // A thin line of gray 1 (black ink) and no fill.
    style.fillPaint = false;
    style.fill.color = sdk::Color{};
    style.fill.color.kind = sdk::kColorNone;
    style.strokePaint = true;
    style.stroke.color = sdk::Color{};
    style.stroke.color.kind = sdk::kColorGray;
    style.stroke.color.c[0] = 1;
    style.stroke.width = 0.5;
  }
  // On any failure the new art is disposed, so no half-built outline stays and areaOutline_ stays
  // null.
  if (!made || sPathStyle->setPathStyle(outline, &style) != sdk::kNoError) {
    sArt->disposeArt(outline);
    return;
  }
  areaOutline_ = outline;
}

sdk::ErrorCode LensEffectCtrlr::GoLive(sdk::LiveEffectGoMessage& message) {
  try {
    const AppContext context;
    const bool edited = MakesEditedResult(message.instanceArt);
    // No parameters, or a type outside the list, leaves the art unchanged and reports no error.
    if (!HasParameters(message.parameters)) return sdk::kNoError;
    const LensEffectParams record = ReadInstance(message.parameters);
    if (!TypeInRange(record.transform)) return sdk::kNoError;
    sdk::RealRect bounds{};
    if (const sdk::ErrorCode error = sArt->getArtTransformBounds(message.art, nullptr, sdk::kBoundsWithoutStroke, &bounds))
      return error;
    const EffectLens lens = LensOverBounds(record, bounds);
    // Only the edited instance feeds the outline; if the layer query fails, the earlier layer is
    // kept.
    if (edited) {
      lensCentre_ = lens.centre;
      lensSize_ = lens.size;
      sdk::ArtHandle layer = nullptr;
      if (sArt->getArtLayerGroup(message.instanceArt, &layer) == sdk::kNoError) lensLayer_ = layer;
    }
    const EffectDragState own;
    ToolDragState& drag = gGlobals->dragState;
    drag.toolCentre = lens.centre;
    // This is the lens's right-bottom corner. Example: centre (60, 15) and size (40, 20) give (80,
    // 5).
    drag.currentPoint = {lens.centre.h + lens.size.h / 2, lens.centre.v - lens.size.v / 2};
    return LensEffectApplyToArt(record, message.art, lens.size);
  } catch (const sdk::HostError& error) {
    return error.code();
  }
}

}  // namespace kaleidon
