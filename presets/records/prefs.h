// The preferences record ("KALEIDON6_PST_Prefs.txt"): three placeholder options.
#pragma once

#include <string>
#include <string_view>

#include "presets/records/record_common.h"

namespace kaleidon {

struct PrefsData {
  ParamsHeader header;
  int32_t optionA;  // "A"
  int32_t optionB;  // "B"
  int32_t optionC;  // "C"
};

void SetDefaultPrefsData(PrefsData& block);
void WritePrefsData(std::string& text, const PrefsData& block, bool withName);
void ReadPrefsData(std::string_view text, PrefsData& block, PresetIndex index);

}  // namespace kaleidon
