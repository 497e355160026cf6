#include "presets/records/neon.h"

#include "presets/record_table.h"

namespace kaleidon {
namespace {

using R = NeonPGParams;
constexpr size_t kWhileGlow = offsetof(R, glowOn);
constexpr size_t kWhileShadow = offsetof(R, shadowOn);

// The controls are those of the neon panel (dialog 664). Every number is held to the panel's range
// whatever its source (a preset, a live object, a replayed action), as the panel holds what is
// typed: a track count below 1 divides by 0, a given step count below 2 makes one copy or none (the
// live object comes out empty), and the filter gives no number past its range a result of its own.
// The directions are angles, not ranges: a turn and a half points where a half turn does.
constexpr RecordKey kKeys[] = {
    KALEIDON_KEY(R, "A", RecordInt, trackCount).Whole(1, 32767).HeldToRange().Default(1)
        .Action("trck", "トラック数: ").Control(1601, 1, 0),
    KALEIDON_KEY(R, "B", RecordReal, toneCurve).Percent(-100, 100).HeldToRange().Default(0)
        .Action("brgt", "階調カーブ: ").Control(1600, 1, 3),
    KALEIDON_KEY(R, "C", RecordReal, contrast).Percent(0, 20000).HeldToRange().Default(1)
        .Action("cntr", "コントラスト: ").Control(1609, 1, 3),
    KALEIDON_KEY(R, "D", RecordInt, stepStyle).OneOf(kNeonHighDensity, kNeonGivenSteps).Default(kNeonMediumDensity)
        .Action("stSy", "").Control(1612),
    KALEIDON_KEY(R, "E", RecordInt, stepCount).Whole(2, 32767).HeldToRange().Default(3)
        .Action("step", "ステップ数: ", sdk::kActionString).Control(1614, 1, 0),
    KALEIDON_KEY(R, "F", RecordReal, eccentricity).Percent(0, 20000).HeldToRange().Default(0)
        .Action("ofst", "偏心量: ").Control(1616, 1, 3),
    KALEIDON_KEY(R, "G", RecordReal, eccentricDirection).Degrees(-180, 180).Default(Radians(135))
        .Action("angl", "偏心方向: ").Control(1619, 1, 3),
    KALEIDON_KEY(R, "H", RecordBool, shadowOn).Default(0).Action("shdF", "シャドウ: ").Control(1621),
    KALEIDON_KEY(R, "I", RecordReal, shadowDensity).Percent(0, 100).HeldToRange().Default(1)
        .Action("shdw", "- 濃度: ").ActionWhile(kWhileShadow).Control(1623, 1, 3),
    KALEIDON_KEY(R, "J", RecordBool, shadowReverseTone).Default(0).Action("shRF", "- 階調の反転: ")
        .ActionWhile(kWhileShadow).Control(1608),
    KALEIDON_KEY(R, "K", RecordReal, shadowOffset).Points(0, 16383).HeldToRange().Default(1)
        .Action("shOf", "- オフセット: ").ActionWhile(kWhileShadow).Control(1626, 0.1, 4),
    KALEIDON_KEY(R, "L", RecordReal, lightDirection).Degrees(-180, 180).Default(Radians(135))
        .Action("shAg", "- 光源の方向: ").ActionWhile(kWhileShadow).Control(1630, 1, 3),
    KALEIDON_KEY(R, "M", RecordBool, autoLineStyle).Missing(1).Default(1).Action("atSS", "自動線スタイル: ")
        .Control(1846),
    KALEIDON_KEY(R, "N", RecordBool, glowOn).Missing(0).Default(1).Action("lusF", "発光: ").Control(1632),
    KALEIDON_KEY(R, "O", RecordReal, glowWidth).Missing(0.5).Percent(0, 20000).HeldToRange().Default(0.5)
        .Action("lusR", "- 幅: ").ActionWhile(kWhileGlow).Control(1848, 1, 3),
    KALEIDON_KEY(R, "P", RecordReal, glowToneCurve).Missing(0).Percent(-100, 100).HeldToRange().Default(0)
        .Action("lusB", "- 階調カーブ: ").ActionWhile(kWhileGlow).Control(1850, 1, 3),
    KALEIDON_KEY(R, "Q", RecordReal, glowContrast).Missing(0.5).Percent(0, 100).HeldToRange().Default(0.5)
        .Action("lusC", "- コントラスト: ").ActionWhile(kWhileGlow).Control(1853, 1, 3),
    KALEIDON_KEY(R, "R", RecordBool, uniteOverlaps).Missing(0).Default(0)
        .Action("uCpF", "テキストやグループ内の重なりを結合する: ").Control(1949),
};

}  // namespace

std::span<const RecordKey> NeonParamKeys() { return kKeys; }

void SetDefaultNeonParams(R& b) { SetRecordDefaults(b.header, kKeys); }

void WriteNeonParams(std::string& text, const R& b, bool withName) { WriteRecordKeys(text, b.header, withName, kKeys); }

void ReadNeonParams(std::string_view text, R& b, PresetIndex index) {
  if (index == kDefaultSetting) {
    SetDefaultNeonParams(b);
    return;
  }
  ReadRecordKeys(text, b.header, kKeys);
}

}  // namespace kaleidon
