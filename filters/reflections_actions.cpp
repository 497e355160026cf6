#include "filters/reflections_actions.h"

#include <algorithm>
#include <array>

#include "core/pg_filters.h"
#include "filters/pg_actions.h"
#include "filters/reflections_generator.h"

namespace kaleidon {
namespace {

constexpr std::array<const char*, 4> kSymmetryNames = {"水平軸", "垂直軸", "水平垂直軸", "放射軸"};

// The block as the action carries it.
ReflectionsPGParams Recorded(ReflectionsPGParams record) {
  if (record.symmetryType == kHorizontalAxis) record.offsetH = 0;
  if (record.symmetryType == kVerticalAxis) record.offsetV = 0;
  record.axisCount = record.symmetryType == kRadialAxes ? record.axisCount
                     : record.symmetryType == kBothAxes ? 2
                                                         : 1;
  return record;
}

}  // namespace

sdk::ErrorCode ReflectionsRecordAction() {
  return RecordWhileRecording([] {
    const ReflectionsPGParams record = Recorded(*PGParamsAs<ReflectionsPGParams>());
    // A symmetry outside the four, which no gate lets in, would still be named as one of them.
    const char* name = kSymmetryNames[std::clamp<int32_t>(record.symmetryType, kHorizontalAxis, kRadialAxes)];
    ActionRecording value;
    ForEachActionRow(*FindPGAction(kActionReflections), ReflectionsParamKeys(), record.header,
                     [&](const RecordKey& row) { value.Put(row, record.header, name); });
    value.Record("KdN4_Reflections_Action");
  });
}

}  // namespace kaleidon
