#include "presets/records/wave_effect.h"

#include <span>

#include "presets/record_table.h"

namespace kaleidon {
namespace {

using R = WaveEffectParams;
// "A", the style, comes first: "Default Setting" keeps the current style. The controls are those of
// the effect's dialog (699); its style buttons are 1763 + style.
constexpr RecordKey kKeys[] = {
    KALEIDON_KEY(R, "A", RecordInt, transform).OneOf(0, 4).Default(0).Dictionary("transform"),
    KALEIDON_KEY(R, "B", RecordInt, orientation).OneOf(0, 1).Default(0).Dictionary("orientation").OtherReadsAs(0)
        .Control(1768),
    KALEIDON_KEY(R, "C", RecordReal, cycle).Clamp(0, 4000).Default(1.0).Dictionary("cycle").Control(1770, 1, 3),
    KALEIDON_KEY(R, "D", RecordReal, bendRatio).Percent(-20000, 20000).Default(0.5).Dictionary("bendRatio")
        .Control(1772, 1, 3),
    KALEIDON_KEY(R, "E", RecordReal, centerRatio).Percent(-20000, 20000).Default(0).Dictionary("centerRatio")
        .Control(1775, 1, 3),
};

}  // namespace

std::span<const RecordKey> WaveEffectParamKeys() { return kKeys; }

void SetDefaultWaveEffectParams(R& b) { SetRecordDefaults(b.header, kKeys); }

void WriteWaveEffectParams(std::string& text, const R& b, bool withName) {
  WriteRecordKeys(text, b.header, withName, kKeys);
}

void ReadWaveEffectParams(std::string_view text, R& b, PresetIndex index) {
  ReadRecordKeys(text, b.header, std::span(kKeys).subspan(index == kDefaultSetting ? 1 : 0));
}

}  // namespace kaleidon
