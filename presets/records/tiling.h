// The tiling filter's parameter record ("KALEIDON4_PST_Tiling.txt").
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "presets/records/record_common.h"

namespace kaleidon {

struct TilingPGParams {
  ParamsHeader header;
  int32_t columns;           // "A"
  int32_t rows;              // "B"
  double offsetRatio;        // "M"
  int32_t offsetDirection;   // "N": 0 horizontal, 1 vertical
  int32_t cumulativeOffset;  // "O"
  int32_t spacingMode;       // "C": 0 relative, 1 absolute
  double spacingH;           // "D"
  double spacingV;           // "E"
  int32_t offsetOn;          // "a"
  int32_t randomScaleOn;     // "b"
  double randomScaleMin;     // "c"
  double randomScaleMax;     // "d"
  int32_t seedFixed;         // not stored; set by every read
  int32_t seed;              // "f"
  int32_t jitterOffsetHOn;   // "P"
  double jitterOffsetH;      // "Q"
  int32_t jitterOffsetVOn;   // "R"
  double jitterOffsetV;      // "S"
  int32_t jitterSizeHOn;     // "V"
  double jitterSizeH;        // "W"
  int32_t jitterSizeVOn;     // "X"
  double jitterSizeV;        // "Y"
  int32_t jitterAngleOn;     // "T"
  double jitterAngle;        // "U": radians
  int32_t stackingH;         // "F": 0 upward, 1 downward
  int32_t stackingV;         // "F2"
  int32_t scaleHOn;          // "h"
  int32_t scaleVOn;          // "i"
  int32_t rotationHOn;       // "j"
  int32_t rotationVOn;       // "k"
  double scaleH;             // "G"
  double scaleV;             // "H"
  double rotationH;          // "I": radians
  double rotationV;          // "J": radians
  int32_t resizeSpacing;     // "K"
  int32_t checkerboard;      // "L"
  int32_t clipMask;          // "g"
};

struct RecordKey;
// The record's rows, for the panel (ranges, controls, shown units).
std::span<const RecordKey> TilingParamKeys();

void SetDefaultTilingParams(TilingPGParams& block);
void WriteTilingParams(std::string& text, const TilingPGParams& block, bool withName);
void ReadTilingParams(std::string_view text, TilingPGParams& block, PresetIndex index);

}  // namespace kaleidon
