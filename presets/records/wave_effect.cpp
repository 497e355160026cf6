#include "presets/records/wave_effect.h"

#include <span>

#include "presets/record_table.h"

namespace kaleidon {
namespace {

using R = WaveEffectParams;
// "A", the style, comes first: "Default Setting" keeps the current style.
constexpr RecordKey kKeys[] = {
    KALEIDON_KEY(R, "A", RecordInt, transform).OneOf(0, 4),
    KALEIDON_KEY(R, "B", RecordInt, orientation).OneOf(0, 1),
    KALEIDON_KEY(R, "C", RecordReal, cycle),
    KALEIDON_KEY(R, "D", RecordReal, bendRatio),
    KALEIDON_KEY(R, "E", RecordReal, centerRatio),
};

}  // namespace

void SetDefaultWaveEffectParams(R& b) {
  b.transform = 0;
  b.orientation = 0;
  b.cycle = 1.0;
  b.bendRatio = 0.5;
  b.centerRatio = 0;
}

void WriteWaveEffectParams(std::string& text, const R& b, bool withName) {
  WriteRecordKeys(text, b.header, withName, kKeys);
}

void ReadWaveEffectParams(std::string_view text, R& b, PresetIndex index) {
  ReadRecordKeys(text, b.header, std::span(kKeys).subspan(index == kDefaultSetting ? 1 : 0));
}

}  // namespace kaleidon
