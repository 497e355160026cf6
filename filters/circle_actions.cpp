#include "filters/circle_actions.h"

#include <array>
#include <cstddef>

#include "core/pg_filters.h"
#include "filters/pg_actions.h"
#include "filters/pg_filter_table.h"
#include "presets/record_table.h"
#include "presets/records/circle.h"

namespace kaleidon {
namespace {

using R = CirclePGParams;

constexpr char kActionName[] = "KdN4_Circle_Action";

constexpr std::array<const char*, 9> kBasePointNames = {"左上", "中央上", "右上", "中央左", "中央",
                                                        "中央右", "左下",   "中央下", "右下"};

// The keys in the order they are recorded and read: the ring's, which a replay needs, then
// "ランダム" and the keys of the random section, which wait for it.
constexpr uint32_t Key(const char (&code)[5]) { return static_cast<uint32_t>(sdk::fourCC(code)); }
constexpr std::array<uint32_t, 8> kRingKeys = {Key("cpNm"), Key("revF"), Key("kpAg"), Key("oInd"),
                                               Key("hOfs"), Key("vOfs"), Key("crsH"), Key("ovlR")};
constexpr std::array<uint32_t, 14> kRandomKeys = {Key("rnSF"), Key("pRHF"), Key("pRVF"), Key("pRrH"), Key("pRrV"),
                                                  Key("iRHF"), Key("iRVF"), Key("iRrH"), Key("iRrV"), Key("oRHF"),
                                                  Key("oRVF"), Key("oRrH"), Key("oRrV"), Key("odRF")};
// A replayed action without an angular amount takes 10 degrees.
constexpr double kMissingAngle = Radians(10);

R& Block() { return *PGParamsAs<R>(); }
const RecordKey& Row(uint32_t key) { return *RowOfAction(CircleParamKeys(), key); }

// The rows of the random section wait for "ランダム" (RecordKey::ActionWhile).
bool Carried(const RecordKey& row, const R& b) { return !row.actionWhile || b.randomOn != 0; }

void Record(const R& b) {
  ActionRecording value;
  for (const uint32_t key : kRingKeys) {
    const RecordKey& row = Row(key);
    value.Put(row, b.header, row.offset == offsetof(R, basePoint) ? kBasePointNames[static_cast<std::size_t>(b.basePoint) % kBasePointNames.size()] : "");
  }
  for (const uint32_t key : kRandomKeys) {
    const RecordKey& row = Row(key);
    if (!Carried(row, b)) continue;
    if (row.shown == Shown::kDegrees) {
      // The angular amounts go out in degrees, marked as percentages.
      value.PutUnitReal(row.action, sdk::kUnitPercent, ShownFromRecord(row.shown, LoadField(b.header, row)));
    } else {
      value.Put(row, b.header);
    }
  }
  value.Record(kActionName);
}

void Play(const PlayedAction& value, R& b) {
  for (const uint32_t key : kRingKeys) {
    RecordKey required = Row(key);
    required.whenMissing.reset();
    value.Read(required, b.header);
  }
  for (const uint32_t key : kRandomKeys) {
    RecordKey row = Row(key);
    if (!Carried(row, b)) continue;
    if (row.shown == Shown::kDegrees) row.whenMissing = kMissingAngle;
    value.Read(row, b.header);
  }
}

}  // namespace

sdk::ErrorCode CircleRecordAction() {
  return RecordWhileRecording([] { Record(Block()); });
}

sdk::ErrorCode CirclePlayAction(sdk::ActionParamsHandle parameters) {
  if (const sdk::ErrorCode error = PlayIntoCopy(Block(), [&](R& replayed) {
        Play(PlayedAction(parameters), replayed);
        replayed.reproduceRandom = 1;
      }))
    return error;
  const PGFilter& circle = *FindPGFilter(kPGCircle);
  ReleaseOrExpandLiveArt(circle, LiveArtEnd::kRelease);
  MakeLiveArtFromSelection(circle);
  return sdk::kNoError;
}

}  // namespace kaleidon
