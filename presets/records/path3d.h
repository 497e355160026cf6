// The 3D path filter's parameter record, shared with the 3D engine and the live 3D rotate tool.
// One preset file per 3D style ("KALEIDON4_PST_3DRotate.txt" ... "KALEIDON4_PST_3DCylinder.txt").
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/sdk/types.h"
#include "presets/records/record_common.h"

namespace kaleidon {

struct _3DTFilterParams;

// Moves one point (x, y, z), relative to the mapping centre, in place; 0 or '!oVf' on overflow.
using PointMap3DFn = sdk::ErrorCode (*)(_3DTFilterParams& record, double point[3]);

constexpr int k3DStyleCount = 12;  // Mapping3DType 0 (rotate) to 11 (cylinder)

struct _3DTFilterParams {
  ParamsHeader header;
  // Stored in the record text.
  int16_t style;            // "A": Mapping3DType 0..11
  double styleParams[4];    // "C", "D", "E", "F"
  double inputAngles[3];    // "G", "H", "I": x, y, z before the deformation, degrees
  double outputAngles[3];   // "J", "K", "L": X, Y, Z after the deformation, degrees
  double perspective;       // "M": percent
  int16_t stage;            // "N": 0 rotation only, 1 full transform
  int32_t spareFlag;        // "O"
  sdk::RealPoint centreOffset;  // "P": fractions of the width and height
  // Working fields of the 3D engine, recomputed by every render and rotate-tool drag.
  double typeConstants[7];
  double inputAnglesRad[3];
  double outputAnglesRad[3];
  double viewerDistance;
  sdk::RealRect bounds;
  double halfDiagonal;
  double boundsWidth;
  double boundsHeight;
  double extraTypeConstants[2];
  double stepLimits[2];
  sdk::RealPoint boundsCentre;
  sdk::RealPoint mappingCentre;
  sdk::RealPoint originOffset;
  double outputMatrix[3][3];
  double inputMatrix[3][3];
  PointMap3DFn pointMap;
};

// One style parameter as the panel shows it: an empty label means the style does not use it.
struct Style3DParam {
  const char* label;
  const char* unit;
  double sliderLow, sliderHigh;
  double low, high;  // what an edit, a preset or a live object may hold
};
struct Style3DInfo {
  const char* name;
  Style3DParam params[4];
  bool hasStages;  // the deformation and the X, Y, Z rotation after it can be chosen
};
// The panel's description of `style` (a style outside 0..11 counts as 0).
const Style3DInfo& Style3D(int style);

constexpr double kMax3DAngle = 360;            // either way, degrees
constexpr double kMaxPerspective = 100;        // percent
constexpr double kMaxCentreOffsetRatio = 200;  // either way, fractions of the width and height

// The preset file of a 3D style, or null outside 0..11.
const char* PresetFileOf3DStyle(int style);
// The built-in defaults of `style` (a style outside 0..11 counts as 0); the header is left alone.
struct RecordKey;
// The record's rows; the style parameters' ranges are the style's (Style3D), not the rows'.
std::span<const RecordKey> Path3DParamKeys();

void Set3DPathDefaults(_3DTFilterParams& block, int style);
void Write3DPathParams(std::string& text, const _3DTFilterParams& block, bool withName);
// Reads the record; every number ends within what its style's panel allows.
void Read3DPathParams(std::string_view text, _3DTFilterParams& block, PresetIndex index);

}  // namespace kaleidon
