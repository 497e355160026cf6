#include "presets/records/lens_effect.h"

#include <span>

#include "presets/record_table.h"

namespace kaleidon {
namespace {

using R = LensEffectParams;
// "A", the lens type, comes first: "Default Setting" keeps the current type. The controls are those
// of the effect's dialog (700); its type buttons are 1780 + type.
constexpr RecordKey kKeys[] = {
    KALEIDON_KEY(R, "A", RecordInt, transform).OneOf(0, 3).Default(0).Dictionary("transform"),
    KALEIDON_KEY(R, "B", RecordReal, fishEyeAmount).Percent(-100, 100).Default(1).Dictionary("fishEyeAmount")
        .Control(1785, 1, 3),
    KALEIDON_KEY(R, "C", RecordReal, lupeAmount).Percent(100, 20000).Default(2).Dictionary("lupeAmount")
        .Control(1788, 1, 3),
    KALEIDON_KEY(R, "D", RecordReal, twirlAmount).Degrees(-36000, 36000).Default(Radians(180))
        .Dictionary("twirlAmount").Control(1791, 1, 3),
    // The twirl maps take a whole number of cycles from 1 to 4000.
    KALEIDON_KEY(R, "E", RecordInt, twirlCycle).Whole(1, 4000).Guard(1, 4000).Default(1).Dictionary("twirlCycle")
        .Control(1794, 1, 0),
    KALEIDON_KEY(R, "F", RecordPoint, opticalAmount).Percent(0, 100).Default(0.1).Dictionary("opticalAmount")
        .Controls(1797, 1800, 1, 3),
    KALEIDON_KEY(R, "G", RecordBool, group_f).Default(1).Dictionary("group_f").Control(1802),
    KALEIDON_KEY(R, "H", RecordPoint, centerRatio).Percent(-20000, 20000).Default(0).Dictionary("centerRatio")
        .Controls(1803, 1806, 1, 3),
    KALEIDON_KEY(R, "I", RecordPoint, sizeRatio).Percent(1, 20000).Default(1).Dictionary("sizeRatio")
        .Controls(1809, 1812, 1, 3),
    // Every style but the inscribed ellipse is the circle round the bounds' diagonal.
    KALEIDON_KEY(R, "J", RecordInt, lensStyle).OneOfOrOther(0, 1).Default(0).Dictionary("lensStyle").OtherReadsAs(1)
        .Control(1822),
};

}  // namespace

std::span<const RecordKey> LensEffectParamKeys() { return kKeys; }

void SetDefaultLensEffectParams(R& b) { SetRecordDefaults(b.header, kKeys); }

void WriteLensEffectParams(std::string& text, const R& b, bool withName) {
  WriteRecordKeys(text, b.header, withName, kKeys);
}

void ReadLensEffectParams(std::string_view text, R& b, PresetIndex index) {
  ReadRecordKeys(text, b.header, std::span(kKeys).subspan(index == kDefaultSetting ? 1 : 0));
}

}  // namespace kaleidon
