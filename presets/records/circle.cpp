#include "presets/records/circle.h"

#include "presets/record_table.h"

namespace kaleidon {
namespace {

using R = CirclePGParams;
constexpr double kJitterAngle = Radians(5);
constexpr RecordKey kKeys[] = {
    KALEIDON_KEY(R, "A", RecordInt, count).Clamp(2, 32767),
    KALEIDON_KEY(R, "B", RecordBool, keepAngle),
    KALEIDON_KEY(R, "C", RecordInt, basePoint).OneOf(0, 8),
    KALEIDON_KEY(R, "D", RecordReal, offsetH),
    KALEIDON_KEY(R, "E", RecordReal, offsetV),
    KALEIDON_KEY(R, "F", RecordBool, showCenter),
    KALEIDON_KEY(R, "G", RecordReal, heightRatio),
    KALEIDON_KEY(R, "H", RecordBool, anchorRadialOn).Missing(0),
    KALEIDON_KEY(R, "I", RecordBool, anchorAngularOn).Missing(0),
    KALEIDON_KEY(R, "J", RecordReal, anchorRadial).Missing(0.1),
    KALEIDON_KEY(R, "K", RecordReal, anchorAngular).Missing(kJitterAngle),
    KALEIDON_KEY(R, "L", RecordBool, inRadialOn).Missing(0),
    KALEIDON_KEY(R, "M", RecordBool, inAngularOn).Missing(0),
    KALEIDON_KEY(R, "N", RecordReal, inRadial).Missing(0.1),
    KALEIDON_KEY(R, "O", RecordReal, inAngular).Missing(kJitterAngle),
    KALEIDON_KEY(R, "P", RecordBool, outRadialOn).Missing(0),
    KALEIDON_KEY(R, "Q", RecordBool, outAngularOn).Missing(0),
    KALEIDON_KEY(R, "R", RecordReal, outRadial).Missing(0.1),
    KALEIDON_KEY(R, "S", RecordReal, outAngular).Missing(kJitterAngle),
    KALEIDON_KEY(R, "T", RecordBool, randomOrder).Missing(0),
    KALEIDON_KEY(R, "V", RecordInt, seed).Missing(-1),
    KALEIDON_KEY(R, "W", RecordBool, reverseOrder).Missing(0),
    KALEIDON_KEY(R, "X", RecordBool, randomOn).Missing(0),
};

}  // namespace

void SetDefaultCircleParams(R& b) {
  b.count = 12;
  b.keepAngle = 0;
  b.basePoint = 3;
  b.offsetH = -36.0;
  b.offsetV = 0;
  b.showCenter = 1;
  b.heightRatio = 1.0;
  b.reverseOrder = 0;
  b.anchorRadialOn = b.anchorAngularOn = 0;
  b.anchorRadial = 0.1;
  b.anchorAngular = kJitterAngle;
  b.inRadialOn = b.inAngularOn = 0;
  b.inRadial = 0.1;
  b.inAngular = kJitterAngle;
  b.outRadialOn = b.outAngularOn = 0;
  b.outRadial = 0.1;
  b.outAngular = kJitterAngle;
  b.randomOrder = 0;
  b.reproduceRandom = 1;
  b.seed = DefaultSeed();
  b.randomOn = 0;
}

void WriteCircleParams(std::string& text, const R& b, bool withName) { WriteRecordKeys(text, b.header, withName, kKeys); }

void ReadCircleParams(std::string_view text, R& b, PresetIndex index) {
  if (index == kDefaultSetting) {
    SetDefaultCircleParams(b);
    return;
  }
  ReadRecordKeys(text, b.header, kKeys);
  b.reproduceRandom = 1;
}

}  // namespace kaleidon
