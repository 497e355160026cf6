#include "presets/records/galaxy.h"

#include "presets/record_table.h"

namespace kaleidon {
namespace {

using R = GalaxyPGParams;
constexpr RecordKey kKeys[] = {
    KALEIDON_KEY(R, "A", RecordInt, branchCount).Clamp(1, 32767),
    KALEIDON_KEY(R, "B", RecordReal, directionJitter),
    KALEIDON_KEY(R, "C", RecordBool, keepAngle),
    KALEIDON_KEY(R, "D", RecordInt, elementCount).Clamp(1, 32767),
    KALEIDON_KEY(R, "E", RecordReal, bendJitter),
    KALEIDON_KEY(R, "F", RecordReal, twistAngle),
    KALEIDON_KEY(R, "G", RecordReal, twistJitter),
    KALEIDON_KEY(R, "H", RecordReal, centerRadius),
    KALEIDON_KEY(R, "I", RecordReal, radiusJitter),
    KALEIDON_KEY(R, "J", RecordReal, spread),
    KALEIDON_KEY(R, "K", RecordReal, spreadJitter),
    KALEIDON_KEY(R, "L", RecordBool, showCenter),
    KALEIDON_KEY(R, "M", RecordReal, sizeJitter),
    KALEIDON_KEY(R, "N", RecordReal, tipSize),
    KALEIDON_KEY(R, "O", RecordInt, stacking),
    KALEIDON_KEY(R, "Q", RecordInt, seed).Missing(-1),
};

}  // namespace

void SetDefaultGalaxyParams(R& b) {
  b.branchCount = 8;
  b.directionJitter = 0;
  b.keepAngle = 0;
  b.elementCount = 16;
  b.bendJitter = 0;
  b.twistAngle = Radians(90);
  b.twistJitter = 0;
  b.centerRadius = 50;
  b.radiusJitter = 0;
  b.spread = 150;
  b.spreadJitter = 0;
  b.showCenter = 1;
  b.sizeJitter = 0;
  b.tipSize = 0.1;
  b.stacking = 0;
  b.reproduceRandom = 1;
  b.seed = DefaultSeed();
}

void WriteGalaxyParams(std::string& text, const R& b, bool withName) { WriteRecordKeys(text, b.header, withName, kKeys); }

void ReadGalaxyParams(std::string_view text, R& b, PresetIndex) {
  ReadRecordKeys(text, b.header, kKeys);
  b.reproduceRandom = 1;
}

}  // namespace kaleidon
