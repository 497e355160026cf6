#include "presets/records/cutout.h"

#include "presets/record_table.h"

namespace kaleidon {
namespace {

using R = CutoutPGParams;
// The controls are those of the cut-out panel (dialog 666).
constexpr RecordKey kKeys[] = {
    // A shade past ±1 shades the copies' inks below 0 or above 1.
    KALEIDON_KEY(R, "A", RecordReal, shade).Percent(0, 100).Guard(-1, 1).Default(0.6667).Action("shad", "シェード: ")
        .Control(1642, 1, 3),
    // Twice the offset is the widest copy's stroke width, which cannot be negative.
    KALEIDON_KEY(R, "B", RecordReal, offset).Points(0, 16383).Guard(0, kUnbounded).Default(5.0)
        .Action("ofst", "オフセット: ")
        .Control(1644, 0.1, 4),
    KALEIDON_KEY(R, "C", RecordReal, lightAngle).Degrees(-180, 180).Default(Radians(135))
        .Action("angl", "光源の方向: ").Control(1647, 1, 3),
    KALEIDON_KEY(R, "D", RecordInt, stepCount).Whole(1, 32767).Default(5).Action("step", "ステップ数: ").Control(1649, 1, 0),
};

}  // namespace

std::span<const RecordKey> CutoutParamKeys() { return kKeys; }

void SetDefaultCutoutParams(R& b) { SetRecordDefaults(b.header, kKeys); }

void WriteCutoutParams(std::string& text, const R& b, bool withName) { WriteRecordKeys(text, b.header, withName, kKeys); }

void ReadCutoutParams(std::string_view text, R& b, PresetIndex) { ReadRecordKeys(text, b.header, kKeys); }

}  // namespace kaleidon
