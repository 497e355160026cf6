#include "presets/records/border.h"

#include "presets/record_table.h"

namespace kaleidon {
namespace {

using R = BorderPGParams;
constexpr RecordKey kKeys[] = {
    KALEIDON_KEY(R, "A", RecordReal, gradationCurve),
    KALEIDON_KEY(R, "B", RecordBool, reverseGradation),
    KALEIDON_KEY(R, "C", RecordInt, stepMode).OneOf(0, 3),
    KALEIDON_KEY(R, "D", RecordInt, stepCount).Clamp(1, 32767),
    KALEIDON_KEY(R, "E", RecordReal, offsetAmount),
    KALEIDON_KEY(R, "F", RecordReal, offsetAngle),
    KALEIDON_KEY(R, "G", RecordInt, style).OneOf(0, 1),
    KALEIDON_KEY(R, "H", RecordBool, shadowOn),
    KALEIDON_KEY(R, "I", RecordReal, shadowDensity),
    KALEIDON_KEY(R, "J", RecordReal, shadowOffset),
    KALEIDON_KEY(R, "K", RecordReal, lightAngle),
    KALEIDON_KEY(R, "L", RecordBool, autoStrokeStyle).Missing(1),
    KALEIDON_KEY(R, "M", RecordBool, uniteOverlaps).Missing(0),
};

}  // namespace

void SetDefaultBorderParams(R& b) {
  b.uniteOverlaps = 0;
  b.gradationCurve = 0;
  b.reverseGradation = 0;
  b.stepMode = 1;
  b.autoStrokeStyle = 1;
  b.stepCount = 3;
  b.offsetAmount = 0;
  b.offsetAngle = Radians(-45);
  b.style = 0;
  b.shadowOn = 0;
  b.shadowDensity = 1.0;
  b.shadowOffset = 1.0;
  b.lightAngle = Radians(135);
}

void WriteBorderParams(std::string& text, const R& b, bool withName) {
  WriteRecordKeys(text, b.header, withName, kKeys);
}

void ReadBorderParams(std::string_view text, R& b, PresetIndex index) {
  ReadRecordKeys(text, b.header, kKeys);
  if (index == kDefaultSetting) {
    b.autoStrokeStyle = 1;
    b.uniteOverlaps = 0;
  }
}

}  // namespace kaleidon
