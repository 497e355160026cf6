// The fractalize effect's and filter's parameter record ("KALEIDON4_PST_Fractalize.txt").
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/sdk/types.h"
#include "presets/records/record_common.h"

namespace kaleidon {

struct RecordKey;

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
// Reads a record text; its numbers are then held as AdmitFractalizeParams holds them.
void ReadFractalizeParams(std::string_view text, FractalizeParams& block, PresetIndex index);

// Holds every number to the dialog's range, the level to 1..14 as the dialog shows it; one that is
// not finite takes its built-in default. A shape outside 1..14 stays: it draws shape 1. A unit
// other than 0 is 1 (points), as the dialog shows it.
void AdmitFractalizeParams(FractalizeParams& block);

// Fills the record from an instance's dictionary (one that holds "generator"), by the rows'
// dictionary keys. A missing key gives its field the row's value for a missing key or leaves it
// alone; the unit always reads 0. An instance of the older generation (no "uneven_f") reads distortion
// on exactly when it has an amount, and shows a warning the first time since the last reset.
void FractalizeReadDictionary(sdk::DictionaryHandle dictionary, FractalizeParams& block);
// The record's rows: preset keys, dialog ranges and controls, dictionary keys (written by the
// effects' row writer).
std::span<const RecordKey> FractalizeParamKeys();
// The controller, made once per host run, lets the legacy warning show again.
void ResetFractalizeLegacyWarning();

}  // namespace kaleidon
