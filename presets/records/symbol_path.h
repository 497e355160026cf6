// The symbol path filter's parameter record ("KALEIDON5_PST_SymbolPath.txt").
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/sdk/types.h"
#include "presets/records/record_common.h"

namespace kaleidon {

struct RecordKey;

constexpr int kSymbolPathRowCount = 11;   // rows of the fluctuation matrix
constexpr int kSymbolPathColorAmounts = 8;

struct MetaBrushPGParams {
  ParamsHeader header;
  int16_t orientation;        // "A": 0..2
  int16_t stackingOrder;      // "B": 0..3
  int32_t hideSourcePath;     // "C"
  int16_t fadeMode;           // "D": 0 none, 1 over all instances, 2 in steps
  int16_t fadeSteps;          // "E"
  int32_t fadeToTransparent;  // "f3"
  int32_t fadeToColor;        // "f4"
  HostColor fadeColor;        // "F"
  int16_t instanceCount;      // "M": live-object records only
  double spacing;             // "G": fraction of the symbol width
  int32_t evenSpacing;        // "H"
  int32_t expandInstances;    // "L"
  int16_t endAdjustment;      // "I": 0 none, 1 by size, 2 by spacing
  int32_t sizeByStrokeWidth;  // "J"
  double referenceStrokeWidth;  // "K": points
  double size;                // "O": fraction
  double angle;               // "P": radians
  int32_t scaleStrokes;       // "Q"
  sdk::RealPoint spacingJitter;     // "R"
  sdk::RealPoint sizeJitter;        // "S"
  sdk::RealPoint shearJitter;       // "T"
  double angleJitter;               // "U": radians
  sdk::RealPoint distortionJitter;  // "V"
  int16_t rowMode[kSymbolPathRowCount];       // "W".."g": 0 even, 1 stroke width, 2 direction, 3 period
  int32_t rowRandom[kSymbolPathRowCount];     // "h".."r"
  int32_t rowAlternate[kSymbolPathRowCount];  // "s".."z", "A2".."C2"
  int32_t rowInvert[kSymbolPathRowCount];     // "D2".."N2"
  double shiftAngle;          // "O2": radians
  uint32_t periodCount;       // "Q2"
  double randomWeight;        // "S2": fraction
  int32_t reproduceRandom;    // not stored; set by every read
  int32_t randomSeed;         // "S4"
  int16_t separateSizeV;      // "T2"
  int16_t colorMode;          // "V2": 0 gray, 1 RGB, 2 four-colour
  int32_t varyFill;           // "W2"
  int32_t varyStroke;         // "X2"
  double colorJitter[kSymbolPathColorAmounts];  // "Y2".."f2": C, M, Y, K, R, G, B, gray
};

void SetDefaultMetaBrushParams(MetaBrushPGParams& block);
// The record's rows before and after "M", with their ranges and panel controls.
std::span<const RecordKey> MetaBrushLeadingKeys();
std::span<const RecordKey> MetaBrushTrailingKeys();
// With `withName` clear (live objects) the record also carries "M".
void WriteMetaBrushParams(std::string& text, const MetaBrushPGParams& block, bool withName);
void ReadMetaBrushParams(std::string_view text, MetaBrushPGParams& block, PresetIndex index);

}  // namespace kaleidon
