#include "presets/records/lens_effect.h"

#include <span>

#include "presets/record_table.h"

namespace kaleidon {
namespace {

using R = LensEffectParams;
// "A", the lens type, comes first: "Default Setting" keeps the current type.
constexpr RecordKey kKeys[] = {
    KALEIDON_KEY(R, "A", RecordInt, transform).OneOf(0, 3),
    KALEIDON_KEY(R, "B", RecordReal, fishEyeAmount),
    KALEIDON_KEY(R, "C", RecordReal, lupeAmount),
    KALEIDON_KEY(R, "D", RecordReal, twirlAmount),
    // The twirl maps take a whole number of cycles from 1 to 4000.
    KALEIDON_KEY(R, "E", RecordInt, twirlCycle).Guard(1, 4000),
    KALEIDON_KEY(R, "F", RecordPoint, opticalAmount),
    KALEIDON_KEY(R, "G", RecordBool, group_f),
    KALEIDON_KEY(R, "H", RecordPoint, centerRatio),
    KALEIDON_KEY(R, "I", RecordPoint, sizeRatio),
    KALEIDON_KEY(R, "J", RecordInt, lensStyle).OneOf(0, 1),
};

}  // namespace

void SetDefaultLensEffectParams(R& b) {
  b.transform = 0;
  b.fishEyeAmount = 1;
  b.lupeAmount = 2;
  b.twirlAmount = Radians(180);
  b.twirlCycle = 1;
  b.opticalAmount = {0.1, 0.1};
  b.group_f = 1;
  b.lensStyle = 0;
  b.centerRatio = {0, 0};
  b.sizeRatio = {1, 1};
}

void WriteLensEffectParams(std::string& text, const R& b, bool withName) {
  WriteRecordKeys(text, b.header, withName, kKeys);
}

void ReadLensEffectParams(std::string_view text, R& b, PresetIndex index) {
  ReadRecordKeys(text, b.header, std::span(kKeys).subspan(index == kDefaultSetting ? 1 : 0));
}

}  // namespace kaleidon
