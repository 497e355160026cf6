#include "effects/effect_ctrlr.h"

#include "core/app_context.h"
#include "core/art_access.h"
#include "core/host_string.h"
#include "suites/host_suites.h"
#include "effects/deform_effect_ctrlrs.h"
#include "effects/fractalize_ctrlr.h"
#include "presets/preset_files.h"
#include "presets/preset_loading.h"
#include "presets/record_table.h"

namespace kaleidon {
namespace {

constexpr char kGroupingQuestion[] = "選択オブジェクトが同一グループまたは複合パスではありませんがよろしいですか。";

template <class Record>
void LoadLastSettingOrDefaults(Record& record, const char* presetFileName, void (*setDefaults)(Record&)) {
  SetPresetFileName(record.header, presetFileName);
  if (LoadPreset(record.header, kLastSetting) == sdk::kNoError) return;
  setDefaults(record);
  // A record that cannot be written stays usable with its defaults.
  CreatePresetFile(record.header);
}

}  // namespace

EffectCtrlr::EffectCtrlr(PresetManager* manager, ParamsHeader& effectRecord, bool asksGrouping)
    : asksGrouping_(asksGrouping) {
  presetManager = manager;
  currentRecord = &effectRecord;
}

EffectCtrlr::~EffectCtrlr() {
  if (currentRecord != nullptr) SavePresetOrAlert(*currentRecord, kLastSetting);
  currentRecord = nullptr;
}

void EffectCtrlr::ApplyPreset(PresetIndex presetIndex) {
  LoadPresetOrAlert(CurrentPluginRef(), presetIndex, *currentRecord);
}

sdk::ErrorCode EffectCtrlr::EditParameters(sdk::LiveEffectEditMessage& message) {
  const AppContext context;
  if (asksGrouping_ && message.newInstance && !ConfirmSelectionGrouping()) return sdk::kCancelled;
  hostMessage = &message;
  workingRecord = currentRecord;
  liveMode = 1;
  result = ShowDialog();
  return result == kDialogOk ? sdk::kNoError : sdk::kCancelled;
}

bool ConfirmSelectionGrouping() {
  try {
    const SelectedArt selection;
    if (selection.count() < 3) return true;
    int32_t childrenOfFirst = 0;
    for (int32_t i = 1; i < selection.count() && childrenOfFirst < 2; ++i) {
      if (ParentOf(selection[i]) == selection[0]) ++childrenOfFirst;
    }
    if (childrenOfFirst < 2) return true;
  } catch (const sdk::HostError&) {
    return true;
  }
  const HostString question(kGroupingQuestion);
  bool yes = false;
  return sUser->yesNoQuestion(question.handle(), &yes) == sdk::kNoError && yes;
}

std::unique_ptr<EffectCtrlr> CreateEffectCtrlr(EffectIndex index, PresetManager* manager, KALEIDON4Globals& globals) {
  switch (index) {
    case kEffectFractalize:
      LoadLastSettingOrDefaults(globals.fractalizeParams, "KALEIDON4_PST_Fractalize.txt", SetDefaultFractalizeParams);
      return std::make_unique<FractalizeEffectCtrlr>(manager, globals.fractalizeParams);
    case kEffectWarp:
      LoadLastSettingOrDefaults(globals.warpEffectParams, "KALEIDON5_PST_WarpEffect.txt", SetDefaultWarpEffectParams);
      return std::make_unique<WarpEffectCtrlr>(manager, globals.warpEffectParams);
    case kEffectWave:
      LoadLastSettingOrDefaults(globals.waveEffectParams, "KALEIDON5_PST_WaveEffect.txt", SetDefaultWaveEffectParams);
      return std::make_unique<WaveEffectCtrlr>(manager, globals.waveEffectParams);
    case kEffectLens:
      LoadLastSettingOrDefaults(globals.lensEffectParams, "KALEIDON5_PST_LensEffect.txt", SetDefaultLensEffectParams);
      return std::make_unique<LensEffectCtrlr>(manager, globals.lensEffectParams);
  }
  return nullptr;
}

}  // namespace kaleidon
