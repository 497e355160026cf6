/*
 * Runs the multi-wave deformation as a live effect. The instance's parameters and the art's bounds
 * yield a simulated drag, which is written into the global drag state, and the wave path drivers
 * then bend each path of the art from that state. GoLive reads the instance, sets up the drag and
 * applies it, in that order.
 */
#include "effects/wave_effect.h"

#include "core/app_context.h"
#include "effects/deform_effect_ctrlrs.h"
#include "effects/deform_dialog.h"
#include "geometry/wave_maps.h"
#include "suites/host_suites.h"

namespace kaleidon {
namespace {

// The anchor of the simulated drag by style: 0 the centre line, 1 the low edge (bottom, or left
// when vertical), 2 the high edge (top, right).
constexpr int16_t kWaveEffectAnchors[kWaveStyleCount] = {0, 1, 2, 0, 0};

// Guards every index into the anchor table; a style outside it leaves the art unchanged.
bool StyleInRange(int32_t style) { return style >= 0 && style < kWaveStyleCount; }

// The dialog: the style buttons and the cycle, bend and centre fields.
constexpr NumberField kNumbers[] = {
    {.edit = 1770, .follower = 1778}, {.edit = 1772, .follower = 1774}, {.edit = 1775, .follower = 1777}};
// The slider ranges pair with the edits above: cycles 0..100, bend -200..200 and centre -100..100.
constexpr FollowerRange kFollowers[] = {{1778, 0, 100}, {1774, -200, 200}, {1777, -100, 100}};
constexpr DeformDialogTable kDialog{
    .firstStyleButton = 1763,
    .styleCount = kWaveStyleCount,
    .styleBitmap = [](int32_t style) { return 626 + style; },
    .numbers = kNumbers,
    .followers = kFollowers,
};

}  // namespace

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
    // Horizontal: the drag starts at x = cx + centerRatio * w on the anchor's line and moves by
    // bendRatio * h, subtracted from the top for anchor 2. Take left 0, right 100, bottom 0, top
    // 50, w 100, h 50, anchor 0, centerRatio 0.1 and bendRatio 0.2: down is (60, 25) and current
    // is (60, 35).
    const double x = cx + record.centerRatio * w;
    const double base = anchor == 1 ? bottom : anchor == 2 ? top : cy;
    down = {x, base};
    current = {x, anchor == 2 ? top - record.bendRatio * h : base + record.bendRatio * h};
  } else {
    // Vertical mirrors this with the axes swapped: the offset runs along y and the bend along x.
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
    // Orientation 1 selects the vertical driver; any other value selects the horizontal one.
    return record.orientation == 1 ? WavePathVertical(gGlobals->dragState, path, style, record.cycle)
                                   : WavePathHorizontal(gGlobals->dragState, path, style, record.cycle);
  });
}

WaveEffectCtrlr::WaveEffectCtrlr(PresetManager* manager, WaveEffectParams& params)
    : DeformEffectCtrlr(kEffectWave, manager, params, WaveEffectParamKeys()) {}

std::unique_ptr<EffectDialogController> WaveEffectCtrlr::MakeDialog() {
  return std::make_unique<DeformDialogController>(*this, kDialog);
}

WaveEffectParams WaveEffectCtrlr::Neutral(const WaveEffectParams& from, const WaveEffectParams*) const {
  WaveEffectParams copy = from;
  // Only cycle, bend and centre are zeroed; style and orientation keep their values from `from`.
  copy.cycle = copy.bendRatio = copy.centerRatio = 0;
  return copy;
}

sdk::ErrorCode WaveEffectCtrlr::GoLive(sdk::LiveEffectGoMessage& message) {
  try {
    const AppContext context;
    // An instance without parameters is left as it is and reports no error.
    if (!HasParameters(message.parameters)) return sdk::kNoError;
    const WaveEffectParams record = ReadInstance(message.parameters);
    // A style the drivers have no map for leaves the art as it is.
    if (!StyleInRange(record.transform)) return sdk::kNoError;
    const EffectDragState own;
    // The drag has to be in the global drag state before the drivers run, since they read it from
    // there.
    if (const sdk::ErrorCode error = WaveEffectSetupDrag(record, message.art, gGlobals->dragState)) return error;
    return WaveEffectApplyToArt(record, message.art);
  } catch (const sdk::HostError& error) {
    // Host errors thrown by the calls above come back as their error code.
    return error.code();
  }
}

}  // namespace kaleidon
