/*
 * Declares the border record's key table and routes its defaults, writing and reading through the
 * shared table code. The table fixes each field's key, text order, panel range, read guard,
 * default and recorded action; the functions below only pass that table with the record's header.
 * Reading the default setting then forces two flags, whatever the text says.
 */
#include "presets/records/border.h"

#include "presets/record_table.h"

namespace kaleidon {
namespace {

using R = BorderPGParams;
// The uniteOverlaps row is recorded and replayed only while the `style` field at this offset is
// not 0.
constexpr size_t kWhileInside = offsetof(R, style);
// The shadow's density, offset and light angle rows are recorded and replayed only while
// `shadowOn` is not 0.
constexpr size_t kWhileShadow = offsetof(R, shadowOn);

// The controls are those of the border panel (dialog 663).
constexpr RecordKey kKeys[] = {
    // Past ±1 the curve mixes beyond the stroke and fill colours: inks below 0 or above 1.
    KALEIDON_KEY(R, "A", RecordReal, gradationCurve).Percent(-100, 100).Guard(-1, 1).Default(0)
        .Action("brgt", "階調カーブ: ")
        .Control(1573, 1, 3),
    KALEIDON_KEY(R, "B", RecordBool, reverseGradation).Default(0).Action("brtR", "階調の反転: ").Control(1579),
    KALEIDON_KEY(R, "C", RecordInt, stepMode).OneOf(kHighDensitySteps, kGivenStepCount).Default(kMediumDensitySteps)
        .Action("stSy", "").Control(1580),
    KALEIDON_KEY(R, "D", RecordInt, stepCount).Whole(1, 32767).Default(3).Action("step", "ステップ数: ", sdk::kActionString)
        .Control(1582, 1, 0),
    KALEIDON_KEY(R, "E", RecordReal, offsetAmount).Percent(0, 20000).Default(0)
        .Action("ofst", "偏心量: ").Control(1584, 1, 3),
    KALEIDON_KEY(R, "F", RecordReal, offsetAngle).Degrees(-180, 180).Default(Radians(-45)).Action("angl", "偏心方向: ")
        .Control(1586, 1, 3),
    // Every style but outside builds the inside style.
    KALEIDON_KEY(R, "G", RecordInt, style).OneOfOrOther(kBorderOutside, kBorderInside).OtherReadsAs(kBorderInside)
        .Default(kBorderOutside).Action("styl", "スタイル: ").Control(1571),
    KALEIDON_KEY(R, "H", RecordBool, shadowOn).Default(0).Action("shdF", "シャドウ: ").Control(1589),
    // A density above 1 darkens the shadow's inks past black; one below 0 darkens nothing.
    KALEIDON_KEY(R, "I", RecordReal, shadowDensity).Percent(0, 100).Guard(-kUnbounded, 1).Default(1)
        .Action("shdw", "- 濃度: ")
        .ActionWhile(kWhileShadow).Control(1591, 1, 3),
    KALEIDON_KEY(R, "J", RecordReal, shadowOffset).Points(0, 20000).Default(1).Action("shOf", "- オフセット: ")
        .ActionWhile(kWhileShadow).Control(1594, 0.1, 4),
    KALEIDON_KEY(R, "K", RecordReal, lightAngle).Degrees(-180, 180).Default(Radians(135)).Action("shAg", "- 光源の方向: ")
        .ActionWhile(kWhileShadow).Control(1597, 1, 3),
    KALEIDON_KEY(R, "L", RecordBool, autoStrokeStyle).Missing(1).Default(1).Action("atSS", "自動線スタイル: ").Control(1847),
    KALEIDON_KEY(R, "M", RecordBool, uniteOverlaps).Missing(0).Default(0)
        .Action("uCpF", "テキストやグループ内の重なりを結合する: ").DeclaredAs(sdk::kActionEnumerated).ActionWhile(kWhileInside)
        .Control(1950),
};

}  // namespace

// A view over the static table, valid for the program's whole run; its order is the key order of
// the written text.
std::span<const RecordKey> BorderParamKeys() { return kKeys; }

// Every row of this table has a default, for example stepCount 3 and offsetAngle Radians(-45),
// about -0.785398 in the record.
void SetDefaultBorderParams(R& b) { SetRecordDefaults(b.header, kKeys); }

void WriteBorderParams(std::string& text, const R& b, bool withName) {
  WriteRecordKeys(text, b.header, withName, kKeys);
}

// The text becomes a RecordFields through its implicit constructor, so it is split once for all
// thirteen keys.
void ReadBorderParams(std::string_view text, R& b, PresetIndex index) {
  ReadRecordKeys(text, b.header, kKeys);
  // For the default setting these two flags take fixed values after reading, so stored text never
  // changes them. For other indexes, a missing "L" or "M" gets 1 or 0 from its Missing row.
  if (index == kDefaultSetting) {
    b.autoStrokeStyle = 1;
    b.uniteOverlaps = 0;
  }
}

}  // namespace kaleidon
