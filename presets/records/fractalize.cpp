#include "presets/records/fractalize.h"

#include "presets/preset_globals.h"
#include "presets/record_table.h"

namespace kaleidon {
namespace {

using R = FractalizeParams;
constexpr RecordKey kKeys[] = {
    KALEIDON_KEY(R, "A", RecordULong, generator).OneOf(1, 14),
    KALEIDON_KEY(R, "B", RecordReal, genHeight),
    KALEIDON_KEY(R, "C", RecordULong, level).OneOf(1, 14),
    KALEIDON_KEY(R, "D", RecordReal, density),
    KALEIDON_KEY(R, "E", RecordReal, uneven),
    KALEIDON_KEY(R, "F", RecordULong, unevenUnit).OneOf(0, 1),
    KALEIDON_KEY(R, "G", RecordBool, reverseH).Missing(0),
    KALEIDON_KEY(R, "H", RecordBool, reverseV).Missing(0),
    KALEIDON_KEY(R, "I", RecordBool, constantSize).Missing(0),
    KALEIDON_KEY(R, "K", RecordInt, seed),
    KALEIDON_KEY(R, "L", RecordReal, gapSpaceRatio).Missing(0),
    KALEIDON_KEY(R, "M", RecordReal, shiftGapRatio).Missing(0),
    KALEIDON_KEY(R, "N", RecordBool, uneven_f),
    KALEIDON_KEY(R, "O", RecordBool, unevenGen_f).Missing(0),
};

}  // namespace

void SetDefaultFractalizeParams(R& b) {
  b.genHeight = 100;
  b.density = 5;
  b.reverseH = 0;
  b.reverseV = 0;
  b.level = 1;
  b.uneven_f = 0;
  b.uneven = 0;
  b.unevenGen_f = 1;
  b.unevenUnit = 0;
  b.gapSpaceRatio = 0;
  b.shiftGapRatio = 0;
  b.constantSize = 0;
  b.seed = DefaultSeed();
}

void WriteFractalizeParams(std::string& text, R& b) {
  b.seed = *GetPresetGlobals().fractalizeSeed;
  WriteRecordKeys(text, b.header, true, kKeys);
}

void ReadFractalizeParams(std::string_view text, R& b, PresetIndex index) {
  if (index == kDefaultSetting) {
    SetDefaultFractalizeParams(b);
    return;
  }
  ReadRecordKeys(text, b.header, kKeys);
  if (!FindRecordField(text, "K")) b.seed = DefaultSeed();
  // Records from before the distortion switch: distortion is on exactly when it has an amount.
  if (!FindRecordField(text, "N")) b.uneven_f = b.uneven != 0 ? 1 : 0;
}

}  // namespace kaleidon
