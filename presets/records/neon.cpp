#include "presets/records/neon.h"

#include "presets/record_table.h"

namespace kaleidon {
namespace {

using R = NeonPGParams;
constexpr RecordKey kKeys[] = {
    KALEIDON_KEY(R, "A", RecordInt, trackCount).Clamp(1, 32767),
    KALEIDON_KEY(R, "B", RecordReal, toneCurve),
    KALEIDON_KEY(R, "C", RecordReal, contrast),
    KALEIDON_KEY(R, "D", RecordInt, stepStyle).OneOf(0, 3),
    KALEIDON_KEY(R, "E", RecordInt, stepCount).Clamp(2, 32767),
    KALEIDON_KEY(R, "F", RecordReal, eccentricity),
    KALEIDON_KEY(R, "G", RecordReal, eccentricDirection),
    KALEIDON_KEY(R, "H", RecordBool, shadowOn),
    KALEIDON_KEY(R, "I", RecordReal, shadowDensity),
    KALEIDON_KEY(R, "J", RecordBool, shadowReverseTone),
    KALEIDON_KEY(R, "K", RecordReal, shadowOffset),
    KALEIDON_KEY(R, "L", RecordReal, lightDirection),
    KALEIDON_KEY(R, "M", RecordBool, autoLineStyle).Missing(1),
    KALEIDON_KEY(R, "N", RecordBool, glowOn).Missing(0),
    KALEIDON_KEY(R, "O", RecordReal, glowWidth).Missing(0.5),
    KALEIDON_KEY(R, "P", RecordReal, glowToneCurve).Missing(0),
    KALEIDON_KEY(R, "Q", RecordReal, glowContrast).Missing(0.5),
    KALEIDON_KEY(R, "R", RecordBool, uniteOverlaps).Missing(0),
};

}  // namespace

void SetDefaultNeonParams(R& b) {
  b.uniteOverlaps = 0;
  b.trackCount = 1;
  b.toneCurve = 0;
  b.contrast = 1.0;
  b.stepStyle = 1;
  b.autoLineStyle = 1;
  b.stepCount = 3;
  b.eccentricity = 0;
  b.eccentricDirection = Radians(135);
  b.glowOn = 1;
  b.glowWidth = 0.5;
  b.glowToneCurve = 0;
  b.glowContrast = 0.5;
  b.shadowOn = 0;
  b.shadowDensity = 1.0;
  b.shadowReverseTone = 0;
  b.shadowOffset = 1.0;
  b.lightDirection = Radians(135);
}

void WriteNeonParams(std::string& text, const R& b, bool withName) { WriteRecordKeys(text, b.header, withName, kKeys); }

void ReadNeonParams(std::string_view text, R& b, PresetIndex index) {
  if (index == kDefaultSetting) {
    SetDefaultNeonParams(b);
    return;
  }
  ReadRecordKeys(text, b.header, kKeys);
}

}  // namespace kaleidon
