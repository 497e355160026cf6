/*
 * Maps the symbol path filter's parameter block to and from its text record using three key
 * tables: the keys before the instance count, the instance count "M" alone, and the keys after it.
 * Writing emits the leading keys, then "M" only when `withName` is clear, then the trailing keys.
 * Reading parses the text once and runs all three tables over the same fields, so a record without
 * "M" falls back to that key's Missing value. The tables carry no Default values, so defaults are
 * assigned field by field, and a "Default Setting" read ignores the text and uses them.
 */
#include "presets/records/symbol_path.h"

#include <algorithm>

#include "presets/record_table.h"
#include "presets/records/trail.h"

namespace kaleidon {
namespace {

using R = MetaBrushPGParams;
// Written in this order, with "M" between the two parts when the record goes onto a live object.
constexpr RecordKey kLeadingKeys[] = {
    KALEIDON_KEY(R, "A", RecordShort, orientation).OneOf(0, 2).Control(1098),
    KALEIDON_KEY(R, "B", RecordShort, stackingOrder).OneOf(0, 3).Control(1102),
    KALEIDON_KEY(R, "C", RecordBool, hideSourcePath).Control(1145),
    KALEIDON_KEY(R, "D", RecordShort, fadeMode).OneOf(0, 2).Control(1266),
    // The fade runs over at least one instance.
    KALEIDON_KEY(R, "E", RecordShort, fadeSteps).Whole(1, 32767).Guard(1, kUnbounded).Control(1159, 1, 0),
    KALEIDON_KEY(R, "F", RecordColor, fadeColor),
    KALEIDON_KEY(R, "G", RecordReal, spacing).Percent(0, 20000).Control(1170, 1, 3),
    KALEIDON_KEY(R, "H", RecordBool, evenSpacing).Control(1156),
    KALEIDON_KEY(R, "I", RecordShort, endAdjustment).OneOf(0, 2).Control(1829),
    KALEIDON_KEY(R, "J", RecordBool, sizeByStrokeWidth).Control(1151),
    KALEIDON_KEY(R, "K", RecordReal, referenceStrokeWidth).Points(1, 1000).Control(1155, 1, 3).SpinWhole(),
    KALEIDON_KEY(R, "L", RecordBool, expandInstances).Control(1150),
};
// Kept apart so the writer can leave it out of named records while the reader still looks for it;
// Missing(-1) supplies the value when the text lacks "M". It has no panel control.
constexpr RecordKey kInstanceCountKey[] = {
    KALEIDON_KEY(R, "M", RecordShort, instanceCount).Missing(-1),
};
// Follows "M" in the text. The row keys come in four runs of eleven ("W".."g", "h".."r",
// "s".."C2", "D2".."N2"), each run covering indices 0..10 of one row array in order.
constexpr RecordKey kTrailingKeys[] = {
    KALEIDON_KEY(R, "O", RecordReal, size).Percent(-20000, 20000).Control(1164, 1, 3),
    KALEIDON_KEY(R, "P", RecordReal, angle).Degrees(-180, 180).Control(1153, 1, 3),
    KALEIDON_KEY(R, "Q", RecordBool, scaleStrokes).Control(1147),
    KALEIDON_KEY(R, "R", RecordPoint, spacingJitter),
    KALEIDON_KEY(R, "S", RecordPoint, sizeJitter),
    KALEIDON_KEY(R, "T", RecordPoint, shearJitter),
    KALEIDON_KEY(R, "U", RecordReal, angleJitter).Degrees(-180, 180).Control(1163, 1, 3),
    KALEIDON_KEY(R, "V", RecordPoint, distortionJitter),
    KALEIDON_KEY(R, "W", RecordShort, rowMode[0]).OneOf(0, 3).Control(1242),
    KALEIDON_KEY(R, "X", RecordShort, rowMode[1]).OneOf(0, 3).Control(1230),
    KALEIDON_KEY(R, "Y", RecordShort, rowMode[2]).OneOf(0, 3).Control(1254),
    KALEIDON_KEY(R, "Z", RecordShort, rowMode[3]).OneOf(0, 3).Control(1238),
    KALEIDON_KEY(R, "a", RecordShort, rowMode[4]).OneOf(0, 3).Control(1262),
    KALEIDON_KEY(R, "b", RecordShort, rowMode[5]).OneOf(0, 3).Control(1234),
    KALEIDON_KEY(R, "c", RecordShort, rowMode[6]).OneOf(0, 3).Control(1258),
    KALEIDON_KEY(R, "d", RecordShort, rowMode[7]).OneOf(0, 3).Control(1246),
    KALEIDON_KEY(R, "e", RecordShort, rowMode[8]).OneOf(0, 3).Control(1226),
    KALEIDON_KEY(R, "f", RecordShort, rowMode[9]).OneOf(0, 3).Control(1250),
    KALEIDON_KEY(R, "g", RecordShort, rowMode[10]).OneOf(0, 3).Control(1222),
    KALEIDON_KEY(R, "h", RecordBool, rowRandom[0]).Control(1112),
    KALEIDON_KEY(R, "i", RecordBool, rowRandom[1]).Control(1113),
    KALEIDON_KEY(R, "j", RecordBool, rowRandom[2]).Control(1114),
    KALEIDON_KEY(R, "k", RecordBool, rowRandom[3]).Control(1115),
    KALEIDON_KEY(R, "l", RecordBool, rowRandom[4]).Control(1116),
    KALEIDON_KEY(R, "m", RecordBool, rowRandom[5]).Control(1117),
    KALEIDON_KEY(R, "n", RecordBool, rowRandom[6]).Control(1118),
    KALEIDON_KEY(R, "o", RecordBool, rowRandom[7]).Control(1119),
    KALEIDON_KEY(R, "p", RecordBool, rowRandom[8]),
    KALEIDON_KEY(R, "q", RecordBool, rowRandom[9]),
    KALEIDON_KEY(R, "r", RecordBool, rowRandom[10]).Control(1122),
    KALEIDON_KEY(R, "s", RecordBool, rowAlternate[0]),
    KALEIDON_KEY(R, "t", RecordBool, rowAlternate[1]).Control(1124),
    KALEIDON_KEY(R, "u", RecordBool, rowAlternate[2]).Control(1125),
    KALEIDON_KEY(R, "v", RecordBool, rowAlternate[3]).Control(1126),
    KALEIDON_KEY(R, "w", RecordBool, rowAlternate[4]).Control(1127),
    KALEIDON_KEY(R, "x", RecordBool, rowAlternate[5]).Control(1128),
    KALEIDON_KEY(R, "y", RecordBool, rowAlternate[6]).Control(1129),
    KALEIDON_KEY(R, "z", RecordBool, rowAlternate[7]).Control(1130),
    KALEIDON_KEY(R, "A2", RecordBool, rowAlternate[8]).Control(1131),
    KALEIDON_KEY(R, "B2", RecordBool, rowAlternate[9]).Control(1132),
    KALEIDON_KEY(R, "C2", RecordBool, rowAlternate[10]).Control(1133),
    KALEIDON_KEY(R, "D2", RecordBool, rowInvert[0]).Control(1134),
    KALEIDON_KEY(R, "E2", RecordBool, rowInvert[1]).Control(1135),
    KALEIDON_KEY(R, "F2", RecordBool, rowInvert[2]).Control(1136),
    KALEIDON_KEY(R, "G2", RecordBool, rowInvert[3]).Control(1137),
    KALEIDON_KEY(R, "H2", RecordBool, rowInvert[4]).Control(1138),
    KALEIDON_KEY(R, "I2", RecordBool, rowInvert[5]).Control(1139),
    KALEIDON_KEY(R, "J2", RecordBool, rowInvert[6]).Control(1140),
    KALEIDON_KEY(R, "K2", RecordBool, rowInvert[7]).Control(1141),
    KALEIDON_KEY(R, "L2", RecordBool, rowInvert[8]).Control(1142),
    KALEIDON_KEY(R, "M2", RecordBool, rowInvert[9]).Control(1143),
    KALEIDON_KEY(R, "N2", RecordBool, rowInvert[10]).Control(1144),
    KALEIDON_KEY(R, "O2", RecordReal, shiftAngle).Degrees(-180, 180).Control(1167, 1, 3),
    // A period holds at least two instances.
    KALEIDON_KEY(R, "Q2", RecordULong, periodCount).Whole(2, 32767).Guard(2, kUnbounded).Control(1154, 1, 0),
    KALEIDON_KEY(R, "S2", RecordReal, randomWeight).Percent(0, 100).Control(1162, 1, 3),
    KALEIDON_KEY(R, "S4", RecordInt, randomSeed).Missing(-1),
    KALEIDON_KEY(R, "T2", RecordShort, separateSizeV).OneOf(0, 1),
    KALEIDON_KEY(R, "V2", RecordShort, colorMode).OneOf(0, 2).Control(1148),
    KALEIDON_KEY(R, "W2", RecordBool, varyFill).Control(1107),
    KALEIDON_KEY(R, "X2", RecordBool, varyStroke).Control(1108),
    KALEIDON_KEY(R, "Y2", RecordReal, colorJitter[0]).Percent(0, 100).Control(1175),
    KALEIDON_KEY(R, "Z2", RecordReal, colorJitter[1]).Percent(0, 100).Control(1178),
    KALEIDON_KEY(R, "a2", RecordReal, colorJitter[2]).Percent(0, 100).Control(1180),
    KALEIDON_KEY(R, "b2", RecordReal, colorJitter[3]).Percent(0, 100).Control(1173),
    KALEIDON_KEY(R, "c2", RecordReal, colorJitter[4]).Percent(0, 100).Control(1179),
    KALEIDON_KEY(R, "d2", RecordReal, colorJitter[5]).Percent(0, 100).Control(1177),
    KALEIDON_KEY(R, "e2", RecordReal, colorJitter[6]).Percent(0, 100).Control(1174),
    KALEIDON_KEY(R, "f2", RecordReal, colorJitter[7]).Percent(0, 100).Control(1176),
    KALEIDON_KEY(R, "f3", RecordBool, fadeToTransparent).Missing(0).Control(1111),
    KALEIDON_KEY(R, "f4", RecordBool, fadeToColor).Missing(1).Control(1109),
};

}  // namespace

// The two getters leave "M" out of both spans, so the panel works only with keys that hold
// controls or ranges.
std::span<const RecordKey> MetaBrushLeadingKeys() { return kLeadingKeys; }
std::span<const RecordKey> MetaBrushTrailingKeys() { return kTrailingKeys; }

// Sets every field but the header by hand, since no table here carries a Default. reproduceRandom,
// which no key stores, gets 1 here as it does on every read.
void SetDefaultMetaBrushParams(R& b) {
  b.orientation = 0;
  b.stackingOrder = 0;
  b.hideSourcePath = 0;
  b.fadeMode = 0;
  // Within the "E" range of 1..32767.
  b.fadeSteps = 32;
  b.fadeToTransparent = 1;
  b.fadeToColor = 0;
  // Only the first white is kept as the fade colour; the second, named for the stroke, is
  // discarded.
  HostColor strokeWhite{};
  GetWhiteColors(b.fadeColor, strokeWhite);
  b.instanceCount = 0;
  // 1.0 is the whole symbol width, which the panel's percent scale shows as 100.
  b.spacing = 1.0;
  b.evenSpacing = 0;
  b.expandInstances = 0;
  // 1 adjusts the ends by size.
  b.endAdjustment = 1;
  b.sizeByStrokeWidth = 0;
  b.referenceStrokeWidth = 10.0;
  b.size = 1.0;
  b.angle = 0;
  b.scaleStrokes = 1;
  b.spacingJitter = b.sizeJitter = b.shearJitter = b.distortionJitter = {0, 0};
  b.angleJitter = 0;
  // The fill value is an int16_t so that it matches the element type of rowMode.
  std::fill(std::begin(b.rowMode), std::end(b.rowMode), int16_t{0});
  std::fill(std::begin(b.rowRandom), std::end(b.rowRandom), 0);
  std::fill(std::begin(b.rowAlternate), std::end(b.rowAlternate), 0);
  std::fill(std::begin(b.rowInvert), std::end(b.rowInvert), 0);
  b.rowRandom[8] = b.rowRandom[9] = 1;  // the distortion rows
  b.rowAlternate[0] = 1;                // the symbol switch
  b.shiftAngle = 0;
  // Meets the "Q2" guard, which needs at least 2.
  b.periodCount = 8;
  b.randomWeight = 1.0;
  b.reproduceRandom = 1;
  b.randomSeed = DefaultSeed();
  b.separateSizeV = 0;
  // 2 is the four-colour mode.
  b.colorMode = 2;
  b.varyFill = 0;
  b.varyStroke = 0;
  std::fill(std::begin(b.colorJitter), std::end(b.colorJitter), 0.0);
}

void WriteMetaBrushParams(std::string& text, const R& b, bool withName) {
  // The record is begun, with its name when `withName` is set, before any key is appended; the
  // three appends then follow the order the reader expects.
  BeginRecordFor(text, b.header, withName);
  AppendRecordKeys(text, b.header, kLeadingKeys);
  // Named records leave the instance count out; a live object's record keeps it.
  if (!withName) AppendRecordKeys(text, b.header, kInstanceCountKey);
  AppendRecordKeys(text, b.header, kTrailingKeys);
}

void ReadMetaBrushParams(std::string_view text, R& b, PresetIndex index) {
  // "Default Setting" skips the text entirely, so neither ranges nor Missing values come into
  // play.
  if (index == kDefaultSetting) {
    SetDefaultMetaBrushParams(b);
    return;
  }
  // Parsed once, then shared by the three table reads and the later lookup of "F".
  const RecordFields fields(text);
  ReadRecordKeys(fields, b.header, kLeadingKeys);
  // Read even for named records, which lack "M": the key's Missing value of -1 then fills
  // instanceCount.
  ReadRecordKeys(fields, b.header, kInstanceCountKey);
  ReadRecordKeys(fields, b.header, kTrailingKeys);
  // The shipped defaults leave the fade colour out: it is white in the document's colour model.
  if (!fields.Find("F")) {
    HostColor strokeWhite{};
    GetWhiteColors(b.fadeColor, strokeWhite);
  }
  // Set after the key reads because no key stores it, so every read that parses text ends with 1.
  b.reproduceRandom = 1;
}

}  // namespace kaleidon
