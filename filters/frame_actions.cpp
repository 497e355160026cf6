#include "filters/frame_actions.h"

#include <array>
#include <cstddef>

#include "core/pg_filters.h"
#include "filters/pg_actions.h"
#include "filters/pg_filter_table.h"
#include "presets/record_table.h"
#include "presets/records/frame.h"

namespace kaleidon {
namespace {

using R = FramePGParams;

constexpr char kActionName[] = "KdN4_Frame_Action";

constexpr uint32_t Key(const char (&code)[5]) { return static_cast<uint32_t>(sdk::fourCC(code)); }
// The keys in the order they are recorded and read: the frame's, which a replay needs (the unit
// before the steps it decides), then "ランダム" and the keys of the random section, which wait for it.
constexpr std::array<uint32_t, 10> kFrameKeys = {Key("hCpy"), Key("vCpy"), Key("revF"), Key("kpAg"), Key("mvSt"),
                                                 Key("move"), Key("cMov"), Key("styl"), Key("cnAr"), Key("rund")};
constexpr std::array<uint32_t, 14> kRandomKeys = {Key("rnSF"), Key("pRHF"), Key("pRVF"), Key("pRrH"), Key("pRrV"),
                                                  Key("iRHF"), Key("iRVF"), Key("iRrH"), Key("iRrV"), Key("oRHF"),
                                                  Key("oRVF"), Key("oRrH"), Key("oRrV"), Key("odRF")};

R& Block() { return *PGParamsAs<R>(); }
const RecordKey& Row(uint32_t key) { return *RowOfAction(FrameParamKeys(), key); }

bool IsStep(const RecordKey& row) { return row.offset == offsetof(R, sideStep) || row.offset == offsetof(R, cornerStep); }
bool Carried(const RecordKey& row, const R& b) { return !row.actionWhile || b.randomOn != 0; }

void Record(const R& b) {
  ActionRecording value;
  for (const uint32_t key : kFrameKeys) {
    const RecordKey& row = Row(key);
    if (IsStep(row)) {
      // A fraction of the source's size goes as a percentage, a length as it is.
      const double step = LoadField(b.header, row);
      if (b.spacingUnit == kFrameRelativeSpacing)
        value.PutUnitReal(row.action, sdk::kUnitPercent, step * 100);
      else
        value.PutUnitReal(row.action, sdk::kUnitPixels, step);
    } else {
      value.Put(row, b.header, row.offset == offsetof(R, direction) ? (b.direction != 0 ? "反時計回り" : "時計回り") : "");
    }
  }
  for (const uint32_t key : kRandomKeys) {
    const RecordKey& row = Row(key);
    if (Carried(row, b)) value.Put(row, b.header);
  }
  value.Record(kActionName);
}

void Play(const PlayedAction& value, R& b) {
  for (const uint32_t key : kFrameKeys) {
    RecordKey required = Row(key);
    required.whenMissing.reset();
    if (IsStep(required)) {
      const double step = value.Real(required.action);
      StoreField(b.header, required,
                 AdmittedOrRefused(required, b.spacingUnit == kFrameRelativeSpacing ? step / 100 : step));
    } else {
      value.Read(required, b.header);
    }
  }
  for (const uint32_t key : kRandomKeys) {
    const RecordKey& row = Row(key);
    if (Carried(row, b)) value.Read(row, b.header);
  }
}

}  // namespace

sdk::ErrorCode FrameRecordAction() {
  return RecordWhileRecording([] { Record(Block()); });
}

sdk::ErrorCode FramePlayAction(sdk::ActionParamsHandle parameters) {
  if (const sdk::ErrorCode error = PlayIntoCopy(Block(), [&](R& replayed) {
        Play(PlayedAction(parameters), replayed);
        // The action carries the stacking only as "revF": the older key follows it, or a record
        // that once had the panel's reverse box ticked would read back reversed whatever was played.
        replayed.stackInOrder = replayed.reverseOrder != 0 ? 0 : 1;
        replayed.reproduceRandom = 1;
      }))
    return error;
  const PGFilter& frame = *FindPGFilter(kPGFrame);
  ReleaseOrExpandLiveArt(frame, LiveArtEnd::kRelease);
  MakeLiveArtFromSelection(frame);
  return sdk::kNoError;
}

}  // namespace kaleidon
