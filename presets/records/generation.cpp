#include "presets/records/generation.h"

#include "presets/record_table.h"

namespace kaleidon {
namespace {

using R = GenerationPGParams;
constexpr RecordKey kKeys[] = {
    KALEIDON_KEY(R, "A", RecordInt, count).Clamp(2, 32767),
    KALEIDON_KEY(R, "B", RecordInt, feedUnit),
    KALEIDON_KEY(R, "C", RecordReal, feed),
    KALEIDON_KEY(R, "D", RecordReal, rate),
    KALEIDON_KEY(R, "E", RecordReal, direction),
    KALEIDON_KEY(R, "F", RecordReal, directionChange),
    KALEIDON_KEY(R, "G", RecordInt, stacking),
};

}  // namespace

void SetDefaultGenerationParams(R& b) {
  b.count = 20;
  b.feedUnit = 0;
  b.feed = 1.0;
  b.rate = 0.9;
  b.direction = 0;
  b.directionChange = Radians(15);
  b.stacking = 0;
}

void WriteGenerationParams(std::string& text, const R& b, bool withName) {
  WriteRecordKeys(text, b.header, withName, kKeys);
}

void ReadGenerationParams(std::string_view text, R& b, PresetIndex index) {
  ReadRecordKeys(text, b.header, kKeys);
  // "Default Setting" always starts from the feed that suits its unit.
  if (index == kDefaultSetting) b.feed = b.feedUnit != 0 ? 30.0 : 1.0;
}

}  // namespace kaleidon
