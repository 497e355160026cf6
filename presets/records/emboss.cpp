#include "presets/records/emboss.h"

#include "presets/record_table.h"

namespace kaleidon {
namespace {

using R = EmbossPGParams;
constexpr RecordKey kKeys[] = {
    KALEIDON_KEY(R, "A", RecordInt, style).OneOf(0, 2).Default(0).Action("emSt"),
    KALEIDON_KEY(R, "B", RecordReal, contrast).Percent(0, 100).Default(0.6667).Action("cntr"),
    KALEIDON_KEY(R, "C", RecordReal, offset).Points(0, 16383).Default(1.0).Action("ofst"),
    KALEIDON_KEY(R, "D", RecordReal, lightAngle).Degrees(-180, 180).Default(Radians(135))
        .Action("angl"),
    KALEIDON_KEY(R, "E", RecordBool, reverse).Default(0).Action("rvrs"),
    KALEIDON_KEY(R, "F", RecordInt, steps).Whole(1, 32767).Default(1).Action("step"),
};

}  // namespace

std::span<const RecordKey> EmbossParamKeys() { return kKeys; }

void SetDefaultEmbossParams(R& b) { SetRecordDefaults(b.header, kKeys); }

void WriteEmbossParams(std::string& text, const R& b, bool withName) { WriteRecordKeys(text, b.header, withName, kKeys); }

void ReadEmbossParams(std::string_view text, R& b, PresetIndex) { ReadRecordKeys(text, b.header, kKeys); }

}  // namespace kaleidon
