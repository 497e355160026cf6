// Loading and saving a parameter record by preset index: -2 "Default Setting", -1 "Last Setting",
// 0 and up the user presets of the record's preset file.
#pragma once

#include <string>

#include "platform/sdk/types.h"
#include "presets/records/path3d.h"
#include "presets/records/record_common.h"

namespace kaleidon {

// Loads the record from its preset file; the record's preset name stays as it was. 'InvI', with
// the record unchanged, while presets are neither usable nor overridden, so that callers fall back
// to their defaults.
sdk::ErrorCode LoadPreset(ParamsHeader& record, PresetIndex index);

// Saves the record over its record in the preset file; with index -1 the record is first named
// "Last Setting". '!eOF', with the file unchanged, when the file has no such record.
sdk::ErrorCode SavePreset(ParamsHeader& record, PresetIndex index);

// LoadPreset inside a host application context; any failure shows the preset-file alert.
sdk::ErrorCode LoadPresetOrAlert(sdk::PluginRef self, PresetIndex index, ParamsHeader& record);

// The alert that the preset file at `path` is missing or damaged, with the way out.
void ShowPresetFileAlert(const std::string& path);

// SavePreset; a failure (a full disk, a read-only folder, a damaged file) shows the preset-file
// alert, so that the user learns the setting was not kept.
sdk::ErrorCode SavePresetOrAlert(ParamsHeader& record, PresetIndex index);

// Loads "Last Setting" of the 3D path record's file; when that fails, sets the defaults of the
// current 3D style, clears the preset name and writes a new preset file from them.
void Init3DPathParams(_3DTFilterParams& record);

}  // namespace kaleidon
