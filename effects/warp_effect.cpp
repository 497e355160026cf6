#include "effects/warp_effect.h"

#include "core/app_context.h"
#include "core/art_access.h"
#include "effects/deform_effect_ctrlrs.h"
#include "effects/deform_dialog.h"
#include "geometry/warp_maps.h"
#include "suites/host_suites.h"

namespace kaleidon {

const int16_t kWarpEffectAnchors[22] = {0, 1, 2, 0, 1, 2, 0, 0, 1, 2, 0, 1, 2, 0, 0, 0, 1, 2, 0, 1, 2, 0};

namespace {

bool StyleInRange(int32_t style) { return style >= 0 && style < kWarpStyleCount; }

sdk::ErrorCode WarpOnePath(const WarpEffectParams& record, sdk::ArtHandle path) {
  const auto style = static_cast<int16_t>(record.transform);
  const ToolDragState& drag = gGlobals->dragState;
  const sdk::ErrorCode result = record.orientation == 1
                                    ? WarpPathVertical(drag, path, style, record.marginRatio, record.perspective_f)
                                    : WarpPathHorizontal(drag, path, style, record.marginRatio, record.perspective_f);
  return result == sdk::fourCC("SEGM") ? sdk::kNoError : result;
}

// The dialog: the style buttons, the fields of the rows (the bend and centre fields with sliders) and
// the perspective box, usable unless the style has no perspective step.
constexpr NumberField kNumbers[] = {{.edit = 1757, .follower = 1759}, {.edit = 1760, .follower = 1762}};
constexpr FollowerRange kFollowers[] = {{1759, -200, 200}, {1762, -100, 100}};
constexpr DeformDialogTable kDialog{
    .firstStyleButton = 1730,
    .styleCount = kWarpStyleCount,
    .styleBitmap = [](int32_t style) { return style == 0 ? 602 : 604 + style; },
    .numbers = kNumbers,
    .followers = kFollowers,
    .styleBoundBox = 1754,
    .boxUsable = [](int32_t style) { return style != 13 && style != 21; },
};

}  // namespace

sdk::ErrorCode WarpEffectSetupDrag(const WarpEffectParams& record, sdk::ArtHandle art, ToolDragState& drag) {
  if (!StyleInRange(record.transform)) return sdk::kNoError;
  EffectDragBox box;
  if (const sdk::ErrorCode error = MeasureEffectDragBox(art, box)) return error;
  const sdk::RealRect& bounds = box.bounds;
  const double left = bounds.left, top = bounds.top, right = bounds.right, bottom = bounds.bottom;
  const double w = box.w, h = box.h;
  const double cx = (left + right) / 2, cy = (bottom + top) / 2;
  const int16_t anchor = kWarpEffectAnchors[record.transform];
  sdk::RealPoint down{}, current{};
  if (record.orientation == 0) {
    const double x = cx + record.centerRatio * w;
    down = {x, anchor == 1 ? bottom : anchor == 2 ? top : cy};
    current = {x, anchor == 1 ? bottom + record.bendRatio * h
                  : anchor == 2 ? top - record.bendRatio * h
                                : cy + record.bendRatio * h};
  } else {
    const double y = cy + record.centerRatio * h;
    down = {anchor == 1 ? left : anchor == 2 ? right : cx, y};
    current = {anchor == 1 ? left + record.bendRatio * w
               : anchor == 2 ? right - record.bendRatio * w
                             : cx + record.bendRatio * w,
               y};
  }
  SetEffectDrag(drag, bounds, down, current);
  return sdk::kNoError;
}

sdk::ErrorCode WarpEffectApplyToArt(const WarpEffectParams& record, sdk::ArtHandle art) {
  // One output buffer serves every path of the walk: the drivers fill it anew for each.
  EffectSegmentBuffer buffer(gGlobals->dragState);
  if (const sdk::ErrorCode error = buffer.Allocate()) return error;
  // Only the given art and what it holds: art beside it belongs to no instance of the effect.
  return ForEachEffectPath(art, [&](sdk::ArtHandle path) { return WarpOnePath(record, path); });
}

WarpEffectCtrlr::WarpEffectCtrlr(PresetManager* manager, WarpEffectParams& params)
    : DeformEffectCtrlr(kEffectWarp, manager, params, WarpEffectParamKeys()) {}

std::unique_ptr<EffectDialogController> WarpEffectCtrlr::MakeDialog() {
  return std::make_unique<DeformDialogController>(*this, kDialog);
}

WarpEffectParams WarpEffectCtrlr::Neutral(const WarpEffectParams& from, const WarpEffectParams*) const {
  WarpEffectParams copy = from;
  copy.bendRatio = 0;
  copy.centerRatio = 0;
  return copy;
}

sdk::ErrorCode WarpEffectCtrlr::GoLive(sdk::LiveEffectGoMessage& message) {
  try {
    const AppContext context;
    // A style that is no integer is no style: the art stays as it is.
    int32_t style = 0;
    if (!ReadDictionaryInteger(message.parameters, "transform", style)) return sdk::kNoError;
    const WarpEffectParams record = ReadInstance(message.parameters);
    // A style the drivers have no map for leaves the art as it is.
    if (!StyleInRange(record.transform)) return sdk::kNoError;
    const EffectDragState own;
    if (const sdk::ErrorCode error = WarpEffectSetupDrag(record, message.art, gGlobals->dragState)) return error;
    return WarpEffectApplyToArt(record, message.art);
  } catch (const sdk::HostError& error) {
    return error.code();
  }
}

}  // namespace kaleidon
