/*
 * Moves one parameter record between memory and its preset file by preset index. LoadPreset passes
 * the enable and codec gates, finds the file and decodes one record's text into the record.
 * SavePreset encodes the record and rewrites that one record in the file. The OrAlert variants
 * report a failure through ShowPresetFileAlert, which stays silent for a lock refusal or a
 * non-file already reported once.
 */
#include "presets/preset_loading.h"

#include <string>

#include "suites/host_suites.h"
#include "presets/host_message.h"
#include "presets/param_codecs.h"
#include "presets/preset_files.h"
#include "presets/preset_globals.h"
#include "presets/record_table.h"

namespace kaleidon {
namespace {

constexpr char kPresetFileAlert[] =
    "プリセットファイルが見つからないか壊れている可能性があります。Illustratorを再起動するとプリセットファイルを"
    "初期化できます。\n解決しなければヘルプの「プリセットファイル」のページをお読みください。［KALEIDON6］";

}  // namespace

sdk::ErrorCode LoadPreset(ParamsHeader& record, PresetIndex index) {
  if (!PresetsEnabled()) return kPresetsNotInstalled;
  // A record with no codec could not be decoded, so it fails before any file is opened.
  if (FindParamsCodec(record) == nullptr) return kPresetInvalid;
  const std::string path = PresetFilePath(record);
  if (path.empty()) return kPresetCannotOpen;
  std::string text;
  if (const sdk::ErrorCode error = ReadPresetRecord(path, text, index)) return error;
  DecodeParams(text, record, index);
  return sdk::kNoError;
}

sdk::ErrorCode SavePreset(ParamsHeader& record, PresetIndex index) {
  // The name is set before encoding, so the text is made from the renamed record.
  if (index == kLastSetting) SetPresetName(record, "Last Setting");
  std::string text;
  if (!EncodeParams(text, record)) return kPresetInvalid;
  const std::string path = PresetFilePath(record);
  if (path.empty()) return kPresetCannotOpen;
  // RewritePresetFile replaces record indexes[0] + 2, so index -1 rewrites record 1 ("Last
  // Setting") and -2 rewrites record 0.
  const int indexes[] = {index};
  return RewritePresetFile(path, text, indexes);
}

// A refused lock, or a file that is no file, is told once, not again by every read or change it stops.
void ShowPresetFileAlert(const std::string& path) {
  if (!PresetFolderRefusalTold() && !PresetFileRefusalTold(path)) ShowHostMessage(kPresetFileAlert);
}

sdk::ErrorCode LoadPresetOrAlert(sdk::PluginRef self, PresetIndex index, ParamsHeader& record) {
  sdk::ContextHandle context = nullptr;
  // The pop is paired only with a successful push. With no context suite, or a refused push, the
  // load still runs.
  const bool pushed = sContext != nullptr && sContext->pushAppContext(self, &context) == sdk::kNoError;
  const sdk::ErrorCode error = LoadPreset(record, index);
  if (error != sdk::kNoError) ShowPresetFileAlert(PresetFilePath(record));
  if (pushed) sContext->popAppContext(context);
  return error;
}

sdk::ErrorCode SavePresetOrAlert(ParamsHeader& record, PresetIndex index) {
  const sdk::ErrorCode error = SavePreset(record, index);
  if (error != sdk::kNoError) ShowPresetFileAlert(PresetFilePath(record));
  return error;
}

void Init3DPathParams(_3DTFilterParams& record) {
  // Any load failure falls through here, including presets being disabled.
  if (LoadPreset(record.header, kLastSetting) == sdk::kNoError) return;
  Set3DPathDefaults(record, *GetPresetGlobals().current3DStyle);
  SetPresetName(record.header, "");
  CreatePresetFile(record.header);
}

}  // namespace kaleidon
