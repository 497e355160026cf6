#include "effects/effect_ctrlr.h"

#include <cmath>
#include <cstring>

#include "core/app_context.h"
#include "core/art_access.h"
#include "core/host_string.h"
#include "effects/deform_effect_ctrlrs.h"
#include "effects/effect_dialog.h"
#include "effects/fractalize_ctrlr.h"
#include "effects/warp_effect.h"
#include "effects/wave_effect.h"
#include "effects/lens_effect.h"
#include "presets/preset_files.h"
#include "presets/preset_loading.h"
#include "presets/record_table.h"
#include "suites/host_suites.h"

namespace kaleidon {

const EffectTableRow kEffectTable[kEffectCount] = {
    {"generator", "__ZvBT_KALEIDON4Fractalize_v46_PrefsPrefix__", 657, "フラクタル化 効果", 8},
    {"transform", "__ZvBT_KALEIDON4Warp_v5_PrefsPrefix__", 698, "遠近法ワープ 効果", 11},
    {"transform", "__ZvBT_KALEIDON4Wave_v5_PrefsPrefix__", 699, "マルチウェーブ 効果", 7},
    {"transform", "__ZvBT_KALEIDON4Lens_v5_PrefsPrefix__", 700, "レンズ 効果", 10},
};

namespace {

constexpr char kGroupingQuestion[] = "選択オブジェクトが同一グループまたは複合パスではありませんがよろしいですか。";
constexpr char kLocationKey[] = "Location";

// Outline bit 0 and preview bit 1 of the view's style word.
constexpr int32_t kOutlineView = 1;
constexpr int32_t kPreviewView = 2;

template <class Record>
void LoadLastSettingOrDefaults(Record& record, const char* presetFileName, void (*setDefaults)(Record&)) {
  SetPresetFileName(record.header, presetFileName);
  if (LoadPreset(record.header, kLastSetting) == sdk::kNoError) return;
  setDefaults(record);
  // A record that cannot be written stays usable with its defaults.
  CreatePresetFile(record.header);
}

// The effect-dialog-open flag of the global record, set while the marker lives.
class DialogOpenMarker {
 public:
  DialogOpenMarker() { gGlobals->effectDialogOpen = 1; }
  ~DialogOpenMarker() { gGlobals->effectDialogOpen = 0; }
  DialogOpenMarker(const DialogOpenMarker&) = delete;
  DialogOpenMarker& operator=(const DialogOpenMarker&) = delete;
};

}  // namespace

EffectCtrlr::EffectCtrlr(EffectIndex index, PresetManager* manager, ParamsHeader& effectRecord,
                         std::size_t recordSize, bool asksGrouping)
    : index_(index), asksGrouping_(asksGrouping), backup_(recordSize) {
  presetManager = manager;
  currentRecord = &effectRecord;
}

EffectCtrlr::~EffectCtrlr() {
  if (currentRecord != nullptr) SavePresetOrAlert(*currentRecord, kLastSetting);
  currentRecord = nullptr;
}

void EffectCtrlr::ApplyPreset(PresetIndex presetIndex) {
  if (LoadPresetOrAlert(CurrentPluginRef(), presetIndex, *currentRecord) != sdk::kNoError) return;
  if (dialog != nullptr) dialog->UpdateControls(kEffectPresetApplied);
  if (previewOn) UpdatePreview(true);
}

bool EffectCtrlr::HasParameters(sdk::DictionaryHandle dictionary) const {
  bool known = false;
  return dictionary != nullptr && sDictionary->isKnown(dictionary, row().firstKey, &known) == sdk::kNoError && known;
}

int32_t EffectCtrlr::ShowDialog() {
  dialogLeft = dialogTop = -1000;
  sdk::IntPoint stored{};
  if (sPreference->getPoint(row().preferencePrefix, kLocationKey, &stored) == sdk::kNoError) {
    dialogLeft = stored.h;
    dialogTop = stored.v;
  }
  std::unique_ptr<EffectDialogController> made = MakeDialog();
  if (made == nullptr) return kDialogFailed;
  int32_t dialogResult = kDialogFailed;
  {
    const DialogOpenMarker marker;
    // The dialog is the controller's window while it runs: the preset editor returns to it.
    dialog = made.get();
    view = dialog;
    const intptr_t ended = made->DoModal();
    dialogResult = ended == win::kIdOk ? kDialogOk : ended == win::kIdCancel ? kDialogCancelled : kDialogFailed;
    view = nullptr;
    dialog = nullptr;
    made.reset();
    sPreference->putPoint(row().preferencePrefix, kLocationKey, sdk::IntPoint{dialogLeft, dialogTop});
  }
  return dialogResult;
}

void EffectCtrlr::UpdatePreview(bool) {
  try {
    const AppContext context;
    if (liveMode) {
      auto& message = *static_cast<sdk::LiveEffectEditMessage*>(hostMessage);
      int32_t style = 0;
      if (sDocumentView->getDocumentViewStyle(nullptr, &style) == sdk::kNoError && (style & kOutlineView)) {
        const int32_t word = (style & ~kOutlineView) | kPreviewView;
        sdk::check(sDocumentView->setDocumentViewStyle(nullptr, word, word | kOutlineView));
      }
      WriteDictionary(message.parameters, *workingRecord);
      // A preview the host cannot make is left out; the live result's own errors are shown as
      // the host makes it, and OK hands the parameters over once more.
      sLiveEffect->updateParameters(message.context);
    }
    sDocumentView->redrawDocument();
  } catch (const sdk::HostError&) {
  }
}

sdk::ErrorCode EffectCtrlr::EditParameters(sdk::LiveEffectEditMessage& message) {
  const AppContext context;
  if (asksGrouping_ && message.newInstance && !ConfirmSelectionGrouping()) return sdk::kCancelled;
  if (HasParameters(message.parameters)) ReadDictionary(message.parameters, *currentRecord);
  std::memcpy(backup_.data(), currentRecord, backup_.size());
  hostMessage = &message;
  workingRecord = currentRecord;
  liveMode = 1;
  // A result that failed before this edit does not decide how it ends.
  lastLiveResult = sdk::kNoError;
  BeginEdit(message);
  result = ShowDialog();
  if (result != kDialogOk) {
    sUndo->undoChanges();
    std::memcpy(currentRecord, backup_.data(), backup_.size());
    return sdk::kCancelled;
  }
  try {
    WriteDictionary(message.parameters, *currentRecord);
    sdk::check(sLiveEffect->updateParameters(message.context));
  } catch (const sdk::HostError& error) {
    return error.code();
  }
  return sdk::kNoError;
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

bool ReadDictionaryInteger(sdk::DictionaryHandle dictionary, const char* key, int32_t& value) {
  int32_t read = 0;
  if (sDictionary->getInteger(dictionary, key, &read) != sdk::kNoError) return false;
  value = read;
  return true;
}

bool ReadDictionaryReal(sdk::DictionaryHandle dictionary, const char* key, double& value) {
  double read = 0;
  if (sDictionary->getReal(dictionary, key, &read) != sdk::kNoError || !std::isfinite(read)) return false;
  value = read;
  return true;
}

bool ReadDictionaryBoolean(sdk::DictionaryHandle dictionary, const char* key, int32_t& value) {
  bool read = false;
  if (sDictionary->getBoolean(dictionary, key, &read) != sdk::kNoError) return false;
  value = read ? 1 : 0;
  return true;
}

void WriteDictionaryInteger(sdk::DictionaryHandle dictionary, const char* key, int32_t value) {
  sdk::check(sDictionary->setInteger(dictionary, key, value));
}

void WriteDictionaryReal(sdk::DictionaryHandle dictionary, const char* key, double value) {
  sdk::check(sDictionary->setReal(dictionary, key, value));
}

void WriteDictionaryBoolean(sdk::DictionaryHandle dictionary, const char* key, int32_t value) {
  sdk::check(sDictionary->setBoolean(dictionary, key, value != 0));
}

}  // namespace kaleidon
