// Trace copies, shared by the deforming tools: the positions a drag is traced at (samples taken
// while dragging, or evenly, accelerating or decelerating steps from the press to the release),
// the question and the warning, and the copies of the selected art each deformed at one position.
#pragma once

#include <cstdint>
#include <functional>

#include "geometry/path_segment.h"
#include "presets/records/tools.h"

namespace kaleidon {

enum TraceMode : int16_t {
  kTraceFollowDrag = 0,  // "ドラッグにしたがって"
  kTraceOneWayConstant = 1,
  kTraceOneWayAccelerating = 2,
  kTraceOneWayDecelerating = 3,
  kTraceRoundTripConstant = 4,
  kTraceRoundTripAccelerating = 5,
  kTraceRoundTripDecelerating = 6,
};
constexpr int16_t kTraceModeCount = 7;
extern const char* const kTraceModeTexts[kTraceModeCount];

// The trace entries of the drag in progress ("g buffer for trace", a host memory block): the
// samples taken while dragging, or the step positions made at the release.
struct TraceBuffer {
  RealPoint* entries = nullptr;
  int32_t count = 0;
  int32_t capacity = 0;
  RealPoint lastSample;  // where the last sample was taken
};
extern TraceBuffer gTrace;

// Empties the buffer for a new drag from `press`.
void StartTrace(RealPoint press);
// Adds an entry, growing the buffer (501 entries first, then 100 more whenever it is full).
sdk::ErrorCode AddTraceEntry(RealPoint point);
// Takes a sample when `point` lies more than `interval` from the last one on either axis.
sdk::ErrorCode SampleTrace(RealPoint point, double interval);
void FreeTrace();

// The steps of a record's steps field: its whole part, 1..kMaxTraceSteps.
int32_t TraceStepCount(double steps);
// Fills the buffer with the n = steps + 1 positions of a step mode: the moving coordinate (y, or
// x when `vertical`) runs from the press to the current point, eased by the mode; the other
// coordinate is the current point's.
sdk::ErrorCode MakeStepPositions(int16_t mode, int32_t steps, RealPoint press, RealPoint current, bool vertical);

bool IsRoundTrip(int16_t mode);

// "トレース" ticked in a view: warns how many paths tracing may make.
void ShowTraceWarning();
// Asks whether to trace the drag just made; true only for yes.
bool AskToTrace();

// The copies of one trace over the host's selected-art list `list` (entry 0 the layer group that
// holds the selection; a further layer's group comes before that layer's art). Each layer the list
// holds has its base: the one selected art standing in the layer, or a new group just above the
// first gathering every selected art standing directly in the layer (top-level art only, so that
// nothing moves between groups or layers); a copy of every base is made at each entry and deformed
// by `deform`, told whether its base is such a group. Entries from `first` to count - 1 are copied
// in order; a round trip then copies count - 2 down to 1 again and ends with a plain copy, or,
// when the copies `replace` the selection, runs down to entry 0 and deletes the bases at the end.
// With `ownLayers` (Ctrl at the release) the copies of each entry go to the top of a new layer above
// all others, which stays the current layer; the first copies of a plan that replaces the
// selection still go just above the bases.
struct TraceCopies {
  int32_t first = 1;
  bool roundTrip = false;
  bool replace = false;
  bool ownLayers = false;
};
// A run over entries of the caller's own (the brush tools' samples): `count` entries in place of
// gTrace's. With `chain` each copy after the first duplicates the copy before it instead of the
// base, so that the steps add up; `keep`, when given, is asked after each copy of the forward run
// past the first whether the copies of the entry before stay (else they are removed).
struct TraceCopyRun {
  int32_t count = 0;
  bool chain = false;
  std::function<bool(int32_t entry)> keep;
};

sdk::ErrorCode MakeTraceCopies(const sdk::ArtHandle* list, int32_t listCount, const TraceCopies& plan,
                               const std::function<sdk::ErrorCode(int32_t entry, sdk::ArtHandle copy, bool madeGroup)>& deform,
                               const TraceCopyRun* run = nullptr);

}  // namespace kaleidon
