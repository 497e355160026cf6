/*
 * Describes every galaxy parameter once, as a row tying a member to its one-letter key in the
 * record text with its range, default, action key and panel control, and builds defaulting,
 * writing and reading from those rows. reproduceRandom has no row, so defaulting and reading both
 * set it to 1 themselves. The seed row carries no default, so defaulting takes the seed from
 * DefaultSeed() instead.
 */
#include "presets/records/galaxy.h"

#include "presets/record_table.h"

namespace kaleidon {
namespace {

using R = GalaxyPGParams;
// The controls are those of the galaxy panel (dialog 660).
constexpr RecordKey kKeys[] = {
    KALEIDON_KEY(R, "A", RecordInt, branchCount).Whole(1, 32767).Default(8).Action("cpNm", "枝の数: ").Control(1492, 1, 0),
    KALEIDON_KEY(R, "B", RecordReal, directionJitter).Degrees(0, 360).Default(0)
        .Action("rAng", "方向のゆれ: ").Control(1494, 1, 3),
    KALEIDON_KEY(R, "C", RecordBool, keepAngle).Default(0).Action("kpAg", "角度を保つ: ").Control(1508),
    KALEIDON_KEY(R, "D", RecordInt, elementCount).Whole(1, 32767).Default(16)
        .Action("sgNm", "枝の要素数: ").Control(1500, 1, 0),
    KALEIDON_KEY(R, "E", RecordReal, bendJitter).Degrees(0, 36000).Default(0)
        .Action("segR", "枝のよれ: ").Control(1502, 1, 3),
    KALEIDON_KEY(R, "F", RecordReal, twistAngle).Degrees(-36000, 36000).Default(Radians(90)).Action("sAng", "枝のひねり角: ")
        .Control(1504, 1, 3),
    KALEIDON_KEY(R, "G", RecordReal, twistJitter).Degrees(0, 36000).Default(0)
        .Action("sAgR", "ひねり角のゆれ: ").Control(1506, 1, 3),
    KALEIDON_KEY(R, "H", RecordReal, centerRadius).Points(-16383, 16383).Default(50).Action("mnRd", "中心部の半径: ")
        .Control(1498, 1, 4),
    KALEIDON_KEY(R, "I", RecordReal, radiusJitter).Points(0, 16383).Default(0)
        .Action("nRdR", "半径のゆれ: ").Control(1496, 1, 4),
    KALEIDON_KEY(R, "J", RecordReal, spread).Points(-16383, 16383).Default(150)
        .Action("mxRd", "広がり: ").Control(1510, 1, 4),
    KALEIDON_KEY(R, "K", RecordReal, spreadJitter).Points(0, 16383).Default(0)
        .Action("xRdR", "広がりのゆれ: ").Control(1512, 1, 4),
    KALEIDON_KEY(R, "L", RecordBool, showCenter).Default(1).Action("crsH", "中心点を表示: ").Control(1509),
    KALEIDON_KEY(R, "M", RecordReal, sizeJitter).Percent(0, 20000).Default(0)
        .Action("rSiz", "サイズのゆれ: ").Control(1516, 1, 3),
    KALEIDON_KEY(R, "N", RecordReal, tipSize).Percent(-20000, 20000).Default(0.1)
        .Action("pers", "先端のサイズ: ").Control(1514, 1, 3),
    // Every stacking but 0 puts each new element beneath.
    KALEIDON_KEY(R, "O", RecordInt, stacking).OneOfOrOther(0, 1).Default(0).Action("styl", "重ね方: ").Control(1518),
    KALEIDON_KEY(R, "Q", RecordInt, seed).Missing(-1).Action("seed", ""),
};

}  // namespace

// The same rows the reader and writer use, in record-text order.
std::span<const RecordKey> GalaxyParamKeys() { return kKeys; }

void SetDefaultGalaxyParams(R& b) {
  SetRecordDefaults(b.header, kKeys);
  // reproduceRandom has no row, so SetRecordDefaults does not reach it.
  b.reproduceRandom = 1;
  // The seed row sets no Default, so the seed is given here, after the table pass.
  b.seed = DefaultSeed();
}

void WriteGalaxyParams(std::string& text, const R& b, bool withName) { WriteRecordKeys(text, b.header, withName, kKeys); }

// The preset index is unused: "Default Setting" is read from its text like any user preset.
void ReadGalaxyParams(std::string_view text, R& b, PresetIndex) {
  ReadRecordKeys(text, b.header, kKeys);
  // The text never holds reproduceRandom, so reading the rows would leave whatever value the block
  // held before.
  b.reproduceRandom = 1;
}

}  // namespace kaleidon
