#include "plugin/action_replay.h"

#include <cstddef>
#include <span>

#include "core/host_call.h"
#include "core/pg_filters.h"
#include "filters/border_actions.h"
#include "filters/circle_actions.h"
#include "filters/explosion_actions.h"
#include "filters/frame_actions.h"
#include "filters/neon_actions.h"
#include "filters/pg_actions.h"
#include "filters/pg_filter_table.h"
#include "presets/records/cutout.h"
#include "presets/records/emboss.h"
#include "presets/records/generation.h"
#include "presets/records/reflections.h"
#include "presets/records/shadow.h"

namespace kaleidon {
namespace {

// The keys of the action, in its order, each read through its row into the record.
void ReadActionRows(ActionId id, std::span<const RecordKey> rows, const PlayedAction& read, ParamsHeader& record) {
  ForEachActionRow(*FindPGAction(id), rows, record, [&](const RecordKey& row) { read.Read(row, record); });
}

void ReadCutout(const PlayedAction& read, CutoutPGParams& record) {
  ReadActionRows(kActionCutout, CutoutParamKeys(), read, record.header);
}

void ReadEmboss(const PlayedAction& read, EmbossPGParams& record) {
  ReadActionRows(kActionEmboss, EmbossParamKeys(), read, record.header);
}

void ReadShadow(const PlayedAction& read, ShadowPGParams& record) {
  ReadActionRows(kActionShadow, ShadowParamKeys(), read, record.header);
}

// The feed is a percentage of the source's width only in that unit; in points it stays.
void ReadGeneration(const PlayedAction& read, GenerationPGParams& record) {
  ForEachActionRow(*FindPGAction(kActionGeneration), GenerationParamKeys(), record.header, [&](const RecordKey& row) {
    if (row.offset != offsetof(GenerationPGParams, feed)) return read.Read(row, record.header);
    const double feed = read.Real(row.action);
    record.feed = AdmittedOrRefused(row, record.feedUnit == kRelativeFeed ? feed / 100 : feed);
  });
}

// Only the offsets and the axis count the symmetry uses are recorded; the others keep their values.
void ReadReflections(const PlayedAction& read, ReflectionsPGParams& record) {
  constexpr int32_t kHorizontal = 0, kVertical = 1, kRadial = 3;
  const auto row = [](size_t offset) -> const RecordKey& { return *RowOfField(ReflectionsParamKeys(), offset); };
  read.Read(row(offsetof(ReflectionsPGParams, symmetryType)), record.header);
  if (record.symmetryType != kHorizontal) read.Read(row(offsetof(ReflectionsPGParams, offsetH)), record.header);
  if (record.symmetryType != kVertical) read.Read(row(offsetof(ReflectionsPGParams, offsetV)), record.header);
  if (record.symmetryType == kRadial) read.Read(row(offsetof(ReflectionsPGParams, axisCount)), record.header);
}

// A replay the core does itself: the keys are read into a copy of the filter's record, which
// replaces the record only when every key was read, and the filter is applied to the selection.
template <class Record, void (*read)(const PlayedAction&, Record&)>
sdk::ErrorCode ReplayFilter(sdk::ActionParamsHandle value) {
  constexpr PGIndex index = kPGIndexOf<Record>;
  Record* record = PGParamsAs<Record>();
  const PGFilter* filter = FindPGFilter(index);
  if (record == nullptr || filter == nullptr) return sdk::kNoError;
  Record replayed = *record;
  if (const sdk::ErrorCode error = FirstHostError([&] { read(PlayedAction(value), replayed); })) return error;
  *record = replayed;
  if (const sdk::ErrorCode error = ReleaseOrExpandLiveArt(*filter, LiveArtEnd::kRelease)) return error;
  return MakeLiveArtFromSelection(*filter);
}

using PlayFn = sdk::ErrorCode (*)(sdk::ActionParamsHandle value);

struct ReplayRow {
  ActionId id;
  PlayFn play;  // null: the feature is not built yet and its replay does nothing
};

// By ActionId. The features with a replay of their own hook it in here.
constexpr ReplayRow kReplays[] = {
    {kActionBorder, BorderPlayAction},
    {kActionCircle, CirclePlayAction},
    {kActionCutout, [](sdk::ActionParamsHandle v) { return ReplayFilter<CutoutPGParams, ReadCutout>(v); }},
    {kActionEmboss, [](sdk::ActionParamsHandle v) { return ReplayFilter<EmbossPGParams, ReadEmboss>(v); }},
    {kActionExplosion, ExplosionPlayAction},
    {kActionFrame, FramePlayAction},
    {kActionGalaxy, GalaxyPlayAction},
    {kActionGeneration,
     [](sdk::ActionParamsHandle v) { return ReplayFilter<GenerationPGParams, ReadGeneration>(v); }},
    {kActionNeon, NeonPlayAction},
    {kActionReflections,
     [](sdk::ActionParamsHandle v) { return ReplayFilter<ReflectionsPGParams, ReadReflections>(v); }},
    {kActionShadow, [](sdk::ActionParamsHandle v) { return ReplayFilter<ShadowPGParams, ReadShadow>(v); }},
};

}  // namespace

std::optional<int16_t> ActionIdOf(const void* userData) {
  if (gGlobals == nullptr || userData == nullptr) return std::nullopt;
  for (const int16_t& slot : gGlobals->actionIds) {
    if (&slot == userData) return slot;
  }
  return std::nullopt;
}

sdk::ErrorCode PlayRecordedAction(int16_t id, const sdk::DoActionMessage& message) {
  for (const ReplayRow& row : kReplays) {
    if (row.id != id) continue;
    return row.play != nullptr ? row.play(message.parameters) : sdk::kNoError;
  }
  return sdk::kNoError;
}

}  // namespace kaleidon
