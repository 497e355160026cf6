#include "presets/records/warp_effect.h"

#include <span>

#include "presets/record_table.h"

namespace kaleidon {
namespace {

using R = WarpEffectParams;
// "A", the style, comes first: "Default Setting" keeps the current style.
constexpr RecordKey kKeys[] = {
    KALEIDON_KEY(R, "A", RecordInt, transform).OneOf(0, 21),
    KALEIDON_KEY(R, "B", RecordInt, orientation).OneOf(0, 1),
    KALEIDON_KEY(R, "C", RecordReal, marginRatio),
    KALEIDON_KEY(R, "D", RecordReal, bendRatio),
    KALEIDON_KEY(R, "E", RecordReal, centerRatio),
    KALEIDON_KEY(R, "F", RecordBool, perspective_f).Missing(1),
};

}  // namespace

void SetDefaultWarpEffectParams(R& b) {
  b.transform = 0;
  b.orientation = 0;
  b.marginRatio = 0.05;
  b.bendRatio = 0.5;
  b.centerRatio = 0;
  b.perspective_f = 1;
}

void WriteWarpEffectParams(std::string& text, const R& b, bool withName) {
  WriteRecordKeys(text, b.header, withName, kKeys);
}

void ReadWarpEffectParams(std::string_view text, R& b, PresetIndex index) {
  const bool defaults = index == kDefaultSetting;
  ReadRecordKeys(text, b.header, std::span(kKeys).subspan(defaults ? 1 : 0));
  if (defaults) b.perspective_f = 1;
}

}  // namespace kaleidon
