// The fractalize effect's controller, which also serves the fractalize menu filter, with the
// recorded action "KdN4_Fractalize_Action".
#pragma once

#include "effects/effect_ctrlr.h"
#include "presets/records/fractalize.h"

namespace kaleidon {

class FractalizeEffectCtrlr : public EffectCtrlr {
 public:
  FractalizeEffectCtrlr(PresetManager* manager, FractalizeParams& params);

  // The filter's dialog on the selected paths, with a new random sequence; 0 after OK, 'STOP' after
  // Cancel (the record as before), '!sel' without a selected path. The previews are undone.
  sdk::ErrorCode GetFilterParameters(sdk::FilterMessage& message) override;
  // The filter on the selected paths with the last preview's seed, recorded while the host records.
  sdk::ErrorCode GoFilter(sdk::FilterMessage& message) override;
  // The instance's fractal, made in place from the message's art with the instance's own record.
  // With distortion the seed comes from the instance's "randSeed" tag while the seed is reused
  // (a new one when it has none, or one that is no number) and is written back to it; too many
  // points is a warning, and the art the walk did not reach stays as it was.
  sdk::ErrorCode GoLive(sdk::LiveEffectGoMessage& message) override;
  // The blend of two instances' records: the choices and flags of the first, the five numbers
  // (1 - t) x second + t x first. A side without parameters is the other's with height and
  // distortion 0.
  sdk::ErrorCode InterpolateParameters(sdk::LiveEffectInterpolateMessage& message) override;

  // The edit of an instance: a new instance draws a new seed; the seed is reused afterwards.
  sdk::ErrorCode EditParameters(sdk::LiveEffectEditMessage& message) override;
  // `keepRandomSequence` 0 draws a new seed ("乱数列変更"). For the filter the last preview is
  // undone and the filter runs again on the selected paths; a failed preview shows no alert.
  void UpdatePreview(bool keepRandomSequence) override;

  FractalizeParams& params() const { return *params_; }
  FractalizeParams& working() const { return RecordOf<FractalizeParams>(*workingRecord); }

  // Set once the action is registered: only then are filter runs recorded.
  void* actionMarker = nullptr;

 protected:
  std::unique_ptr<EffectDialogController> MakeDialog() override;
  void ReadDictionary(sdk::DictionaryHandle dictionary, ParamsHeader& record) const override;
  void WriteDictionary(sdk::DictionaryHandle dictionary, const ParamsHeader& record) const override;
  void BeginEdit(sdk::LiveEffectEditMessage& message) override;

 private:
  FractalizeParams* params_;
  FractalizeParams backup_{};  // the record as it was when the edit started
};

struct ActionDescription;

// The action's thirteen keys with their labels and registration types, in the order they are
// recorded and read.
const ActionDescription& FractalizeAction();

// Registers "KdN4_Fractalize_Action" with its thirteen keys and the fractalize ActionId slot as
// user data; 0 without an action manager.
sdk::ErrorCode FractalizeRegisterAction(FractalizeEffectCtrlr& controller, sdk::PluginRef self);

// Records the filter's run with the record's thirteen values while the host records.
sdk::ErrorCode FractalizeRecordAction(const FractalizeParams& params);

// Replays the action: the recorded keys are read into a copy of the effect's record through their
// rows' gate, held to the dialog's ranges, a unit other than 0 as 1 (a missing generator, level,
// density, height, distortion or unit ends the replay with the reader's error, a number that is
// none with sdk::kBadParameter); with the dialog asked for, the copy becomes the effect's record
// and the filter's dialog runs first (a cancelled dialog ends the replay with 0 and gives the
// record back as it was); then the filter runs on the selected paths, and fails as the filter
// does when it draws on none of them. Without the dialog the effect's record is not changed.
sdk::ErrorCode FractalizePlayAction(const sdk::DoActionMessage& message, FractalizeEffectCtrlr& controller);

// A seed for a new random sequence: the masked tick count, drawn again while it is `current`.
int32_t NewFractalizeSeed(int32_t current);

}  // namespace kaleidon
