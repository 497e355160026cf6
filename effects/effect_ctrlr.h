// EffectCtrlr: the controller of one live effect. It owns the effect's parameter record (inside the
// global record), runs the effect's modal dialog, moves parameters between the record and the
// instance's parameter dictionary, transforms the art when the host asks for the live result and
// blends two parameter sets. One controller per effect lives from the second stage to shut-down.
#pragma once

#include <cstdint>
#include <memory>

#include "controllers/controllers.h"
#include "core/globals.h"
#include "platform/sdk/messages.h"

namespace kaleidon {

enum EffectIndex : int16_t {
  kEffectFractalize = 0,
  kEffectWarp = 1,
  kEffectWave = 2,
  kEffectLens = 3,
};

// The dialog's result: OK, Cancel, or a dialog that could not run.
constexpr int32_t kDialogOk = 0;
constexpr int32_t kDialogCancelled = 1;
constexpr int32_t kDialogFailed = -1;

class EffectCtrlr : public KALEIDON4DialogCtrlr {
 public:
  // Saves the record as "Last Setting"; the record itself belongs to the global record.
  ~EffectCtrlr() override;

  // Loads the preset into the record (the preset-file alert on failure).
  void ApplyPreset(PresetIndex presetIndex) override;
  // Runs the effect's dialog: kDialogOk, kDialogCancelled or kDialogFailed. An effect whose dialog
  // is not built answers kDialogFailed.
  virtual int32_t ShowDialog() { return kDialogFailed; }
  virtual sdk::ErrorCode GetFilterParameters(sdk::FilterMessage& message) { return sdk::kNoError; }
  // The instance's parameters in the dialog: 0 after OK, 'STOP' after Cancel, a dialog that
  // could not run or a refused grouping question; the record is then as before.
  virtual sdk::ErrorCode EditParameters(sdk::LiveEffectEditMessage& message);
  virtual sdk::ErrorCode GoFilter(sdk::FilterMessage& message) { return sdk::kNoError; }
  // The live result of the instance, made from the message's art in place, and the blend of two
  // instances' parameters; each effect brings its own (until then the art and the output
  // dictionary are left alone).
  virtual sdk::ErrorCode GoLive(sdk::LiveEffectGoMessage& message) { return sdk::kNoError; }
  virtual sdk::ErrorCode InterpolateParameters(sdk::LiveEffectInterpolateMessage& message) {
    return sdk::kNoError;
  }

  ParamsHeader& record() const { return *currentRecord; }

  int32_t liveMode = 0;                 // 1 while the dialog edits an instance, 0 for the filter
  ParamsHeader* workingRecord = nullptr;  // the record being edited
  void* hostMessage = nullptr;          // the message of the edit in progress
  int32_t dialogLeft = -1000;           // the dialog's screen position; -1000 when never stored
  int32_t dialogTop = -1000;
  int32_t previewOn = 0;
  sdk::ErrorCode lastLiveResult = 0;

 protected:
  // `asksGrouping`: a new instance first asks ConfirmSelectionGrouping.
  EffectCtrlr(PresetManager* manager, ParamsHeader& effectRecord, bool asksGrouping);

 private:
  bool asksGrouping_;
};

// The yes/no question asked before an effect is applied to a selection that is not one group or
// compound path; true when the selection is one, or the user agrees.
bool ConfirmSelectionGrouping();

// The controller of `index` with its record in the global record: the record's preset file named,
// its "Last Setting" loaded or, when that fails, its built-in defaults written with a new preset
// file.
std::unique_ptr<EffectCtrlr> CreateEffectCtrlr(EffectIndex index, PresetManager* manager, KALEIDON4Globals& globals);

}  // namespace kaleidon
