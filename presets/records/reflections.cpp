/*
 * Maps the reflections filter's parameter block to and from its text record through one key table.
 * Each function hands that table to a generic record routine, so the table's order, ranges and
 * defaults govern defaulting, writing and reading alike.
 */
#include "presets/records/reflections.h"

#include "presets/record_table.h"

namespace kaleidon {
namespace {

using R = ReflectionsPGParams;
// The controls are those of the reflections panel (dialog 668).
constexpr RecordKey kKeys[] = {
    // A type outside the list shows the unmirrored copy alone.
    KALEIDON_KEY(R, "A", RecordInt, symmetryType).OneOfOrOther(0, 3).Default(1).Action("axSt", "対称の中心: ").Control(1662),
    KALEIDON_KEY(R, "B", RecordReal, offsetH).Points(-16383, 16383).Default(0.0)
        .Action("hOfs", "水平オフセット: ").Control(1663, 1, 4),
    KALEIDON_KEY(R, "C", RecordReal, offsetV).Points(-16383, 16383).Default(0.0)
        .Action("vOfs", "垂直オフセット: ").Control(1665, 1, 4),
    KALEIDON_KEY(R, "D", RecordInt, axisCount).Whole(1, 32767).Default(3).Action("axNm", "軸の数: ").Control(1667, 1, 0),
};

}  // namespace

std::span<const RecordKey> ReflectionsParamKeys() { return kKeys; }

void SetDefaultReflectionsParams(R& b) { SetRecordDefaults(b.header, kKeys); }

void WriteReflectionsParams(std::string& text, const R& b, bool withName) {
  WriteRecordKeys(text, b.header, withName, kKeys);
}

// The preset index goes unused, so a "Default Setting" read parses the text like any other record;
// the table decides every field.
void ReadReflectionsParams(std::string_view text, R& b, PresetIndex) { ReadRecordKeys(text, b.header, kKeys); }

}  // namespace kaleidon
