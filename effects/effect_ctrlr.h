// EffectCtrlr: the controller of one live effect. It owns the effect's parameter record (inside the
// global record), runs the effect's modal dialog, moves parameters between the record and the
// instance's parameter dictionary, transforms the art when the host asks for the live result and
// blends two parameter sets. One controller per effect lives from the second stage to shut-down.
//
// An effect adds its controller as a subclass that names its table row, its record and the record's
// key table (whose rows with a dictionary key are the parameters an instance keeps), makes its
// dialog and answers GoLive and InterpolateParameters; the shared flows (the dialog, editing,
// preview, presets, the dictionary) are the base's.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_set>
#include <vector>

#include "controllers/controllers.h"
#include "core/globals.h"
#include "effects/effect_dialog.h"
#include "platform/sdk/messages.h"
#include "presets/record_table.h"

namespace kaleidon {

enum EffectIndex : int16_t {
  kEffectFractalize = 0,
  kEffectWarp = 1,
  kEffectWave = 2,
  kEffectLens = 3,
};

// What the shared flows need to know of an effect.
struct EffectTableRow {
  const char* firstKey;          // a dictionary holds the effect's parameters exactly when it has it
  const char* preferencePrefix;  // of the dialog's "Location"
  int32_t dialogId;
  const char* effectTitle;       // the dialog's title after "KALEIDON6: ", and the undo text
  int16_t helpRow;
};
extern const EffectTableRow kEffectTable[kEffectCount];

// The dialog's result: OK, Cancel, or a dialog that could not run.
constexpr int32_t kDialogOk = 0;
constexpr int32_t kDialogCancelled = 1;
constexpr int32_t kDialogFailed = -1;

class EffectCtrlr : public KALEIDON4DialogCtrlr {
 public:
  // Saves the record as "Last Setting"; the record itself belongs to the global record.
  ~EffectCtrlr() override;

  // Loads the preset into the record (the preset-file alert on failure), refreshes the open
  // dialog and previews when the preview is on.
  void ApplyPreset(PresetIndex presetIndex) override;
  // Runs the effect's dialog: kDialogOk, kDialogCancelled or kDialogFailed.
  virtual int32_t ShowDialog();
  // Writes the working record into the instance's dictionary and has the host make the live
  // result again (an outline view switches to preview first); the document is redrawn.
  virtual void UpdatePreview(bool keepRandomSequence);
  virtual sdk::ErrorCode GetFilterParameters(sdk::FilterMessage& message) { return sdk::kNoError; }
  // The instance's parameters in the dialog: 0 after OK, 'STOP' after Cancel, a dialog that
  // could not run or a refused grouping question; the record is then as before.
  virtual sdk::ErrorCode EditParameters(sdk::LiveEffectEditMessage& message);
  virtual sdk::ErrorCode GoFilter(sdk::FilterMessage& message) { return sdk::kNoError; }
  // The live result of the instance, made from the message's art in place, and the blend of two
  // instances' parameters; an effect that brings neither leaves the art and the output alone.
  virtual sdk::ErrorCode GoLive(sdk::LiveEffectGoMessage& message) { return sdk::kNoError; }
  virtual sdk::ErrorCode InterpolateParameters(sdk::LiveEffectInterpolateMessage& message) {
    return sdk::kNoError;
  }

  ParamsHeader& record() const { return *currentRecord; }
  EffectIndex index() const { return index_; }
  const EffectTableRow& row() const { return kEffectTable[index_]; }
  // The record's key table.
  std::span<const RecordKey> rows() const { return rows_; }

  EffectDialogController* dialog = nullptr;  // while the dialog runs
  int32_t liveMode = 0;                 // 1 while the dialog edits an instance, 0 for the filter
  ParamsHeader* workingRecord = nullptr;  // the record being edited
  void* hostMessage = nullptr;          // the message of the edit in progress
  int32_t dialogLeft = -1000;           // the dialog's screen position; -1000 when never stored
  int32_t dialogTop = -1000;
  int32_t previewOn = 0;
  // The live result the last preview made of the edited instance; OK ends as Cancel when it failed.
  sdk::ErrorCode lastLiveResult = 0;

