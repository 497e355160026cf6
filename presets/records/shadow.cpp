#include "presets/records/shadow.h"

#include "presets/record_table.h"

namespace kaleidon {
namespace {

using R = ShadowPGParams;
constexpr RecordKey kKeys[] = {
    KALEIDON_KEY(R, "A", RecordReal, shade),
    KALEIDON_KEY(R, "B", RecordReal, offset),
    KALEIDON_KEY(R, "C", RecordReal, lightAngle),
    KALEIDON_KEY(R, "D", RecordReal, transparency),
};

}  // namespace

void SetDefaultShadowParams(R& b) {
  b.shade = 0.3333;
  b.offset = 10.0;
  b.lightAngle = Radians(135);
  b.transparency = 0.0;
}

void WriteShadowParams(std::string& text, const R& b, bool withName) { WriteRecordKeys(text, b.header, withName, kKeys); }

void ReadShadowParams(std::string_view text, R& b, PresetIndex) { ReadRecordKeys(text, b.header, kKeys); }

}  // namespace kaleidon
