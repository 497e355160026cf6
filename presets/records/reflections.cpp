#include "presets/records/reflections.h"

#include "presets/record_table.h"

namespace kaleidon {
namespace {

using R = ReflectionsPGParams;
constexpr RecordKey kKeys[] = {
    KALEIDON_KEY(R, "A", RecordInt, symmetryType),
    KALEIDON_KEY(R, "B", RecordReal, offsetH),
    KALEIDON_KEY(R, "C", RecordReal, offsetV),
    KALEIDON_KEY(R, "D", RecordInt, axisCount).Clamp(1, 32767),
};

}  // namespace

void SetDefaultReflectionsParams(R& b) {
  b.symmetryType = 1;
  b.offsetH = 0.0;
  b.offsetV = 0.0;
  b.axisCount = 3;
}

void WriteReflectionsParams(std::string& text, const R& b, bool withName) {
  WriteRecordKeys(text, b.header, withName, kKeys);
}

void ReadReflectionsParams(std::string_view text, R& b, PresetIndex) { ReadRecordKeys(text, b.header, kKeys); }

}  // namespace kaleidon
