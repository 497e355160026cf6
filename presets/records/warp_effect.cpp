/*
 * Binds the warp effect's six fields to their keys, ranges, table defaults and dictionary names.
 * The same table drives defaults, writing and reading. Reading the "Default Setting" preset skips
 * the first key, so the current style survives, and then forces perspective on.
 */
#include "presets/records/warp_effect.h"

#include <span>

#include "presets/record_table.h"

namespace kaleidon {
namespace {

using R = WarpEffectParams;
// "A", the style, comes first: "Default Setting" keeps the current style. The controls are those of
// the effect's dialog (698); its style buttons are 1730 + style.
constexpr RecordKey kKeys[] = {
    KALEIDON_KEY(R, "A", RecordInt, transform).OneOf(0, 21).Default(0).Dictionary("transform"),
    KALEIDON_KEY(R, "B", RecordInt, orientation).OneOf(0, 1).Default(0).Dictionary("orientation").OtherReadsAs(1)
        .Control(1752),
    KALEIDON_KEY(R, "C", RecordReal, marginRatio).Percent(0, 20000).Default(0.05).Dictionary("marginRatio")
        .Control(1755, 1, 3),
    KALEIDON_KEY(R, "D", RecordReal, bendRatio).Percent(-20000, 20000).Default(0.5).Dictionary("bendRatio")
        .Control(1757, 1, 3),
    KALEIDON_KEY(R, "E", RecordReal, centerRatio).Percent(-20000, 20000).Default(0).Dictionary("centerRatio")
        .Control(1760, 1, 3),
    KALEIDON_KEY(R, "F", RecordBool, perspective_f).Missing(1).Default(1).Dictionary("perspective_f").Control(1754),
};

}  // namespace

std::span<const RecordKey> WarpEffectParamKeys() { return kKeys; }

// Every value comes from the table's Default entries, for example a margin of 0.05 and a bend of
// 0.5.
void SetDefaultWarpEffectParams(R& b) { SetRecordDefaults(b.header, kKeys); }

void WriteWarpEffectParams(std::string& text, const R& b, bool withName) {
  WriteRecordKeys(text, b.header, withName, kKeys);
}

void ReadWarpEffectParams(std::string_view text, R& b, PresetIndex index) {
  const bool defaults = index == kDefaultSetting;
  // The subspan(1) drops only "A", the style key, so the style field keeps its current value.
  ReadRecordKeys(text, b.header, std::span(kKeys).subspan(defaults ? 1 : 0));
  // Perspective is set to 1 after the read, whatever "F" held in the text.
  if (defaults) b.perspective_f = 1;
}

}  // namespace kaleidon
