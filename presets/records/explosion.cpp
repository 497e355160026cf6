#include "presets/records/explosion.h"

#include "presets/record_table.h"

namespace kaleidon {
namespace {

using R = ExplosionPGParams;
constexpr RecordKey kKeys[] = {
    KALEIDON_KEY(R, "A", RecordInt, count).Clamp(1, 32767),
    KALEIDON_KEY(R, "B", RecordBool, keepAngle),
    KALEIDON_KEY(R, "C", RecordReal, angleJitter),
    KALEIDON_KEY(R, "D", RecordReal, centerRadius),
    KALEIDON_KEY(R, "E", RecordReal, spread),
    KALEIDON_KEY(R, "F", RecordInt, spacing),
    KALEIDON_KEY(R, "G", RecordBool, showCenter),
    KALEIDON_KEY(R, "H", RecordReal, tipSize),
    KALEIDON_KEY(R, "J", RecordInt, seed).Missing(-1),
    KALEIDON_KEY(R, "K", RecordInt, fadeMode).Missing(0),
    KALEIDON_KEY(R, "L", RecordReal, opacity).Missing(0.0),
};

}  // namespace

void SetDefaultExplosionParams(R& b) {
  b.count = 200;
  b.keepAngle = 0;
  b.angleJitter = Radians(360);
  b.centerRadius = 30;
  b.spread = 150;
  b.spacing = 2;
  b.showCenter = 0;
  b.tipSize = 2.0;
  b.fadeMode = 0;
  b.opacity = 0.0;
  b.reproduceRandom = 1;
  b.seed = DefaultSeed();
}

void WriteExplosionParams(std::string& text, const R& b, bool withName) {
  WriteRecordKeys(text, b.header, withName, kKeys);
}

void ReadExplosionParams(std::string_view text, R& b, PresetIndex index) {
  if (index == kDefaultSetting) {
    SetDefaultExplosionParams(b);
    return;
  }
  ReadRecordKeys(text, b.header, kKeys);
  b.reproduceRandom = 1;
}

}  // namespace kaleidon
