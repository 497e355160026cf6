/*
 * Holds the trail record's key table and the default, write and read functions built around it.
 * Each key binds a field to its letter, a range or choice list and a panel control; writing and
 * reading hand this table to the shared record routines. Defaults are set field by field rather
 * than from the table. The centre and tail vectors are derived from direction and offset, so they
 * must be recomputed after either changes. Target colours come from the host document's colour
 * model, and are left as they were when it cannot be read.
 */
#include "presets/records/trail.h"

#include <cmath>
#include <optional>

#include "presets/record_table.h"
#include "suites/host_suites.h"

namespace kaleidon {
namespace {

using R = TrailPGParams;
// The controls are those of the trail panel (dialog 656).
constexpr RecordKey kKeys[] = {
    // Every order but 0 puts each new copy beneath.
    KALEIDON_KEY(R, "A", RecordInt, stackOrder).OneOfOrOther(0, 1).OtherReadsAs(1).Control(1368),
    KALEIDON_KEY(R, "B", RecordReal, startDensity).Percent(0, 100).Control(1400, 1, 3),
    // The generator counts the steps in 16 bits and divides the way by them.
    KALEIDON_KEY(R, "C", RecordInt, steps).Whole(1, 32767).Guard(1, 32767).Control(1402, 1, 0),
    // Every spacing but decelerating and accelerating is constant.
    KALEIDON_KEY(R, "D", RecordInt, spacingEase).OneOfOrOther(0, 2).OtherReadsAs(1).Control(1370),
    KALEIDON_KEY(R, "E", RecordInt, fillTargetMode).OneOf(0, 3),
    KALEIDON_KEY(R, "F", RecordInt, strokeTargetMode).OneOf(0, 3),
    KALEIDON_KEY(R, "G", RecordColor, fillTargetColor),
    KALEIDON_KEY(R, "H", RecordColor, strokeTargetColor),
    KALEIDON_KEY(R, "I", RecordReal, densityTarget).Percent(0, 100).Control(1385, 1, 3),
    KALEIDON_KEY(R, "J", RecordReal, rotation).Degrees(-36000, 36000).Control(1389, 1, 3),
    KALEIDON_KEY(R, "K", RecordPoint, sizeRatio),
    KALEIDON_KEY(R, "L", RecordReal, centerDirection).Degrees(-180, 180).Control(1406, 1, 3),
    KALEIDON_KEY(R, "M", RecordReal, centerOffset).Points(0, 16383).Control(1408, 1, 4),
    KALEIDON_KEY(R, "N", RecordReal, tailDirection).Degrees(-180, 180).Control(1412, 1, 3),
    KALEIDON_KEY(R, "O", RecordReal, tailOffset).Points(0, 16383).Control(1414, 1, 4),
    KALEIDON_KEY(R, "P", RecordPoint, centerVector),
    KALEIDON_KEY(R, "Q", RecordPoint, tailVector),
    KALEIDON_KEY(R, "R", RecordReal, opacityTarget).Missing(1.0).Percent(0, 100).Control(1387, 1, 3),
    KALEIDON_KEY(R, "S", RecordBool, showCenterPoint).Missing(1).Control(1862),
};

// The document's colour model: 0 gray, 1 three-colour, 2 four-colour; none when it cannot be read.
std::optional<int16_t> DocumentColorModel() {
  // Starts at 0, but it is returned only when the host call succeeds, so a failure never yields
  // the gray model by accident.
  int16_t model = 0;
  // The suite pointer and its function member are both tested before the call, in that order, so a
  // missing suite or entry gives nullopt instead of a call through null.
  if (sDocument == nullptr || sDocument->getDocumentColorModel == nullptr ||
      sDocument->getDocumentColorModel(&model) != sdk::kNoError)
    return std::nullopt;
  return model;
}

// Only the three-colour case sets components, all three to 1.0. The gray and four-colour cases set
// only the kind and keep the zero components of the value-initialised colour. Any model other than
// 0 or 1 falls to four-colour.
HostColor White(int16_t model) {
  HostColor white{};
  switch (model) {
    case 0: white.kind = kColorGray; break;
    case 1: white.kind = kColorThreeColor, white.c[0] = white.c[1] = white.c[2] = 1.0; break;
    default: white.kind = kColorFourColor; break;
  }
  return white;
}

}  // namespace

// With no readable model the early return leaves both colours exactly as the caller had them. When
// the model is read, fill and stroke receive the same value.
void GetWhiteColors(HostColor& fill, HostColor& stroke) {
  const auto model = DocumentColorModel();
  if (!model) return;
  fill = stroke = White(*model);
}

// Each vector is offset times (cos, sin) of its direction. For example, an offset of 100 at a
// direction of -π/4 gives about (70.71, -70.71), and an offset of 0 gives (0, 0) whatever the
// direction.
void UpdateTrailVectors(R& b) {
  b.centerVector = {b.centerOffset * std::cos(b.centerDirection), b.centerOffset * std::sin(b.centerDirection)};
  b.tailVector = {b.tailOffset * std::cos(b.tailDirection), b.tailOffset * std::sin(b.tailDirection)};
}

void SetDefaultTrailParams(R& b) {
  b.stackOrder = 1;
  b.startDensity = 0.96;
  b.steps = 25;
  b.spacingEase = 0;
  b.fillTargetMode = 2;
  b.strokeTargetMode = 2;
  GetWhiteColors(b.fillTargetColor, b.strokeTargetColor);
  b.densityTarget = 1.0;
  b.opacityTarget = 1.0;
  b.rotation = 0;
  b.sizeRatio = {1.0, 1.0};
  b.centerDirection = 0;
  b.centerOffset = 0;
  b.tailDirection = Radians(-45);
  b.tailOffset = 100;
  // This runs after the directions and offsets are set, so P and Q match L to O. With the values
  // above, P is (0, 0).
  UpdateTrailVectors(b);
  b.showCenterPoint = 1;
}

std::span<const RecordKey> TrailParamKeys() { return kKeys; }

void WriteTrailParams(std::string& text, const R& b, bool withName) { WriteRecordKeys(text, b.header, withName, kKeys); }

// The vectors P and Q are taken as stored in the text; this function does not recompute them from
// L to O.
void ReadTrailParams(std::string_view text, R& b) {
  const RecordFields fields(text);
  // The white default runs after the table read. When "H" is absent it overwrites both colours,
  // including a "G" the text did supply, provided the model can be read.
  ReadRecordKeys(fields, b.header, kKeys);
  // Records written before the stroke target existed take white for both targets.
  if (!fields.Find("H")) GetWhiteColors(b.fillTargetColor, b.strokeTargetColor);
}

}  // namespace kaleidon
