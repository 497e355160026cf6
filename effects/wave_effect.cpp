#include "effects/wave_effect.h"

#include <algorithm>
#include <cmath>

#include "core/app_context.h"
#include "effects/deform_effect_ctrlrs.h"
#include "effects/wave_dialog.h"
#include "geometry/wave_maps.h"
#include "suites/host_suites.h"

namespace kaleidon {
namespace {

// The anchor of the simulated drag by style: 0 the centre line, 1 the low edge (bottom, or left
// when vertical), 2 the high edge (top, right).
constexpr int16_t kWaveEffectAnchors[kWaveStyleCount] = {0, 1, 2, 0, 0};

constexpr double kMaxCycles = 4000;
constexpr double kMaxRatio = 200;

bool StyleInRange(int32_t style) { return style >= 0 && style < kWaveStyleCount; }

// The keys other than "transform", which the dialog and the stored instance read alike.
void ReadSettingKeys(sdk::DictionaryHandle dictionary, WaveEffectParams& record) {
  ReadDictionaryInteger(dictionary, "orientation", record.orientation);
  ReadDictionaryReal(dictionary, "cycle", record.cycle);
  ReadDictionaryReal(dictionary, "bendRatio", record.bendRatio);
  ReadDictionaryReal(dictionary, "centerRatio", record.centerRatio);
}

// The stored instance as the effect reads it: missing keys (and entries of another type) read 0.
WaveEffectParams ReadInstance(sdk::DictionaryHandle dictionary) {
  WaveEffectParams record{};
  ReadDictionaryInteger(dictionary, "transform", record.transform);
  ReadSettingKeys(dictionary, record);
  return ClampedWaveEffectParams(record);
}

}  // namespace

WaveEffectParams ClampedWaveEffectParams(const WaveEffectParams& record) {
  WaveEffectParams clamped = record;
  clamped.orientation = record.orientation == 1 ? 1 : 0;
  clamped.cycle = std::clamp(record.cycle, 0.0, kMaxCycles);
  clamped.bendRatio = std::clamp(record.bendRatio, -kMaxRatio, kMaxRatio);
  clamped.centerRatio = std::clamp(record.centerRatio, -kMaxRatio, kMaxRatio);
  return clamped;
}

sdk::ErrorCode WaveEffectSetupDrag(const WaveEffectParams& record, sdk::ArtHandle art, ToolDragState& drag) {
  if (!StyleInRange(record.transform)) return sdk::kNoError;
  EffectDragBox box;
  if (const sdk::ErrorCode error = MeasureEffectDragBox(art, box)) return error;
  const sdk::RealRect& bounds = box.bounds;
  const double left = bounds.left, top = bounds.top, right = bounds.right, bottom = bounds.bottom;
  const double w = box.w, h = box.h;
  const double cx = left / 2 + right / 2, cy = bottom / 2 + top / 2;
  const int16_t anchor = kWaveEffectAnchors[record.transform];
  sdk::RealPoint down{}, current{};
  if (record.orientation != 1) {
    const double x = cx + record.centerRatio * w;
    const double base = anchor == 1 ? bottom : anchor == 2 ? top : cy;
    down = {x, base};
    current = {x, anchor == 2 ? top - record.bendRatio * h : base + record.bendRatio * h};
  } else {
    const double y = cy + record.centerRatio * h;
    const double base = anchor == 1 ? left : anchor == 2 ? right : cx;
    down = {base, y};
    current = {anchor == 2 ? right - record.bendRatio * w : base + record.bendRatio * w, y};
  }
  SetEffectDrag(drag, bounds, down, current);
  return sdk::kNoError;
}

sdk::ErrorCode WaveEffectApplyToArt(const WaveEffectParams& record, sdk::ArtHandle art) {
  const auto style = static_cast<int16_t>(record.transform);
  // One output buffer serves every path of the walk: the drivers fill it anew for each.
  EffectSegmentBuffer buffer(gGlobals->dragState);
  if (const sdk::ErrorCode error = buffer.Allocate()) return error;
  return ForEachEffectPath(art, [&](sdk::ArtHandle path) {
    return record.orientation == 1 ? WavePathVertical(gGlobals->dragState, path, style, record.cycle)
                                   : WavePathHorizontal(gGlobals->dragState, path, style, record.cycle);
  });
}

WaveEffectCtrlr::WaveEffectCtrlr(PresetManager* manager, WaveEffectParams& params)
    : EffectCtrlr(kEffectWave, manager, params.header, sizeof(WaveEffectParams), true) {}

std::unique_ptr<EffectDialogController> WaveEffectCtrlr::MakeDialog() {
  return std::make_unique<WaveDialogController>(*this);
}

void WaveEffectCtrlr::ReadDictionary(sdk::DictionaryHandle dictionary, ParamsHeader& header) const {
  auto& record = reinterpret_cast<WaveEffectParams&>(header);
  int32_t style = record.transform;
  // A style the dialog has no button for keeps the record's.
  if (ReadDictionaryInteger(dictionary, "transform", style) && StyleInRange(style)) record.transform = style;
  ReadSettingKeys(dictionary, record);
  const WaveEffectParams clamped = ClampedWaveEffectParams(record);
  record = clamped;
}

void WaveEffectCtrlr::WriteDictionary(sdk::DictionaryHandle dictionary, const ParamsHeader& header) const {
  const auto& record = reinterpret_cast<const WaveEffectParams&>(header);
  WriteDictionaryInteger(dictionary, "transform", record.transform);
  WriteDictionaryInteger(dictionary, "orientation", record.orientation);
  WriteDictionaryReal(dictionary, "cycle", record.cycle);
  WriteDictionaryReal(dictionary, "bendRatio", record.bendRatio);
  WriteDictionaryReal(dictionary, "centerRatio", record.centerRatio);
}

sdk::ErrorCode WaveEffectCtrlr::GoLive(sdk::LiveEffectGoMessage& message) {
  try {
    const AppContext context;
    if (!HasParameters(message.parameters)) return sdk::kNoError;
    const WaveEffectParams record = ReadInstance(message.parameters);
    // A style the drivers have no map for leaves the art as it is.
    if (!StyleInRange(record.transform)) return sdk::kNoError;
    const EffectDragState own;
    if (const sdk::ErrorCode error = WaveEffectSetupDrag(record, message.art, gGlobals->dragState)) return error;
    return WaveEffectApplyToArt(record, message.art);
  } catch (const sdk::HostError& error) {
    return error.code();
  }
}

sdk::ErrorCode WaveEffectCtrlr::InterpolateParameters(sdk::LiveEffectInterpolateMessage& message) {
  try {
    const AppContext context;
    const bool hasFirst = HasParameters(message.first), hasSecond = HasParameters(message.second);
    if (!hasFirst && !hasSecond) return sdk::kNoError;
    WaveEffectParams a = hasFirst ? ReadInstance(message.first) : WaveEffectParams{};
    WaveEffectParams b = hasSecond ? ReadInstance(message.second) : WaveEffectParams{};
    // The side that is missing, or whose style differs, becomes a copy of the other with no wave.
    const auto neutral = [](const WaveEffectParams& from) {
      WaveEffectParams copy = from;
      copy.cycle = copy.bendRatio = copy.centerRatio = 0;
      return copy;
    };
    if (!hasFirst) a = neutral(b);
    else if (!hasSecond || a.transform != b.transform) b = neutral(a);
    const double t = std::isfinite(message.t) ? message.t : 0;
    const auto blend = [&](double first, double second) {
      const double value = (1 - t) * second + t * first;
      return std::isfinite(value) ? value : first;
    };
    WaveEffectParams out = a;
    out.cycle = blend(a.cycle, b.cycle);
    out.bendRatio = blend(a.bendRatio, b.bendRatio);
    out.centerRatio = blend(a.centerRatio, b.centerRatio);
    WriteDictionary(message.output, ClampedWaveEffectParams(out).header);
    return sdk::kNoError;
  } catch (const sdk::HostError& error) {
    return error.code();
  }
}

}  // namespace kaleidon
