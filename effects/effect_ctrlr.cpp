/*
 * Holds the shared flows of the effect controllers: the effect table, the record set up from its
 * last setting or defaults, the modal dialog run, the preview, the edit of an instance and the
 * movement of a record's key table to and from an instance's dictionary. EditParameters reads the
 * dictionary into the current record, backs the record up and runs ShowDialog. While the dialog
 * runs, each UpdatePreview writes the working record and has the host remake results, and
 * MakesEditedResult sorts those results. OK writes the dictionary once more; Cancel undoes the
 * host's changes and restores the backup.
 */
#include "effects/effect_ctrlr.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

#include "core/alerts.h"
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

// Indexed by EffectIndex through row(), so the order of the rows must follow the enum's values.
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
  // The name is set first, so that both the load and a new preset file work on that file.
  SetPresetFileName(record.header, presetFileName);
  if (LoadPreset(record.header, kLastSetting) == sdk::kNoError) return;
  // Any failed load, not only a missing file, falls back to the defaults.
  setDefaults(record);
  // A record that cannot be written stays usable with its defaults.
  CreatePresetFile(record.header);
}

// The effect-dialog-open flag of the global record, set while the marker lives.
class DialogOpenMarker {
 public:
  DialogOpenMarker() { gGlobals->effectDialogOpen = 1; }
  // Ends at 0 whatever the flag held before, so a marker inside another clears it early.
  ~DialogOpenMarker() { gGlobals->effectDialogOpen = 0; }
  DialogOpenMarker(const DialogOpenMarker&) = delete;
  DialogOpenMarker& operator=(const DialogOpenMarker&) = delete;
};

}  // namespace

EffectCtrlr::EffectCtrlr(EffectIndex index, PresetManager* manager, ParamsHeader& effectRecord,
                         std::size_t recordSize, std::span<const RecordKey> rows, bool asksGrouping)
    : index_(index), rows_(rows), asksGrouping_(asksGrouping), backup_(recordSize) {
  presetManager = manager;
  currentRecord = &effectRecord;
}

EffectCtrlr::~EffectCtrlr() {
  // Only the record's last state is kept as Last Setting; a failed save alerts and the controller
  // still goes.
  if (currentRecord != nullptr) SavePresetOrAlert(*currentRecord, kLastSetting);
  currentRecord = nullptr;
}

void EffectCtrlr::ApplyPreset(PresetIndex presetIndex) {
  // A failed load leaves the dialog and the preview as they were.
  if (LoadPresetOrAlert(CurrentPluginRef(), presetIndex, *currentRecord) != sdk::kNoError) return;
  if (dialog != nullptr) dialog->UpdateControls(kEffectPresetApplied);
  if (previewOn) UpdatePreview(true);
}

void EffectCtrlr::ReadDictionary(sdk::DictionaryHandle dictionary, ParamsHeader& record) const {
  ReadDictionaryRows(dictionary, record, rows_, DictionaryInto::kEditedRecord);
}

void EffectCtrlr::WriteDictionary(sdk::DictionaryHandle dictionary, const ParamsHeader& record) const {
  WriteDictionaryRows(dictionary, record, rows_);
}

bool EffectCtrlr::HasParameters(sdk::DictionaryHandle dictionary) const {
  bool known = false;
  return dictionary != nullptr && sDictionary->isKnown(dictionary, row().firstKey, &known) == sdk::kNoError && known;
}

int32_t EffectCtrlr::ShowDialog() {
  // Reset on each run, so a missing or unreadable preference gives -1000 and not the last run's
  // place.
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
    // Only IDOK and IDCANCEL are told apart; any other end of DoModal counts as a dialog that
    // could not run.
    dialogResult = ended == win::kIdOk ? kDialogOk : ended == win::kIdCancel ? kDialogCancelled : kDialogFailed;
    // Cleared before the dialog object is destroyed, so neither pointer outlives it.
    view = nullptr;
    dialog = nullptr;
    made.reset();
    // Stores whatever dialogLeft and dialogTop hold once the dialog has ended, after Cancel and
    // failure too.
    sPreference->putPoint(row().preferencePrefix, kLocationKey, sdk::IntPoint{dialogLeft, dialogTop});
  }
  return dialogResult;
}

