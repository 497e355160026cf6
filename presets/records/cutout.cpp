#include "presets/records/cutout.h"

#include "presets/record_table.h"

namespace kaleidon {
namespace {

using R = CutoutPGParams;
constexpr RecordKey kKeys[] = {
    KALEIDON_KEY(R, "A", RecordReal, shade).Percent(0, 100).Default(0.6667).Action("shad"),
    KALEIDON_KEY(R, "B", RecordReal, offset).Points(0, 16383).Default(5.0).Action("ofst"),
    KALEIDON_KEY(R, "C", RecordReal, lightAngle).Degrees(-180, 180).Default(Radians(135))
        .Action("angl"),
    KALEIDON_KEY(R, "D", RecordInt, stepCount).Whole(1, 32767).Default(5).Action("step"),
};

}  // namespace

std::span<const RecordKey> CutoutParamKeys() { return kKeys; }

void SetDefaultCutoutParams(R& b) { SetRecordDefaults(b.header, kKeys); }

void WriteCutoutParams(std::string& text, const R& b, bool withName) { WriteRecordKeys(text, b.header, withName, kKeys); }

void ReadCutoutParams(std::string_view text, R& b, PresetIndex) { ReadRecordKeys(text, b.header, kKeys); }

}  // namespace kaleidon
