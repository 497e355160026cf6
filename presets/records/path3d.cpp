/*
 * Stores the 3D path record shared by twelve deformation styles, and holds each style's built-in
 * defaults, preset file and panel description of its four style parameters. The key rows carry no
 * defaults: Set3DPathDefaults copies them from the style's kStyles entry, and "Default Setting"
 * loads those instead of its text. A user record is read through the rows, then each parameter its
 * style uses is clamped to that style's kStyleInfo limits, since one row serves every style. Only
 * the stored fields are written; the engine's working fields stay out of the text.
 */
#include "presets/records/path3d.h"

#include <algorithm>

#include "presets/preset_globals.h"
#include "presets/record_table.h"

namespace kaleidon {
namespace {

using R = _3DTFilterParams;
// Style parameters get no range here because their limits differ by style; Read3DPathParams
// applies them after the rows. Angles are clamped to ±360 degrees.
constexpr RecordKey kKeys[] = {
    KALEIDON_KEY(R, "A", RecordShort, style).OneOf(0, k3DStyleCount - 1),
    KALEIDON_KEY(R, "C", RecordReal, styleParams[0]).Control(1441, 1, 3),
    KALEIDON_KEY(R, "D", RecordReal, styleParams[1]).Control(1445, 1, 3),
    KALEIDON_KEY(R, "E", RecordReal, styleParams[2]).Control(1449, 1, 3),
    KALEIDON_KEY(R, "F", RecordReal, styleParams[3]).Control(1453, 1, 3),
    KALEIDON_KEY(R, "G", RecordReal, inputAngles[0]).Clamp(-kMax3DAngle, kMax3DAngle).Control(1437, 1, 3),
    KALEIDON_KEY(R, "H", RecordReal, inputAngles[1]).Clamp(-kMax3DAngle, kMax3DAngle).Control(1460, 1, 3),
    KALEIDON_KEY(R, "I", RecordReal, inputAngles[2]).Clamp(-kMax3DAngle, kMax3DAngle).Control(1463, 1, 3),
    KALEIDON_KEY(R, "J", RecordReal, outputAngles[0]).Clamp(-kMax3DAngle, kMax3DAngle).Control(1466, 1, 3),
    KALEIDON_KEY(R, "K", RecordReal, outputAngles[1]).Clamp(-kMax3DAngle, kMax3DAngle).Control(1469, 1, 3),
    KALEIDON_KEY(R, "L", RecordReal, outputAngles[2]).Clamp(-kMax3DAngle, kMax3DAngle).Control(1472, 1, 3),
    // Past 100 % the viewer stands closer than half the art's diagonal and the projection divides by
    // distances near 0; below 0 the viewer stands behind it.
    KALEIDON_KEY(R, "M", RecordReal, perspective).Clamp(0, kMaxPerspective).Guard(0, kMaxPerspective)
        .Control(1457, 1, 3),
    KALEIDON_KEY(R, "N", RecordShort, stage).OneOf(0, 1).Control(1434),
    KALEIDON_KEY(R, "O", RecordBool, spareFlag),
    KALEIDON_KEY(R, "P", RecordPoint, centreOffset)
        .Percent(-kMaxCentreOffsetRatio * 100, kMaxCentreOffsetRatio * 100)
        .Controls(1475, 1477, 1, 3),
};

// One style's built-in record values; centreH and centreV become centreOffset.
struct StyleDefaults {
  const char* presetFile;
  double styleParams[4];
  double inputAngles[3];
  double outputAngles[3];
  double perspective;
  double centreH, centreV;
};

// Indexed by style, in the same order as kStyleInfo; entry 0, rotate, starts input angle x at -70
// degrees with 35 % perspective and a centre offset of (0.5, -0.5).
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

// An unused parameter: the read skips it, so its zero limits are never applied.
constexpr Style3DParam kNone{"", "", 0, 0, 0, 0};
// The slider spans ±200 %, but an edit, a preset or a live object may hold ±4000.
constexpr Style3DParam kWaveAmplitude(const char* label) { return {label, "%", -200, 200, -4000, 4000}; }
constexpr Style3DParam kWaveCycle(const char* label) { return {label, "", 0, 100, 0, 4000}; }

// Indexed like kStyles. Rotate alone lists no used parameters and no stages.
constexpr Style3DInfo kStyleInfo[k3DStyleCount] = {
    {"回転", {kNone, kNone, kNone, kNone}, false},
    {"ツイスト", {{"角度:", "°", -720, 720, -36000, 36000}, kNone, kNone, kNone}, true},
    {"扇形",
     {{"中心角:", "°", -720, 720, -36000, 36000}, {"半径の増加率:", "%/360°", -800, 800, -4000, 4000}, kNone, kNone},
     true},
    {"スクリュー",
     {{"中心角:", "°", -3600, 3600, -36000, 36000},
      {"半径の増加率:", "%/360°", -800, 800, -4000, 4000},
      {"Ｚ値の増加率:", "%/360°", -800, 800, -4000, 4000},
      {"ツイスト:", "°", -3600, 3600, -36000, 36000}},
     true},
    {"スピン", {{"角度:", "°", -720, 720, -36000, 36000}, {"サイクル:", "", 1, 20, 1, 4000}, kNone, kNone}, true},
    {"ウェーブ (水平垂直)",
     {kWaveAmplitude("水平振幅:"), kWaveCycle("水平サイクル:"), kWaveAmplitude("垂直振幅:"), kWaveCycle("垂直サイクル:")},
     true},
    {"ウェーブ (前後)",
     {kWaveAmplitude("水平振幅:"), kWaveCycle("水平サイクル:"), kWaveAmplitude("垂直振幅:"), kWaveCycle("垂直サイクル:")},
     true},
    {"ウェーブ (同心円)",
     {kWaveAmplitude("振幅:"), kWaveCycle("サイクル:"), {"位相:", "°", -180, 180, -36000, 36000}, kNone},
     true},
    {"球面",
     {{"中心角:", "°", 0, 360, 0, 36000},
      {"北緯:", "°", -90, 90, -36000, 36000},
      {"南緯:", "°", -90, 90, -36000, 36000},
      {"高さ:", "%", -1600, 1600, -4000, 4000}},
     true},
    {"輪環面",
     {{"中心角１:", "°", 0, 360, -36000, 36000},
      {"中心角２:", "°", -360, 360, -36000, 36000},
      {"シフト角:", "°", -180, 180, -180, 180},
      {"高さ:", "%", -1600, 1600, -4000, 4000}},
     true},
    {"らせん環面",
     {{"中心角１:", "°", -3600, 3600, -36000, 36000},
      {"中心角２:", "°", -360, 360, -36000, 36000},
      {"シフト角:", "°", -180, 180, -180, 180},
      {"Ｚ値の増加率:", "%", -800, 800, -4000, 4000}},
     true},
    {"円筒／円錐面", {{"中心角:", "°", 0, 360, -36000, 36000}, {"高さ:", "%", -1600, 1600, -4000, 4000}, kNone, kNone},
     true},
};

bool IsStyle(int style) { return style >= 0 && style < k3DStyleCount; }

}  // namespace

// Falls back to rotate's entry, whose four parameters are all unused.
const Style3DInfo& Style3D(int style) { return kStyleInfo[IsStyle(style) ? style : 0]; }

const char* PresetFileOf3DStyle(int style) { return IsStyle(style) ? kStyles[style].presetFile : nullptr; }

void Set3DPathDefaults(R& b, int style) {
  // An out-of-range style yields rotate's defaults and stores style 0.
  if (!IsStyle(style)) style = 0;
  const StyleDefaults& d = kStyles[style];
  b.style = static_cast<int16_t>(style);
  for (int i = 0; i < 4; ++i) b.styleParams[i] = d.styleParams[i];
  for (int i = 0; i < 3; ++i) {
    b.inputAngles[i] = d.inputAngles[i];
    b.outputAngles[i] = d.outputAngles[i];
  }
  b.perspective = d.perspective;
  // Rotate has no stages to choose, so it starts at rotation only; every other style starts at the
  // full transform.
  b.stage = style == 0 ? 0 : 1;
  b.spareFlag = 0;
  b.centreOffset = {d.centreH, d.centreV};
  // originOffset is not in the text; it is zeroed along with the stored fields.
  b.originOffset = {0, 0};
}

std::span<const RecordKey> Path3DParamKeys() { return kKeys; }

// Writes only the rows' fields; the engine's working fields are never stored.
void Write3DPathParams(std::string& text, const R& b, bool withName) { WriteRecordKeys(text, b.header, withName, kKeys); }

void Read3DPathParams(std::string_view text, R& b, PresetIndex index) {
  if (index == kDefaultSetting) {
    // Default Setting ignores its text and takes the built-in values of the style currently chosen
    // in the shared preset globals.
    Set3DPathDefaults(b, *GetPresetGlobals().current3DStyle);
    // The defaults leave the header alone, so the preset name is cleared here.
    SetPresetName(b.header, "");
    return;
  }
  ReadRecordKeys(text, b.header, kKeys);
  // A parameter the style does not use is left to it; the others go to the style's limits.
  const Style3DInfo& info = Style3D(b.style);
  // For example, spin with a read cycle of 5000 ends at 4000, while an unused third parameter of
  // 5000 stays as read; a style outside 0..11 maps to rotate, so no parameter is clamped.
  for (int i = 0; i < 4; ++i) {
    const Style3DParam& p = info.params[i];
    if (*p.label != '\0') b.styleParams[i] = std::clamp(b.styleParams[i], p.low, p.high);
  }
  // Fractions of width and height, so an offset of 250 ends at 200.
  b.centreOffset.h = std::clamp(b.centreOffset.h, -kMaxCentreOffsetRatio, kMaxCentreOffsetRatio);
  b.centreOffset.v = std::clamp(b.centreOffset.v, -kMaxCentreOffsetRatio, kMaxCentreOffsetRatio);
}

}  // namespace kaleidon
