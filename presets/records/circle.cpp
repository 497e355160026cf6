/*
 * Describes the circle filter's record as one table of rows, each tying a field of CirclePGParams
 * to its record key, range, default, action key and panel control. Defaulting, writing and reading
 * all go through the shared record functions with that table. The jitter rows carry missing-key
 * values, so records without them read as the defaults would. reproduceRandom has no row, so each
 * path that fills a record sets it by hand.
 */
#include "presets/records/circle.h"

#include "presets/record_table.h"

namespace kaleidon {
namespace {

using R = CirclePGParams;
// One value, 5 degrees in radians, is both the missing-key value and the default of the three
// angular jitter rows, so a record lacking "K", "O" or "S" reads as a fresh default would.
constexpr double kJitterAngle = Radians(5);
// Byte offset of randomOn in the record; the jitter rows pass it to ActionWhile, which ties their
// action entries to that field.
constexpr size_t kWhileRandom = offsetof(R, randomOn);

// The controls are those of the circle panel (dialog 670). The jitter section is recorded only
// while "ランダム" is ticked.
constexpr RecordKey kKeys[] = {
    KALEIDON_KEY(R, "A", RecordInt, count).Whole(2, 32767).Default(12).Action("cpNm", "配置数: ").Control(1688, 1, 0),
    KALEIDON_KEY(R, "B", RecordBool, keepAngle).Default(0).Action("kpAg", "角度を保つ: ").Control(1690),
    KALEIDON_KEY(R, "C", RecordInt, basePoint).OneOf(kCircleTopLeft, kCircleBottomRight).Default(kCircleMiddleLeft)
        .Action("oInd", "基準点: ").Control(1691),
    KALEIDON_KEY(R, "D", RecordReal, offsetH).Points(-18000, 18000).Default(-36)
        .Action("hOfs", "水平オフセット: ").Control(1700, 1, 4),
    KALEIDON_KEY(R, "E", RecordReal, offsetV).Points(-18000, 18000).Default(0)
        .Action("vOfs", "垂直オフセット: ").Control(1702, 1, 4),
    KALEIDON_KEY(R, "F", RecordBool, showCenter).Default(1).Action("crsH", "中心点を表示: ").Control(1704),
    KALEIDON_KEY(R, "G", RecordReal, heightRatio).Percent(1, 20000).Default(1)
        .Action("ovlR", "偏平率: ").Control(1705, 1, 3),
    KALEIDON_KEY(R, "H", RecordBool, anchorRadialOn).Missing(0).Default(0)
        .Action("pRHF", "ランダム・アンカー H: ").ActionWhile(kWhileRandom)
        .Control(1576),
    KALEIDON_KEY(R, "I", RecordBool, anchorAngularOn).Missing(0).Default(0)
        .Action("pRVF", "ランダム・アンカー V: ").ActionWhile(kWhileRandom)
        .Control(1577),
    KALEIDON_KEY(R, "J", RecordReal, anchorRadial).Percent(0, 4000).Missing(0.1).Default(0.1).Action("pRrH", "アンカー H: ")
        .ActionWhile(kWhileRandom).Control(1574, 1, 3),
    KALEIDON_KEY(R, "K", RecordReal, anchorAngular).Degrees(0, 360).Missing(kJitterAngle).Default(kJitterAngle)
        .Action("pRrV", "アンカー V: ").ActionWhile(kWhileRandom).Control(1578, 1, 3),
    KALEIDON_KEY(R, "L", RecordBool, inRadialOn).Missing(0).Default(0)
        .Action("iRHF", "ランダム・in ハンドル H: ").ActionWhile(kWhileRandom)
        .Control(1580),
    KALEIDON_KEY(R, "M", RecordBool, inAngularOn).Missing(0).Default(0)
        .Action("iRVF", "ランダム・in ハンドル V: ").ActionWhile(kWhileRandom)
        .Control(1583),
    KALEIDON_KEY(R, "N", RecordReal, inRadial).Percent(0, 4000).Missing(0.1).Default(0.1).Action("iRrH", "in ハンドル H: ")
        .ActionWhile(kWhileRandom).Control(1581, 1, 3),
    KALEIDON_KEY(R, "O", RecordReal, inAngular).Degrees(0, 360).Missing(kJitterAngle).Default(kJitterAngle)
        .Action("iRrV", "in ハンドル V: ").ActionWhile(kWhileRandom).Control(1584, 1, 3),
    KALEIDON_KEY(R, "P", RecordBool, outRadialOn).Missing(0).Default(0)
        .Action("oRHF", "ランダム・out ハンドル H: ").ActionWhile(kWhileRandom)
        .Control(1586),
    KALEIDON_KEY(R, "Q", RecordBool, outAngularOn).Missing(0).Default(0)
        .Action("oRVF", "ランダム・out ハンドル V: ").ActionWhile(kWhileRandom)
        .Control(1589),
    KALEIDON_KEY(R, "R", RecordReal, outRadial).Percent(0, 4000).Missing(0.1).Default(0.1)
        .Action("oRrH", "out ハンドル H: ")
        .ActionWhile(kWhileRandom).Control(1587, 1, 3),
    KALEIDON_KEY(R, "S", RecordReal, outAngular).Degrees(0, 360).Missing(kJitterAngle).Default(kJitterAngle)
        .Action("oRrV", "out ハンドル V: ").ActionWhile(kWhileRandom).Control(1590, 1, 3),
    KALEIDON_KEY(R, "T", RecordBool, randomOrder).Missing(0).Default(0)
        .Action("odRF", "ランダム・重ね順:").ActionWhile(kWhileRandom)
        .Control(1592),
    KALEIDON_KEY(R, "V", RecordInt, seed).Missing(-1),
    KALEIDON_KEY(R, "W", RecordBool, reverseOrder).Missing(0).Default(0).Action("revF", "反転: ").Control(1571),
    KALEIDON_KEY(R, "X", RecordBool, randomOn).Missing(0).Default(0).Action("rnSF", "ランダム: ").Control(1593),
};

}  // namespace

// Returns the table itself, in record-text order; the span stays valid for the whole run because
// kKeys has static storage.
std::span<const RecordKey> CircleParamKeys() { return kKeys; }

// Applies the table's defaults first, then sets two fields the table does not default:
// reproduceRandom, which has no row, and seed, whose row "V" has only a missing-key value.
void SetDefaultCircleParams(R& b) {
  SetRecordDefaults(b.header, kKeys);
  b.reproduceRandom = 1;
  b.seed = DefaultSeed();
}

// reproduceRandom is never written because no row names it.
void WriteCircleParams(std::string& text, const R& b, bool withName) { WriteRecordKeys(text, b.header, withName, kKeys); }

// The default preset index skips the text and gives the built-in defaults, including a fresh seed.
void ReadCircleParams(std::string_view text, R& b, PresetIndex index) {
  if (index == kDefaultSetting) {
    SetDefaultCircleParams(b);
    return;
  }
  // Keys absent from the text take their row's missing-key value where one is given; for example,
  // an old record without "X" reads randomOn as 0.
  ReadRecordKeys(text, b.header, kKeys);
  // Set again after every read because the text never carries it.
  b.reproduceRandom = 1;
}

}  // namespace kaleidon
