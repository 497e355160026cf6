#include "presets/records/frame.h"

#include "presets/record_table.h"

namespace kaleidon {
namespace {

using R = FramePGParams;
constexpr RecordKey kKeys[] = {
    KALEIDON_KEY(R, "A", RecordInt, horizontalCopies).Clamp(1, 32767),
    KALEIDON_KEY(R, "B", RecordInt, verticalCopies).Clamp(1, 32767),
    KALEIDON_KEY(R, "C", RecordBool, keepAngle),
    KALEIDON_KEY(R, "D", RecordInt, spacingUnit),
    KALEIDON_KEY(R, "E", RecordReal, sideStep),
    KALEIDON_KEY(R, "F", RecordReal, cornerStep),
    KALEIDON_KEY(R, "G", RecordReal, cornerOffset),
    KALEIDON_KEY(R, "H", RecordBool, placeAtCorners),
    KALEIDON_KEY(R, "I", RecordInt, direction),
    KALEIDON_KEY(R, "J", RecordInt, stackInOrder).Missing(1),
    KALEIDON_KEY(R, "K", RecordBool, jitterAnchorH).Missing(0),
    KALEIDON_KEY(R, "L", RecordBool, jitterAnchorV).Missing(0),
    KALEIDON_KEY(R, "M", RecordReal, anchorAmountH).Missing(0.1),
    KALEIDON_KEY(R, "N", RecordReal, anchorAmountV).Missing(0.1),
    KALEIDON_KEY(R, "O", RecordBool, jitterInH).Missing(0),
    KALEIDON_KEY(R, "P", RecordBool, jitterInV).Missing(0),
    KALEIDON_KEY(R, "Q", RecordReal, inAmountH).Missing(0.1),
    KALEIDON_KEY(R, "R", RecordReal, inAmountV).Missing(0.1),
    KALEIDON_KEY(R, "S", RecordBool, jitterOutH).Missing(0),
    KALEIDON_KEY(R, "T", RecordBool, jitterOutV).Missing(0),
    KALEIDON_KEY(R, "U", RecordReal, outAmountH).Missing(0.1),
    KALEIDON_KEY(R, "V", RecordReal, outAmountV).Missing(0.1),
    KALEIDON_KEY(R, "W", RecordBool, randomOrder).Missing(0),
    KALEIDON_KEY(R, "Y", RecordInt, seed).Missing(-1),
    KALEIDON_KEY(R, "Z", RecordBool, reverseOrder).Missing(0),
    KALEIDON_KEY(R, "a", RecordBool, randomOn).Missing(0),
};

}  // namespace

void SetDefaultFrameParams(R& b) {
  b.horizontalCopies = 12;
  b.verticalCopies = 8;
  b.keepAngle = 0;
  b.spacingUnit = 0;
  b.sideStep = 1.0;
  b.cornerStep = 1.0;
  b.cornerOffset = 0.0;
  b.placeAtCorners = 1;
  b.direction = 1;
  b.stackInOrder = 1;
  b.reverseOrder = 0;
  b.jitterAnchorH = b.jitterAnchorV = 0;
  b.anchorAmountH = b.anchorAmountV = 0.1;
  b.jitterInH = b.jitterInV = 0;
  b.inAmountH = b.inAmountV = 0.1;
  b.jitterOutH = b.jitterOutV = 0;
  b.outAmountH = b.outAmountV = 0.1;
  b.randomOrder = 0;
  b.reproduceRandom = 1;
  b.seed = DefaultSeed();
  b.randomOn = 0;
}

void WriteFrameParams(std::string& text, const R& b, bool withName) { WriteRecordKeys(text, b.header, withName, kKeys); }

void ReadFrameParams(std::string_view text, R& b, PresetIndex index) {
  if (index == kDefaultSetting) {
    SetDefaultFrameParams(b);
    return;
  }
  ReadRecordKeys(text, b.header, kKeys);
  b.reproduceRandom = 1;
  // Records of the older format carry the stacking only in "J".
  if (b.stackInOrder == 0) b.reverseOrder = 1;
}

}  // namespace kaleidon
