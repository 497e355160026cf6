#include "filters/explosion_actions.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/pg_filters.h"
#include "filters/pg_actions.h"
#include "filters/pg_filter_table.h"
#include "presets/records/explosion.h"
#include "presets/records/galaxy.h"
#include "suites/host_suites.h"

namespace kaleidon {
namespace {

constexpr uint32_t Key(const char (&code)[5]) { return static_cast<uint32_t>(sdk::fourCC(code)); }

constexpr char kExplosionActionName[] = "KdN4_Explosion_Action";
constexpr char kGalaxyActionName[] = "KdN4_Galaxy_Action";
constexpr uint32_t kSeedKey = Key("seed");

// The explosion records its keys in an order of its own: the centre mark before the spacing.
constexpr std::array<uint32_t, 11> kExplosionOrder = {Key("cpNm"), Key("rAng"), Key("kpAg"), Key("rdus"),
                                                      Key("rRng"), Key("crsH"), Key("stKd"), Key("pers"),
                                                      Key("trpS"), Key("opaq"), kSeedKey};
constexpr std::array<const char*, 3> kSpacingNames = {"減速", "等速", "加速"};
constexpr std::array<const char*, 3> kFadeNames = {"内側へ", "外側へ", "ランダム"};
constexpr std::array<const char*, 2> kStackingNames = {"上積み", "下積み"};

// The name of a choice; a choice outside the names has the name of the one it acts as.
const char* NameOf(std::span<const char* const> names, int32_t choice, int32_t actsAs = 0) {
  return names[choice >= 0 && static_cast<std::size_t>(choice) < names.size() ? choice : actsAs];
}

const char* ChoiceName(const RecordKey& row, const ParamsHeader& record) {
  const auto choice = static_cast<int32_t>(LoadField(record, row));
  switch (row.action) {
    case Key("stKd"): return NameOf(kSpacingNames, choice, kConstantSpeed);
    case Key("trpS"): return NameOf(kFadeNames, choice);
    case Key("styl"): return NameOf(kStackingNames, choice != 0 ? 1 : 0);
    default: return "";
  }
}

// Calls `each` with the row of every key in `order`.
template <class Each>
void ForEachKey(std::span<const RecordKey> rows, std::span<const uint32_t> order, Each&& each) {
  for (const uint32_t key : order) each(*RowOfAction(rows, key));
}

// The action's keys in its registration order, those without a row (the declared 'rRnd') left out.
std::vector<uint32_t> RegisteredOrder(ActionId id, std::span<const RecordKey> rows) {
  std::vector<uint32_t> order;
  for (const ActionKey& key : FindPGAction(id)->keys)
    if (RowOfAction(rows, key.key) != nullptr) order.push_back(key.key);
  return order;
}

template <class Record>
sdk::ErrorCode RecordSeeded(const char* name, std::span<const RecordKey> rows,
                            std::span<const uint32_t> order) {
  return RecordWhileRecording([&] {
    const ParamsHeader& record = PGParamsAs<Record>()->header;
    ActionRecording value;
    ForEachKey(rows, order, [&](const RecordKey& row) { value.Put(row, record, ChoiceName(row, record)); });
    value.Record(name);
  });
}

// The seed is read as recorded: a replay without one ends, whatever a record text would do.
template <class Record>
sdk::ErrorCode PlaySeeded(sdk::ActionParamsHandle parameters, std::span<const RecordKey> rows,
                          std::span<const uint32_t> order) {
  const PlayedAction value(parameters);
  const sdk::ErrorCode error = PlayIntoCopy(*PGParamsAs<Record>(), [&](Record& replayed) {
    ForEachKey(rows, order, [&](const RecordKey& row) {
      if (row.action != kSeedKey) return value.Read(row, replayed.header);
      replayed.reproduceRandom = 1;
      sdk::check(sActionManager->getInteger(parameters, kSeedKey, &replayed.seed));
    });
  });
  if (error != sdk::kNoError) return error;
  const PGFilter& filter = *FindPGFilter(kPGIndexOf<Record>);
  // As the border's replay: what the release and the wrap met is not reported.
  ReleaseOrExpandLiveArt(filter, LiveArtEnd::kRelease);
  MakeLiveArtFromSelection(filter);
  return sdk::kNoError;
}

}  // namespace

sdk::ErrorCode ExplosionRecordAction() {
  return RecordSeeded<ExplosionPGParams>(kExplosionActionName, ExplosionParamKeys(), kExplosionOrder);
}

sdk::ErrorCode GalaxyRecordAction() {
  return RecordSeeded<GalaxyPGParams>(kGalaxyActionName, GalaxyParamKeys(),
                                      RegisteredOrder(kActionGalaxy, GalaxyParamKeys()));
}

sdk::ErrorCode ExplosionPlayAction(sdk::ActionParamsHandle parameters) {
  return PlaySeeded<ExplosionPGParams>(parameters, ExplosionParamKeys(), kExplosionOrder);
}

sdk::ErrorCode GalaxyPlayAction(sdk::ActionParamsHandle parameters) {
  return PlaySeeded<GalaxyPGParams>(parameters, GalaxyParamKeys(),
                                    RegisteredOrder(kActionGalaxy, GalaxyParamKeys()));
}

}  // namespace kaleidon
