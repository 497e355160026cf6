// The lens live effect: the lens tool's fish-eye, magnifier and twirl on an object as a live
// appearance, the lens an ellipse placed relative to the object's bounds by ratios, so that it
// moves and grows with the object. While its dialog previews, the lens area can show as a guide.
#pragma once

#include <cstdint>

#include "effects/deform_effect_ctrlrs.h"
#include "geometry/lens_maps.h"
#include "presets/records/lens_effect.h"

namespace kaleidon {

// The lens the effect lays over bounds (left, top, right, bottom): its centre and size.
struct EffectLens {
  RealPoint centre;
  RealPoint size;
};
EffectLens LensOverBounds(const LensEffectParams& record, const sdk::RealRect& bounds);

// Distorts every path of the art with the record's lens type and amounts and the drag state's
// lens (tool centre and right-bottom corner); the tone lens leaves the art as it is.
sdk::ErrorCode LensEffectApplyToArt(const LensEffectParams& record, sdk::ArtHandle art, RealPoint lensSize);

class LensEffectCtrlr : public DeformEffectCtrlr<LensEffectParams> {
 public:
  LensEffectCtrlr(PresetManager* manager, LensEffectParams& params);

  int32_t ShowDialog() override;
  // The base's preview, then the lens area of the edited instance's live result (not of the art
  // with effects that holds it) shown as a guide while "領域を表示" is ticked.
  void UpdatePreview(bool keepRandomSequence) override;
  sdk::ErrorCode GoLive(sdk::LiveEffectGoMessage& message) override;
  // "領域を表示" changed: the outline goes at once when unticked, and the preview shows it when
  // ticked.
  void SetShowArea(bool show);
  bool showArea() const { return showArea_ != 0; }
  sdk::ArtHandle areaOutline() const { return areaOutline_; }

 protected:
  std::unique_ptr<EffectDialogController> MakeDialog() override;
  // No thickness, magnification 1 and no twirl; the tone lens's minimum sizes are the side's own
  // when it has parameters.
  LensEffectParams Neutral(const LensEffectParams& from, const LensEffectParams* own) const override;
  void BeginEdit(sdk::LiveEffectEditMessage& message) override;

 private:
  void DisposeAreaOutline();
  void CreateLensAreaPath();

  int32_t showArea_ = 0;
  sdk::ArtHandle areaOutline_ = nullptr;
  // The lens of the edited instance's last live result, and the layer of its object.
  RealPoint lensCentre_;
  RealPoint lensSize_{0, 0};
  sdk::ArtHandle lensLayer_ = nullptr;
};

}  // namespace kaleidon
