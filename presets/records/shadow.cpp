#include "presets/records/shadow.h"

#include "presets/record_table.h"

namespace kaleidon {
namespace {

using R = ShadowPGParams;
// The controls are those of the shadow panel (dialog 665).
constexpr RecordKey kKeys[] = {
    // Beyond 0..1 a shade or a transparency shades or blends the copies' inks below 0 or above 1.
    KALEIDON_KEY(R, "A", RecordReal, shade).Percent(0, 100).Guard(0, 1).Default(0.3333).Action("dnst", "シェード: ")
        .Control(1632, 1, 3),
    KALEIDON_KEY(R, "B", RecordReal, offset).Points(0, 16383).Default(10.0)
        .Action("ofst", "オフセット: ").Control(1634, 0.1, 4),
    KALEIDON_KEY(R, "C", RecordReal, lightAngle).Degrees(-180, 180).Default(Radians(135))
        .Action("angl", "光源の方向: ").Control(1637, 1, 3),
    KALEIDON_KEY(R, "D", RecordReal, transparency).Percent(0, 100).Guard(0, 1).Default(0.0).Action("tpcy", "透過率: ")
        .Control(1639, 1, 3),
};

}  // namespace

std::span<const RecordKey> ShadowParamKeys() { return kKeys; }

void SetDefaultShadowParams(R& b) { SetRecordDefaults(b.header, kKeys); }

void WriteShadowParams(std::string& text, const R& b, bool withName) { WriteRecordKeys(text, b.header, withName, kKeys); }

void ReadShadowParams(std::string_view text, R& b, PresetIndex) { ReadRecordKeys(text, b.header, kKeys); }

}  // namespace kaleidon
