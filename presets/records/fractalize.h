// The fractalize effect's and filter's parameter record ("KALEIDON4_PST_Fractalize.txt").
#pragma once

#include <string>
#include <string_view>

#include "presets/records/record_common.h"

namespace kaleidon {

struct FractalizeParams {
  ParamsHeader header;
  int32_t generator;      // "A": shape 1..14; the defaults leave it alone
  int32_t reverseH;       // "G"
  int32_t reverseV;       // "H"
  double genHeight;       // "B": percent
  int32_t level;          // "C"
  double density;         // "D": pieces per inch
  int32_t uneven_f;       // "N"
  double uneven;          // "E": percent
  int32_t unevenGen_f;    // "O"
  int32_t unevenUnit;     // "F"
  int32_t constantSize;   // "I"
  double gapSpaceRatio;   // "L": percent
  double shiftGapRatio;   // "M": percent
  int32_t seed;           // "K"
};

void SetDefaultFractalizeParams(FractalizeParams& block);
// Writes "K" from the seed of the last fractalize run, which it first copies into the record.
void WriteFractalizeParams(std::string& text, FractalizeParams& block);
void ReadFractalizeParams(std::string_view text, FractalizeParams& block, PresetIndex index);

}  // namespace kaleidon
