#include "presets/records/tiling.h"

#include "presets/record_table.h"

namespace kaleidon {
namespace {

using R = TilingPGParams;
// The controls are those of the tiling panel (dialog 661). A spacing is a fraction or a length by
// the mode.
constexpr RecordKey kKeys[] = {
    // A line's last copy gives the tiling rectangle its edge: a line holds at least one.
    KALEIDON_KEY(R, "A", RecordInt, columns).Whole(1, 32767).Guard(1, kUnbounded).Default(8).Control(1524, 1, 0),
    KALEIDON_KEY(R, "B", RecordInt, rows).Whole(1, 32767).Guard(1, kUnbounded).Default(8).Control(1526, 1, 0),
    // Every mode but relative takes the spacings as lengths.
    KALEIDON_KEY(R, "C", RecordInt, spacingMode).OneOfOrOther(0, 1).OtherReadsAs(1).Default(0).Control(1536),
    KALEIDON_KEY(R, "D", RecordReal, spacingH).Default(0),
    KALEIDON_KEY(R, "E", RecordReal, spacingV).Default(0),
    KALEIDON_KEY(R, "F", RecordInt, stackingH).OneOf(0, 1).Default(0).Control(1546),
    KALEIDON_KEY(R, "F2", RecordInt, stackingV).OneOf(0, 1).Default(0).Control(1839),
    KALEIDON_KEY(R, "G", RecordReal, scaleH).Percent(-20000, 20000).Default(1.0).Control(1537, 1, 3),
    KALEIDON_KEY(R, "H", RecordReal, scaleV).Percent(-20000, 20000).Default(1.0).Control(1539, 1, 3),
    KALEIDON_KEY(R, "I", RecordReal, rotationH).Degrees(-36000, 36000).Default(0).Control(1542, 1, 3),
    KALEIDON_KEY(R, "J", RecordReal, rotationV).Degrees(-36000, 36000).Default(0).Control(1544, 1, 3),
    KALEIDON_KEY(R, "K", RecordBool, resizeSpacing).Default(1).Control(1541),
    KALEIDON_KEY(R, "L", RecordBool, checkerboard).Default(0).Control(1707),
    KALEIDON_KEY(R, "M", RecordReal, offsetRatio).Missing(0.5).Percent(-20000, 20000).Default(0.5).Control(1834, 1, 3),
    // Every direction but horizontal lays the copies out in columns.
    KALEIDON_KEY(R, "N", RecordInt, offsetDirection).Missing(0).OneOfOrOther(0, 1).OtherReadsAs(1).Default(0).Control(1836),
    KALEIDON_KEY(R, "O", RecordBool, cumulativeOffset).Missing(0).Default(0).Control(1838),
    KALEIDON_KEY(R, "P", RecordBool, jitterOffsetHOn).Missing(0).Default(0).Control(1872),
    KALEIDON_KEY(R, "Q", RecordReal, jitterOffsetH).Missing(0).Percent(0, 100).Default(0).Control(1890, 1, 3),
    KALEIDON_KEY(R, "R", RecordBool, jitterOffsetVOn).Missing(0).Default(0).Control(1876),
    KALEIDON_KEY(R, "S", RecordReal, jitterOffsetV).Missing(0).Percent(0, 100).Default(0).Control(1891, 1, 3),
    KALEIDON_KEY(R, "T", RecordBool, jitterAngleOn).Missing(0).Default(0).Control(1879),
    KALEIDON_KEY(R, "U", RecordReal, jitterAngle).Missing(0).Degrees(0, 180).Default(0).Control(1894, 1, 3),
    KALEIDON_KEY(R, "V", RecordBool, jitterSizeHOn).Missing(0).Default(0).Control(1877),
    KALEIDON_KEY(R, "W", RecordReal, jitterSizeH).Missing(0).Percent(0, 100).Default(0).Control(1892, 1, 3),
    KALEIDON_KEY(R, "X", RecordBool, jitterSizeVOn).Missing(0).Default(0).Control(1878),
    KALEIDON_KEY(R, "Y", RecordReal, jitterSizeV).Missing(0).Percent(0, 100).Default(0).Control(1893, 1, 3),
    KALEIDON_KEY(R, "a", RecordBool, offsetOn).Missing(0).Default(0).Control(1863),
    KALEIDON_KEY(R, "b", RecordBool, randomScaleOn).Missing(0).Default(0).Control(1868),
    KALEIDON_KEY(R, "c", RecordReal, randomScaleMin).Missing(0.5).Percent(-20000, 20000).Default(0.5)
        .Control(1864, 1, 3),
    KALEIDON_KEY(R, "d", RecordReal, randomScaleMax).Missing(1.5).Percent(-20000, 20000).Default(1.5)
        .Control(1866, 1, 3),
    KALEIDON_KEY(R, "f", RecordInt, seed).Missing(-1),
    KALEIDON_KEY(R, "g", RecordBool, clipMask).Missing(0).Default(0).Control(1870),
    KALEIDON_KEY(R, "h", RecordBool, scaleHOn).Default(0).Control(1871),
    KALEIDON_KEY(R, "i", RecordBool, scaleVOn).Default(0).Control(1873),
    KALEIDON_KEY(R, "j", RecordBool, rotationHOn).Default(0).Control(1874),
    KALEIDON_KEY(R, "k", RecordBool, rotationVOn).Default(0).Control(1875),
};

// The switches of progressive scaling and rotation, which older records lack: on when the
// matching amount is not 0.
struct ProgressiveSwitch {
  const char* key;
  int32_t R::*on;
  double R::*amount;
};
constexpr ProgressiveSwitch kSwitches[] = {
    {"h", &R::scaleHOn, &R::scaleH},
    {"i", &R::scaleVOn, &R::scaleV},
    {"j", &R::rotationHOn, &R::rotationH},
    {"k", &R::rotationVOn, &R::rotationV},
};

}  // namespace

std::span<const RecordKey> TilingParamKeys() { return kKeys; }

void SetDefaultTilingParams(R& b) {
  SetRecordDefaults(b.header, kKeys);
  b.seedFixed = 1;
  b.seed = DefaultSeed();
}

void WriteTilingParams(std::string& text, const R& b, bool withName) { WriteRecordKeys(text, b.header, withName, kKeys); }

void ReadTilingParams(std::string_view text, R& b, PresetIndex index) {
  const RecordFields fields(text);
  ReadRecordKeys(fields, b.header, kKeys);
  if (!fields.Find("F2")) b.stackingV = b.stackingH;
  // A record of the format before the checkerboard counted relative spacings from 1.
  if (!fields.Find("L")) {
    b.checkerboard = 0;
    if (b.spacingMode == 0) {
      b.spacingH -= 1.0;
      b.spacingV -= 1.0;
    }
  }
  // After the older format's rule, so that default settings never collapse a line onto one place.
  if (index == kDefaultSetting) b.spacingH = b.spacingV = 0;
  for (const ProgressiveSwitch& s : kSwitches) {
    if (!fields.Find(s.key)) b.*s.on = b.*s.amount != 0 ? 1 : 0;
  }
  b.seedFixed = 1;
}

}  // namespace kaleidon