void EffectCtrlr::UpdatePreview(bool) {
  try {
    const AppContext context;
    // Outside an edit of an instance only the redraw happens, and any host error is dropped.
    if (liveMode) {
      auto& message = *static_cast<sdk::LiveEffectEditMessage*>(hostMessage);
      int32_t style = 0;
      if (sDocumentView->getDocumentViewStyle(nullptr, &style) == sdk::kNoError && (style & kOutlineView)) {
        // Clears the outline bit and sets the preview bit, keeping the others; for example style 5
        // gives word 6, written under mask 7.
        const int32_t word = (style & ~kOutlineView) | kPreviewView;
        sdk::check(sDocumentView->setDocumentViewStyle(nullptr, word, word | kOutlineView));
      }
      WriteDictionary(message.parameters, *workingRecord);
      // A preview the host cannot make is left out; the live result's own errors are shown as
      // the host makes it, and OK hands the parameters over once more.
      editedArts_.clear();
      holdersOfEdited_.clear();
      previewing_ = true;
      sLiveEffect->updateParameters(message.context);
      previewing_ = false;
    }
    sDocumentView->redrawDocument();
  } catch (const sdk::HostError&) {
  }
}

sdk::ErrorCode EffectCtrlr::EditParameters(sdk::LiveEffectEditMessage& message) {
  const AppContext context;
  if (asksGrouping_ && message.newInstance && !ConfirmSelectionGrouping()) return sdk::kCancelled;
  // Read before the backup is taken, so Cancel brings back the instance's values and not an older
  // record's.
  if (HasParameters(message.parameters)) ReadDictionary(message.parameters, *currentRecord);
  // Copies recordSize bytes from the header onward, so the header must begin the effect's whole
  // record.
  std::memcpy(backup_.data(), currentRecord, backup_.size());
  hostMessage = &message;
  workingRecord = currentRecord;
  liveMode = 1;
  // A result that failed before this edit does not decide how it ends.
  lastLiveResult = sdk::kNoError;
  BeginEdit(message);
  result = ShowDialog();
  // A dialog that could not run ends like Cancel: the host's changes from previews are undone and
  // the record comes back from the backup.
  if (result != kDialogOk) {
    sUndo->undoChanges();
    std::memcpy(currentRecord, backup_.data(), backup_.size());
    return sdk::kCancelled;
  }
  try {
    WriteDictionary(message.parameters, *currentRecord);
    sdk::check(sLiveEffect->updateParameters(message.context));
  } catch (const sdk::HostError& error) {
    // The record keeps the values accepted with OK even when handing them to the host fails.
    return error.code();
  }
  // The step is this effect's, though the results of the art with effects that holds its art were
  // made again after its own, each labelling the step with its effect.
  SetUndoText(row().effectTitle, true);
  return sdk::kNoError;
}

bool EffectCtrlr::MakesEditedResult(sdk::ArtHandle instanceArt) {
  // Outside a preview, or with no art, every result counts as the edited one's.
  if (!previewing_ || instanceArt == nullptr) return true;
  if (editedArts_.contains(instanceArt)) return true;
  // The edited art's results come first; an art that holds one of them shows it.
  if (holdersOfEdited_.contains(instanceArt)) return false;
  editedArts_.insert(instanceArt);
  // Its holders, up to the first one known already (which has its own holders known: a preview
  // only makes results, it moves no art).
  sdk::ArtHandle parent = nullptr;
  // For example, edited art E in group G in group L: E is stored, then G and L. A later result for
  // G finds it among the holders and gives false. A second edited art inside G stops the climb at
  // G.
  for (sdk::ArtHandle art = instanceArt; sArt->getArtParent(art, &parent) == sdk::kNoError && parent != nullptr;
       art = parent)
    if (!holdersOfEdited_.insert(parent).second) break;
  return true;
}

bool ConfirmSelectionGrouping() {
  try {
    const SelectedArt selection;
    // Fewer than three selected objects never ask.
    if (selection.count() < 3) return true;
    int32_t childrenOfFirst = 0;
    for (int32_t i = 1; i < selection.count() && childrenOfFirst < 2; ++i) {
      // Counts the later selected objects whose parent is the first one, stopping at two; the
      // question is asked only when two such children are found.
      if (ParentOf(selection[i]) == selection[0]) ++childrenOfFirst;
    }
    if (childrenOfFirst < 2) return true;
  } catch (const sdk::HostError&) {
    // A host error while looking at the selection skips the question.
    return true;
  }
  const HostString question(kGroupingQuestion);
  bool yes = false;
  // Only a question that ran and was answered yes goes on.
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
  // An index outside the enum makes no controller and loads nothing.
  return nullptr;
}

bool ReadDictionaryInteger(sdk::DictionaryHandle dictionary, const char* key, int32_t& value) {
  int32_t read = 0;
  // On failure `value` keeps what it held.
  if (sDictionary->getInteger(dictionary, key, &read) != sdk::kNoError) return false;
  value = read;
  return true;
}

