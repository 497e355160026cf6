/*
 * Describes the frame filter's record as one table of rows tying each field of FramePGParams to
 * its key, range, default, action key and panel control. The shared record functions do the
 * defaulting, writing and reading with that table. The step rows "E" and "F" have no range, and
 * "J" has neither an action key nor a control; it exists only in the record text. Reading adds one
 * step the table cannot express: the stacking from "J" can turn reverseOrder on.
 */
#include "presets/records/frame.h"

#include "presets/record_table.h"

namespace kaleidon {
namespace {

using R = FramePGParams;
// Byte offset of randomOn; the jitter rows hand it to ActionWhile, which ties their action entries
// to that field.
constexpr size_t kWhileRandom = offsetof(R, randomOn);

// The controls are those of the frame panel (dialog 662). The steps have two fields each, by the
// spacing unit, and the panel gives them their own ranges; the record holds either unit's.
constexpr RecordKey kKeys[] = {
    KALEIDON_KEY(R, "A", RecordInt, horizontalCopies).Whole(1, 32767).Default(12)
        .Action("hCpy", "水平サイド配置数: ").Control(1548, 1, 0),
    KALEIDON_KEY(R, "B", RecordInt, verticalCopies).Whole(1, 32767).Default(8)
        .Action("vCpy", "垂直サイド配置数: ").Control(1549, 1, 0),
    KALEIDON_KEY(R, "C", RecordBool, keepAngle).Default(0).Action("kpAg", "角度を保つ: ").Control(1563),
    KALEIDON_KEY(R, "D", RecordInt, spacingUnit).OneOf(kFrameRelativeSpacing, kFrameAbsoluteSpacing)
        .Default(kFrameRelativeSpacing).Action("mvSt", "", sdk::kActionInteger).Control(1550),
    KALEIDON_KEY(R, "E", RecordReal, sideStep).Default(1).Action("move", "送り量（サイド）: "),
    KALEIDON_KEY(R, "F", RecordReal, cornerStep).Default(1).Action("cMov", "送り量（コーナー）: "),
    KALEIDON_KEY(R, "G", RecordReal, cornerOffset).Percent(-100, 100).Default(0)
        .Action("styl", "コーナーオフセット: ").Control(1561, 1, 3),
    KALEIDON_KEY(R, "H", RecordBool, placeAtCorners).Default(1).Action("cnAr", "コーナーに配置: ").Control(1564),
    // Every direction but counter-clockwise goes clockwise.
    KALEIDON_KEY(R, "I", RecordInt, direction).OneOfOrOther(kFrameClockwise, kFrameCounterClockwise)
        .OtherReadsAs(kFrameClockwise).Default(kFrameCounterClockwise).Action("rund", "回り方: ").Control(1569),
    KALEIDON_KEY(R, "J", RecordInt, stackInOrder).Missing(1).Default(1),
    KALEIDON_KEY(R, "K", RecordBool, jitterAnchorH).Missing(0).Default(0)
        .Action("pRHF", "ランダム・アンカー H: ").ActionWhile(kWhileRandom)
        .Control(1576),
    KALEIDON_KEY(R, "L", RecordBool, jitterAnchorV).Missing(0).Default(0)
        .Action("pRVF", "ランダム・アンカー V: ").ActionWhile(kWhileRandom)
        .Control(1577),
    KALEIDON_KEY(R, "M", RecordReal, anchorAmountH).Percent(0, 100).Missing(0.1).Default(0.1).Action("pRrH", "アンカー H: ")
        .ActionWhile(kWhileRandom).Control(1574, 1, 3),
    KALEIDON_KEY(R, "N", RecordReal, anchorAmountV).Percent(0, 100).Missing(0.1).Default(0.1).Action("pRrV", "アンカー V: ")
        .ActionWhile(kWhileRandom).Control(1578, 1, 3),
    KALEIDON_KEY(R, "O", RecordBool, jitterInH).Missing(0).Default(0)
        .Action("iRHF", "ランダム・in ハンドル H: ").ActionWhile(kWhileRandom)
        .Control(1580),
    KALEIDON_KEY(R, "P", RecordBool, jitterInV).Missing(0).Default(0)
        .Action("iRVF", "ランダム・in ハンドル V: ").ActionWhile(kWhileRandom)
        .Control(1583),
    KALEIDON_KEY(R, "Q", RecordReal, inAmountH).Percent(0, 100).Missing(0.1).Default(0.1).Action("iRrH", "in ハンドル H: ")
        .ActionWhile(kWhileRandom).Control(1581, 1, 3),
    KALEIDON_KEY(R, "R", RecordReal, inAmountV).Percent(0, 100).Missing(0.1).Default(0.1).Action("iRrV", "in ハンドル V: ")
        .ActionWhile(kWhileRandom).Control(1584, 1, 3),
    KALEIDON_KEY(R, "S", RecordBool, jitterOutH).Missing(0).Default(0)
        .Action("oRHF", "ランダム・out ハンドル H: ").ActionWhile(kWhileRandom)
        .Control(1586),
    KALEIDON_KEY(R, "T", RecordBool, jitterOutV).Missing(0).Default(0)
        .Action("oRVF", "ランダム・out ハンドル V: ").ActionWhile(kWhileRandom)
        .Control(1589),
    KALEIDON_KEY(R, "U", RecordReal, outAmountH).Percent(0, 100).Missing(0.1).Default(0.1)
        .Action("oRrH", "out ハンドル H: ")
        .ActionWhile(kWhileRandom).Control(1587, 1, 3),
    KALEIDON_KEY(R, "V", RecordReal, outAmountV).Percent(0, 100).Missing(0.1).Default(0.1)
        .Action("oRrV", "out ハンドル V: ")
        .ActionWhile(kWhileRandom).Control(1590, 1, 3),
    KALEIDON_KEY(R, "W", RecordBool, randomOrder).Missing(0).Default(0)
        .Action("odRF", "ランダム・重ね順:").ActionWhile(kWhileRandom)
        .Control(1592),
    KALEIDON_KEY(R, "Y", RecordInt, seed).Missing(-1),
    KALEIDON_KEY(R, "Z", RecordBool, reverseOrder).Missing(0).Default(0).Action("revF", "重ね順反転: ").Control(1571),
    KALEIDON_KEY(R, "a", RecordBool, randomOn).Missing(0).Default(0).Action("rnSF", "ランダム: ").Control(1593),
};

}  // namespace

// Returns the table itself, in record-text order, valid for the whole run.
std::span<const RecordKey> FrameParamKeys() { return kKeys; }

// After the table pass, the seed and reproduceRandom are filled by hand: the seed row "Y" has only
// a missing-key value, and reproduceRandom has no row.
void SetDefaultFrameParams(R& b) {
  SetRecordDefaults(b.header, kKeys);
  b.reproduceRandom = 1;
  b.seed = DefaultSeed();
}

// Writes every row, "J" included; reproduceRandom is left out because no row names it.
void WriteFrameParams(std::string& text, const R& b, bool withName) { WriteRecordKeys(text, b.header, withName, kKeys); }

// The default preset index skips the text entirely, so the stacking step below runs only on
// records that were read.
void ReadFrameParams(std::string_view text, R& b, PresetIndex index) {
  if (index == kDefaultSetting) {
    SetDefaultFrameParams(b);
    return;
  }
  // A record without "J" reads stackInOrder as 1, and one without "Z" reads reverseOrder as 0, so
  // a record lacking both keeps the default stacking.
  ReadRecordKeys(text, b.header, kKeys);
  // Set because the text never carries it. The stacking step runs after the whole read, so a "J"
  // of 0 overrides "Z": a text with J 0 and Z 0 ends with reverseOrder 1, while J 1 leaves Z as
  // read.
  b.reproduceRandom = 1;
  // Records of the older format carry the stacking only in "J".
  if (b.stackInOrder == 0) b.reverseOrder = 1;
}

}  // namespace kaleidon
