#include "presets/records/path3d.h"

#include "presets/preset_globals.h"
#include "presets/record_table.h"

namespace kaleidon {
namespace {

using R = _3DTFilterParams;
constexpr RecordKey kKeys[] = {
    KALEIDON_KEY(R, "A", RecordShort, style).OneOf(0, k3DStyleCount - 1),
    KALEIDON_KEY(R, "C", RecordReal, styleParams[0]),
    KALEIDON_KEY(R, "D", RecordReal, styleParams[1]),
    KALEIDON_KEY(R, "E", RecordReal, styleParams[2]),
    KALEIDON_KEY(R, "F", RecordReal, styleParams[3]),
    KALEIDON_KEY(R, "G", RecordReal, inputAngles[0]),
    KALEIDON_KEY(R, "H", RecordReal, inputAngles[1]),
    KALEIDON_KEY(R, "I", RecordReal, inputAngles[2]),
    KALEIDON_KEY(R, "J", RecordReal, outputAngles[0]),
    KALEIDON_KEY(R, "K", RecordReal, outputAngles[1]),
    KALEIDON_KEY(R, "L", RecordReal, outputAngles[2]),
    KALEIDON_KEY(R, "M", RecordReal, perspective),
    KALEIDON_KEY(R, "N", RecordShort, stage).OneOf(0, 1),
    KALEIDON_KEY(R, "O", RecordBool, spareFlag),
    KALEIDON_KEY(R, "P", RecordPoint, centreOffset),
};

struct StyleDefaults {
  const char* presetFile;
  double styleParams[4];
  double inputAngles[3];
  double outputAngles[3];
  double perspective;
  double centreH, centreV;
};

constexpr StyleDefaults kStyles[k3DStyleCount] = {
    {"KALEIDON4_PST_3DRotate.txt", {0, 0, 0, 0}, {-70, 0, 0}, {0, 0, 0}, 35, 0.5, -0.5},
    {"KALEIDON4_PST_3DTwist.txt", {180, 0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 10, 0, 0},
    {"KALEIDON4_PST_3DArc.txt", {120, 0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 10, 0, -1.5},
    {"KALEIDON4_PST_3DScrew.txt", {720, 0, 100, 0}, {0, 0, 0}, {30, 0, 0}, 10, 0, 1.0},
    {"KALEIDON4_PST_3DTwirl.txt", {60, 1, 0, 0}, {0, 0, 0}, {0, 0, 0}, 10, 0, 0},
    {"KALEIDON4_PST_3DWaveHV.txt", {20, 1, 20, 1}, {0, 0, 0}, {0, 0, 0}, 10, 0, 0},
    {"KALEIDON4_PST_3DWaveZ.txt", {20, 1, 20, 1}, {0, 0, 0}, {0, 0, 0}, 10, 0, 0},
    {"KALEIDON4_PST_3DWaveR.txt", {20, 1, 0, 0}, {0, 0, 0}, {0, 0, 0}, 10, 0, 0},
    {"KALEIDON4_PST_3DSphere.txt", {360, 90, 90, 100}, {0, 0, 0}, {15, 0, 0}, 10, 0, 2.0},
    {"KALEIDON4_PST_3DTorus.txt", {360, 360, 0, 100}, {0, 0, 0}, {45, 0, 0}, 10, 0.05, 2.0},
    {"KALEIDON4_PST_3DSpiral.txt", {720, 360, 0, 200}, {0, 0, 0}, {-45, 90, 45}, 10, 0.1, 1.0},
    {"KALEIDON4_PST_3DCylinder.txt", {360, 100, 0, 0}, {90, 0, 0}, {0, -45, 0}, 10, 0, 0.5},
};

bool IsStyle(int style) { return style >= 0 && style < k3DStyleCount; }

}  // namespace

const char* PresetFileOf3DStyle(int style) { return IsStyle(style) ? kStyles[style].presetFile : nullptr; }

void Set3DPathDefaults(R& b, int style) {
  if (!IsStyle(style)) style = 0;
  const StyleDefaults& d = kStyles[style];
  b.style = static_cast<int16_t>(style);
  for (int i = 0; i < 4; ++i) b.styleParams[i] = d.styleParams[i];
  for (int i = 0; i < 3; ++i) {
    b.inputAngles[i] = d.inputAngles[i];
    b.outputAngles[i] = d.outputAngles[i];
  }
  b.perspective = d.perspective;
  b.stage = style == 0 ? 0 : 1;
  b.spareFlag = 0;
  b.centreOffset = {d.centreH, d.centreV};
  b.originOffset = {0, 0};
}

void Write3DPathParams(std::string& text, const R& b, bool withName) { WriteRecordKeys(text, b.header, withName, kKeys); }

void Read3DPathParams(std::string_view text, R& b, PresetIndex index) {
  if (index == kDefaultSetting) {
    Set3DPathDefaults(b, *GetPresetGlobals().current3DStyle);
    SetPresetName(b.header, "");
    return;
  }
  ReadRecordKeys(text, b.header, kKeys);
}

}  // namespace kaleidon