namespace {

std::optional<double> ReadReal(sdk::DictionaryHandle dictionary, const std::string& key) {
  double read = 0;
  // A real that is not finite reads as missing, so the field keeps its value.
  if (sDictionary->getReal(dictionary, key.c_str(), &read) != sdk::kNoError || !std::isfinite(read)) return std::nullopt;
  return read;
}

// The number of the row's entry, or none.
std::optional<double> ReadEntry(sdk::DictionaryHandle dictionary, const RecordKey& row) {
  if (row.type == RecordReal) return ReadReal(dictionary, row.dictionary);
  if (row.type == RecordBool) {
    bool read = false;
    if (sDictionary->getBoolean(dictionary, row.dictionary, &read) != sdk::kNoError) return std::nullopt;
    // A flag is read as 1 or 0.
    return read ? 1 : 0;
  }
  // Every row that is neither real nor flag is read as an integer entry.
  int32_t read = 0;
  if (!ReadDictionaryInteger(dictionary, row.dictionary, read)) return std::nullopt;
  return read;
}

// A point is two real entries, the key with ".h" and with ".v".
std::string PartKey(const RecordKey& row, int part) { return std::string(row.dictionary) + (part == 0 ? ".h" : ".v"); }

// Both ends belong to the list.
bool InList(const RecordKey& row, double value) { return value >= row.low && value <= row.high; }

}  // namespace

void ReadDictionaryRows(sdk::DictionaryHandle dictionary, ParamsHeader& record, std::span<const RecordKey> rows,
                        DictionaryInto into) {
  for (const RecordKey& row : rows) {
    if (row.dictionary == nullptr) continue;
    if (row.type == RecordPoint) {
      for (int part = 0; part < 2; ++part)
        if (const std::optional<double> read = ReadReal(dictionary, PartKey(row, part)))
          StorePart(record, row, part, *read);
      continue;
    }
    const std::optional<double> read = ReadEntry(dictionary, row);
    if (!read) continue;
    // A choice the dialog has no control for keeps the edited record's.
    const bool kept = row.choice && !row.otherReadsAs && !InList(row, *read);
    if (!kept || into == DictionaryInto::kInstance) StoreField(record, row, *read);
  }
  // Holding runs over every row, whether or not anything was read.
  HoldStoredValues(record, rows);
}

void HoldStoredValues(ParamsHeader& record, std::span<const RecordKey> rows) {
  for (const RecordKey& row : rows) {
    if (row.dictionary == nullptr) continue;
    if (row.type == RecordPoint) {
      for (int part = 0; part < 2; ++part)
        StorePart(record, row, part, std::clamp(LoadPart(record, row, part), row.low, row.high));
      continue;
    }
    const double value = LoadField(record, row);
    if (row.type == RecordBool) {
      StoreField(record, row, value != 0 ? 1 : 0);
    } else if (row.choice) {
      StoreField(record, row, HeldChoice(row, value));
    } else if (row.ranged) {
      // A number row that is neither choice nor ranged stays as stored.
      StoreField(record, row, std::clamp(value, row.low, row.high));
    }
  }
}

void WriteDictionaryRows(sdk::DictionaryHandle dictionary, const ParamsHeader& record, std::span<const RecordKey> rows) {
  for (const RecordKey& row : rows) {
    if (row.dictionary == nullptr) continue;
    const double value = LoadField(record, row);
    switch (row.type) {
      case RecordPoint:
        for (int part = 0; part < 2; ++part)
          sdk::check(sDictionary->setReal(dictionary, PartKey(row, part).c_str(), LoadPart(record, row, part)));
        break;
      case RecordReal: sdk::check(sDictionary->setReal(dictionary, row.dictionary, value)); break;
      case RecordBool: sdk::check(sDictionary->setBoolean(dictionary, row.dictionary, value != 0)); break;
      // Other types are written as integers, so a stored fraction is truncated toward zero.
      default: sdk::check(sDictionary->setInteger(dictionary, row.dictionary, static_cast<int32_t>(value))); break;
    }
  }
}

void BlendStoredValues(ParamsHeader& out, const ParamsHeader& first, const ParamsHeader& second,
                       std::span<const RecordKey> rows, double t) {
  // A t that is not finite becomes 0, giving second's values.
  if (!std::isfinite(t)) t = 0;
  const auto blend = [&](double a, double b) {
    // For example t = 0.25, first 10, second 2: 0.75 × 2 + 0.25 × 10 = 4.
    const double value = (1 - t) * b + t * a;
    return std::isfinite(value) ? value : a;
  };
  for (const RecordKey& row : rows) {
    if (row.dictionary == nullptr) continue;
    if (row.type == RecordPoint) {
      for (int part = 0; part < 2; ++part)
        StorePart(out, row, part, blend(LoadPart(first, row, part), LoadPart(second, row, part)));
    } else if (row.type == RecordReal) {
      StoreField(out, row, blend(LoadField(first, row), LoadField(second, row)));
    } else if (row.type == RecordBool) {
      // Integer and choice rows are not blended and keep out's value, the copy of first.
      StoreField(out, row, LoadField(first, row) != 0 || LoadField(second, row) != 0 ? 1 : 0);
    }
  }
}

}  // namespace kaleidon
