/*
 * Keeps the three preference flags in one row table that drives defaulting, writing and reading;
 * each flag defaults to 0.
 */
#include "presets/records/prefs.h"

#include "presets/record_table.h"

namespace kaleidon {
namespace {

using R = PrefsData;
constexpr RecordKey kKeys[] = {
    KALEIDON_KEY(R, "A", RecordBool, optionA).Missing(0).Default(0),
    KALEIDON_KEY(R, "B", RecordBool, optionB).Missing(0).Default(0),
    KALEIDON_KEY(R, "C", RecordBool, optionC).Missing(0).Default(0),
};

}  // namespace

void SetDefaultPrefsData(R& b) { SetRecordDefaults(b.header, kKeys); }

void WritePrefsData(std::string& text, const R& b, bool withName) { WriteRecordKeys(text, b.header, withName, kKeys); }

void ReadPrefsData(std::string_view text, R& b, PresetIndex index) {
  ReadRecordKeys(text, b.header, kKeys);
  // "Default Setting" is read and then overwritten, so it always ends at the table's defaults
  // whatever its text holds.
  if (index == kDefaultSetting) SetDefaultPrefsData(b);
}

}  // namespace kaleidon