 protected:
  // `asksGrouping`: a new instance first asks ConfirmSelectionGrouping. `recordSize` is the size
  // of the effect's whole record (header included), for the backup an edit takes; `rows` its key
  // table.
  EffectCtrlr(EffectIndex index, PresetManager* manager, ParamsHeader& effectRecord, std::size_t recordSize,
              std::span<const RecordKey> rows, bool asksGrouping);

  // The effect's dialog, bound to this controller; null when the effect has none.
  virtual std::unique_ptr<EffectDialogController> MakeDialog() { return nullptr; }
  // Reads the keys the dictionary holds into the record (a missing key, or one of another type,
  // keeps the record's value), holding every value to what the dialog accepts (ReadDictionaryRows).
  virtual void ReadDictionary(sdk::DictionaryHandle dictionary, ParamsHeader& record) const;
  // Writes every key of the effect from the record, in the rows' order.
  virtual void WriteDictionary(sdk::DictionaryHandle dictionary, const ParamsHeader& record) const;
  // Whether the dictionary holds the effect's parameters (its first key).
  bool HasParameters(sdk::DictionaryHandle dictionary) const;
  // Called when an edit starts, after the dictionary was read (fractalize draws a new seed).
  virtual void BeginEdit(sdk::LiveEffectEditMessage& message) {}
  // Whether the live result being made, of an instance on `instanceArt`, is the edited instance's:
  // not when a preview has the host make, after the edited art's results, those of the art with
  // effects that holds it (with this effect too when it has it); any other result is. Only those
  // decide OK and place the lens area. Asked once by every live result.
  bool MakesEditedResult(sdk::ArtHandle instanceArt);

 private:
  EffectIndex index_;
  std::span<const RecordKey> rows_;
  bool asksGrouping_;
  std::vector<std::byte> backup_;
  bool previewing_ = false;  // while a preview has the host make the results
  // The art whose results that preview made, and every art that holds one of them: a preview over
  // many arts with effects asks of each in a set rather than walking up from all made before it.
  std::unordered_set<sdk::ArtHandle> editedArts_, holdersOfEdited_;
};

// The yes/no question asked before an effect is applied to a selection that is not one group or
// compound path; true when the selection is one, or the user agrees.
bool ConfirmSelectionGrouping();

// The controller of `index` with its record in the global record: the record's preset file named,
// its "Last Setting" loaded or, when that fails, its built-in defaults written with a new preset
// file.
std::unique_ptr<EffectCtrlr> CreateEffectCtrlr(EffectIndex index, PresetManager* manager, KALEIDON4Globals& globals);

// A dictionary's integer entry: whether it exists with that type and, when it does, stored.
bool ReadDictionaryInteger(sdk::DictionaryHandle dictionary, const char* key, int32_t& value);

// Where a dictionary is read: into the record an edit works on, whose choice a stored number outside
// its list leaves as it is; or into a cleared record of an instance's own, which keeps that number
// (the live result then leaves the art alone).
enum class DictionaryInto : bool { kEditedRecord, kInstance };
// Reads the entry of every row with a dictionary key into the record: a missing entry, one of
// another type or a real that is not finite keeps the field. Then HoldStoredValues.
void ReadDictionaryRows(sdk::DictionaryHandle dictionary, ParamsHeader& record, std::span<const RecordKey> rows,
                        DictionaryInto into);
// Every row with a dictionary key as a stored value is held: a flag is 0 or 1, a choice outside its
// list what the row says it counts as (none: it stays), a number within the panel's range.
void HoldStoredValues(ParamsHeader& record, std::span<const RecordKey> rows);
// Writes the entry of every row with a dictionary key, in the rows' order; throws sdk::HostError
// when the host refuses.
void WriteDictionaryRows(sdk::DictionaryHandle dictionary, const ParamsHeader& record, std::span<const RecordKey> rows);
// The blend of two instances' records into `out` (a copy of `first`): every real of a row with a
// dictionary key (1 - t) x second + t x first (first's where that is not finite), a flag set when
// either is; the other fields stay first's.
void BlendStoredValues(ParamsHeader& out, const ParamsHeader& first, const ParamsHeader& second,
                       std::span<const RecordKey> rows, double t);

}  // namespace kaleidon
