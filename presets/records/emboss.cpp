#include "presets/records/emboss.h"

#include "presets/record_table.h"

namespace kaleidon {
namespace {

using R = EmbossPGParams;
constexpr RecordKey kKeys[] = {
    KALEIDON_KEY(R, "A", RecordInt, style).OneOf(0, 2),
    KALEIDON_KEY(R, "B", RecordReal, contrast),
    KALEIDON_KEY(R, "C", RecordReal, offset),
    KALEIDON_KEY(R, "D", RecordReal, lightAngle),
    KALEIDON_KEY(R, "E", RecordBool, reverse),
    KALEIDON_KEY(R, "F", RecordInt, steps).Clamp(1, 32767),
};

}  // namespace

void SetDefaultEmbossParams(R& b) {
  b.style = 0;
  b.contrast = 0.6667;
  b.offset = 1.0;
  b.lightAngle = Radians(135);
  b.reverse = 0;
  b.steps = 1;
}

void WriteEmbossParams(std::string& text, const R& b, bool withName) { WriteRecordKeys(text, b.header, withName, kKeys); }

void ReadEmbossParams(std::string_view text, R& b, PresetIndex) { ReadRecordKeys(text, b.header, kKeys); }

}  // namespace kaleidon
