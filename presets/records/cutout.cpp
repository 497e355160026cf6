#include "presets/records/cutout.h"

#include "presets/record_table.h"

namespace kaleidon {
namespace {

using R = CutoutPGParams;
constexpr RecordKey kKeys[] = {
    KALEIDON_KEY(R, "A", RecordReal, shade),
    KALEIDON_KEY(R, "B", RecordReal, offset),
    KALEIDON_KEY(R, "C", RecordReal, lightAngle),
    KALEIDON_KEY(R, "D", RecordInt, stepCount).Clamp(1, 32767),
};

}  // namespace

void SetDefaultCutoutParams(R& b) {
  b.shade = 0.6667;
  b.offset = 5.0;
  b.lightAngle = Radians(135);
  b.stepCount = 5;
}

void WriteCutoutParams(std::string& text, const R& b, bool withName) { WriteRecordKeys(text, b.header, withName, kKeys); }

void ReadCutoutParams(std::string_view text, R& b, PresetIndex) { ReadRecordKeys(text, b.header, kKeys); }

}  // namespace kaleidon
