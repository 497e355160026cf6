#include "effects/warp_effect.h"

#include <algorithm>
#include <cmath>

#include "core/app_context.h"
#include "core/art_access.h"
#include "effects/deform_effect_ctrlrs.h"
#include "effects/warp_dialog.h"
#include "geometry/warp_maps.h"
#include "suites/host_suites.h"

namespace kaleidon {

const int16_t kWarpEffectAnchors[22] = {0, 1, 2, 0, 1, 2, 0, 0, 1, 2, 0, 1, 2, 0, 0, 0, 1, 2, 0, 1, 2, 0};

namespace {

constexpr double kMaxMarginRatio = 200;
constexpr double kMaxBendRatio = 200;
constexpr double kMaxCenterRatio = 200;

bool StyleInRange(int32_t style) { return style >= 0 && style < kWarpStyleCount; }

sdk::ErrorCode WarpOnePath(const WarpEffectParams& record, sdk::ArtHandle path) {
  EffectSegmentBuffer buffer(gGlobals->dragState);
  if (const sdk::ErrorCode error = buffer.Allocate()) return error;
  const auto style = static_cast<int16_t>(record.transform);
  const ToolDragState& drag = gGlobals->dragState;
  const sdk::ErrorCode result = record.orientation == 1
                                    ? WarpPathVertical(drag, path, style, record.marginRatio, record.perspective_f)
                                    : WarpPathHorizontal(drag, path, style, record.marginRatio, record.perspective_f);
  return result == sdk::fourCC("SEGM") ? sdk::kNoError : result;
}

// The keys other than "transform", which the dialog and the stored instance read alike.
void ReadSettingKeys(sdk::DictionaryHandle dictionary, WarpEffectParams& record) {
  ReadDictionaryInteger(dictionary, "orientation", record.orientation);
  ReadDictionaryReal(dictionary, "marginRatio", record.marginRatio);
  ReadDictionaryReal(dictionary, "bendRatio", record.bendRatio);
  ReadDictionaryReal(dictionary, "centerRatio", record.centerRatio);
  ReadDictionaryBoolean(dictionary, "perspective_f", record.perspective_f);
}

// The stored instance as the effect reads it: missing keys (and entries of another type) read 0.
WarpEffectParams ReadInstance(sdk::DictionaryHandle dictionary) {
  WarpEffectParams record{};
  ReadDictionaryInteger(dictionary, "transform", record.transform);
  ReadSettingKeys(dictionary, record);
  return ClampedWarpEffectParams(record);
}

}  // namespace

WarpEffectParams ClampedWarpEffectParams(const WarpEffectParams& record) {
  WarpEffectParams clamped = record;
  clamped.orientation = record.orientation != 0 ? 1 : 0;
  clamped.marginRatio = std::clamp(record.marginRatio, 0.0, kMaxMarginRatio);
  clamped.bendRatio = std::clamp(record.bendRatio, -kMaxBendRatio, kMaxBendRatio);
  clamped.centerRatio = std::clamp(record.centerRatio, -kMaxCenterRatio, kMaxCenterRatio);
  clamped.perspective_f = record.perspective_f != 0 ? 1 : 0;
  return clamped;
}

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
  // Only the given art and what it holds: art beside it belongs to no instance of the effect.
  return ForEachEffectPath(art, [&](sdk::ArtHandle path) { return WarpOnePath(record, path); });
}

WarpEffectCtrlr::WarpEffectCtrlr(PresetManager* manager, WarpEffectParams& params)
    : EffectCtrlr(kEffectWarp, manager, params.header, sizeof(WarpEffectParams), true), params_(&params) {}

std::unique_ptr<EffectDialogController> WarpEffectCtrlr::MakeDialog() {
  return std::make_unique<WarpDialogController>(*this);
}

void WarpEffectCtrlr::ReadDictionary(sdk::DictionaryHandle dictionary, ParamsHeader& header) const {
  auto& record = reinterpret_cast<WarpEffectParams&>(header);
  int32_t style = record.transform;
  // A style the dialog has no button for keeps the record's.
  if (ReadDictionaryInteger(dictionary, "transform", style) && StyleInRange(style)) record.transform = style;
  ReadSettingKeys(dictionary, record);
  const WarpEffectParams clamped = ClampedWarpEffectParams(record);
  record = clamped;
}

void WarpEffectCtrlr::WriteDictionary(sdk::DictionaryHandle dictionary, const ParamsHeader& header) const {
  const auto& record = reinterpret_cast<const WarpEffectParams&>(header);
  WriteDictionaryInteger(dictionary, "transform", record.transform);
  WriteDictionaryInteger(dictionary, "orientation", record.orientation);
  WriteDictionaryReal(dictionary, "marginRatio", record.marginRatio);
  WriteDictionaryReal(dictionary, "bendRatio", record.bendRatio);
  WriteDictionaryReal(dictionary, "centerRatio", record.centerRatio);
  WriteDictionaryBoolean(dictionary, "perspective_f", record.perspective_f);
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

sdk::ErrorCode WarpEffectCtrlr::InterpolateParameters(sdk::LiveEffectInterpolateMessage& message) {
  try {
    const AppContext context;
    const bool hasFirst = HasParameters(message.first), hasSecond = HasParameters(message.second);
    if (!hasFirst && !hasSecond) return sdk::kNoError;
    WarpEffectParams a = hasFirst ? ReadInstance(message.first) : WarpEffectParams{};
    WarpEffectParams b = hasSecond ? ReadInstance(message.second) : WarpEffectParams{};
    // The side that is missing, or whose style differs, becomes a copy of the other with no bend.
    const auto neutral = [](const WarpEffectParams& from) {
      WarpEffectParams copy = from;
      copy.bendRatio = 0;
      copy.centerRatio = 0;
      return copy;
    };
    if (!hasFirst) a = neutral(b);
    else if (!hasSecond || a.transform != b.transform) b = neutral(a);
    const double t = std::isfinite(message.t) ? message.t : 0;
    const auto blend = [&](double first, double second) {
      const double value = (1 - t) * second + t * first;
      return std::isfinite(value) ? value : first;
    };
    WarpEffectParams out = a;
    out.marginRatio = blend(a.marginRatio, b.marginRatio);
    out.bendRatio = blend(a.bendRatio, b.bendRatio);
    out.centerRatio = blend(a.centerRatio, b.centerRatio);
    out.perspective_f = (a.perspective_f || b.perspective_f) ? 1 : 0;
    WriteDictionary(message.output, ClampedWarpEffectParams(out).header);
    return sdk::kNoError;
  } catch (const sdk::HostError& error) {
    return error.code();
  }
}

}  // namespace kaleidon
