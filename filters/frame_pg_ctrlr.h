// The frame filter's controller: the panel's Apply, Release, Expand and live update run the life
// cycle of the frame's live objects, a selected live object's parameters load into its block, and
// the steps are converted between the spacing units by the size of the selection.
#pragma once

#include "filters/pg_ctrlr.h"
#include "presets/records/frame.h"

namespace kaleidon {

class FramePGCtrlr : public PGCtrlr {
 public:
  // Reads the live object's parameters, its seed included, into the frame block.
  sdk::ErrorCode LoadParamsFromArt(sdk::ArtHandle art) override;
  void Apply() override;
  void Release() override;
  void Expand() override;
  void LiveUpdate() override;

  // Converts the steps (side, corner) between the units by the size of the selection along the
  // first side (its width counter-clockwise, its height clockwise): multiplied by it with
  // `toAbsolute`, divided by it otherwise. Groups and live objects in the selected-art list are
  // not measured, the rest is united. Answers 0, or -1 when the list holds fewer than two entries
  // or nothing of a size to measure by, or the host's error; the steps are then left as they were.
  int32_t ConvertSpacing(bool toAbsolute, double steps[2]);

  // The block the panel edits, bound when the record is loaded.
  FramePGParams& Params() const { return RecordOf<FramePGParams>(*currentRecord); }
};

// The frame's controller with its record ("Last Setting", or the defaults) and its view in the
// path-generator panel.
PGCtrlr* CreateFramePGCtrlr(PGIndex index);

}  // namespace kaleidon
