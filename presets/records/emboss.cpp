#include "presets/records/emboss.h"

#include "presets/record_table.h"

namespace kaleidon {
namespace {

using R = EmbossPGParams;
// The controls are those of the emboss panel (dialog 667).
constexpr RecordKey kKeys[] = {
    // A style outside the list makes light and dark copies, as the normal style.
    KALEIDON_KEY(R, "A", RecordInt, style).OneOfOrOther(0, 2).Default(0).Action("emSt", "スタイル: ").Control(1660),
    // A contrast past ±1 shades the light copies' inks below 0.
    KALEIDON_KEY(R, "B", RecordReal, contrast).Percent(0, 100).Guard(-1, 1).Default(0.6667).Action("cntr", "コントラスト: ")
        .Control(1651, 1, 3),
    KALEIDON_KEY(R, "C", RecordReal, offset).Points(0, 16383).Default(1.0)
        .Action("ofst", "オフセット: ").Control(1653, 0.1, 4),
    KALEIDON_KEY(R, "D", RecordReal, lightAngle).Degrees(-180, 180).Default(Radians(135))
        .Action("angl", "光源の方向: ").Control(1656, 1, 3),
    KALEIDON_KEY(R, "E", RecordBool, reverse).Default(0).Action("rvrs", "反転: ").Control(1661),
    KALEIDON_KEY(R, "F", RecordInt, steps).Whole(1, 32767).Default(1).Action("step", "ステップ数: ").Control(1658, 1, 0),
};

}  // namespace

std::span<const RecordKey> EmbossParamKeys() { return kKeys; }

void SetDefaultEmbossParams(R& b) { SetRecordDefaults(b.header, kKeys); }

void WriteEmbossParams(std::string& text, const R& b, bool withName) { WriteRecordKeys(text, b.header, withName, kKeys); }

void ReadEmbossParams(std::string_view text, R& b, PresetIndex) { ReadRecordKeys(text, b.header, kKeys); }

}  // namespace kaleidon
