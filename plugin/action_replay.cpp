#include "plugin/action_replay.h"

#include "suites/host_suites.h"
#include "core/pg_filters.h"
#include "filters/border_actions.h"
#include "filters/pg_filter_table.h"
#include "presets/records/cutout.h"
#include "presets/records/emboss.h"
#include "presets/records/generation.h"
#include "presets/records/reflections.h"
#include "presets/records/shadow.h"

namespace kaleidon {
namespace {

constexpr uint32_t Key(const char (&code)[5]) { return static_cast<uint32_t>(sdk::fourCC(code)); }

// The readers of a played value; a reader's error is thrown as sdk::HostError.
class ActionValueReader {
 public:
  explicit ActionValueReader(sdk::ActionParamsHandle value) : value_(value) {}

  int32_t Integer(uint32_t key) const {
    int32_t number = 0;
    sdk::check(sActionManager->getInteger(value_, key, &number));
    return number;
  }
  double Real(uint32_t key) const {
    double number = 0;
    sdk::check(sActionManager->getReal(value_, key, &number));
    return number;
  }
  // A percentage recorded as the record's fraction times 100.
  double Fraction(uint32_t key) const { return Real(key) / 100; }
  // An angle recorded in degrees; the record keeps radians.
  double Angle(uint32_t key) const { return sRealMath->degreesToRadians(Real(key)); }
  bool Boolean(uint32_t key) const {
    bool flag = false;
    sdk::check(sActionManager->getBoolean(value_, key, &flag));
    return flag;
  }
  // The number of an enumerated value; its name is given back at once.
  int32_t Enumerated(uint32_t key) const {
    sdk::HostStringHandle name = nullptr;
    int32_t number = 0;
    const sdk::ErrorCode error = sActionManager->getEnumerated(value_, key, &name, &number);
    if (name != nullptr) sUnicodeString->dispose(name);
    sdk::check(error);
    return number;
  }

 private:
  sdk::ActionParamsHandle value_;
};

void ReadCutout(const ActionValueReader& read, CutoutPGParams& record) {
  record.shade = read.Fraction(Key("shad"));
  record.offset = read.Real(Key("ofst"));
  record.lightAngle = read.Angle(Key("angl"));
  record.stepCount = read.Integer(Key("step"));
}

void ReadEmboss(const ActionValueReader& read, EmbossPGParams& record) {
  record.style = read.Enumerated(Key("emSt"));
  record.contrast = read.Fraction(Key("cntr"));
  record.offset = read.Real(Key("ofst"));
  record.lightAngle = read.Angle(Key("angl"));
  record.reverse = read.Boolean(Key("rvrs")) ? 1 : 0;
  record.steps = read.Integer(Key("step"));
}

void ReadGeneration(const ActionValueReader& read, GenerationPGParams& record) {
  record.count = read.Integer(Key("cpyN"));
  record.feedUnit = read.Integer(Key("mvSt"));
  // The feed is a percentage of the source's width only in that unit; in points it stays.
  record.feed = record.feedUnit == 0 ? read.Fraction(Key("move")) : read.Real(Key("move"));
  record.rate = read.Fraction(Key("sizR"));
  record.direction = read.Angle(Key("angl"));
  record.directionChange = read.Angle(Key("rotR"));
  record.stacking = read.Enumerated(Key("styl"));
}

// Only the offsets and the axis count the symmetry uses are recorded; the others keep their values.
void ReadReflections(const ActionValueReader& read, ReflectionsPGParams& record) {
  constexpr int32_t kHorizontal = 0, kVertical = 1, kRadial = 3;
  record.symmetryType = read.Enumerated(Key("axSt"));
  if (record.symmetryType != kHorizontal) record.offsetH = read.Real(Key("hOfs"));
  if (record.symmetryType != kVertical) record.offsetV = read.Real(Key("vOfs"));
  if (record.symmetryType == kRadial) record.axisCount = read.Integer(Key("axNm"));
}

void ReadShadow(const ActionValueReader& read, ShadowPGParams& record) {
  record.shade = read.Fraction(Key("dnst"));
  record.offset = read.Real(Key("ofst"));
  record.lightAngle = read.Angle(Key("angl"));
  record.transparency = read.Fraction(Key("tpcy"));
}

// A replay the core does itself: the keys are read into a copy of the filter's record, which
// replaces the record only when every key was read, and the filter is applied to the selection.
template <class Record, void (*read)(const ActionValueReader&, Record&)>
sdk::ErrorCode ReplayFilter(PGIndex index, sdk::ActionParamsHandle value) {
  Record* record = PGParamsAs<Record>(index);
  const PGFilter* filter = FindPGFilter(index);
  if (record == nullptr || filter == nullptr) return sdk::kNoError;
  Record replayed = *record;
  try {
    read(ActionValueReader(value), replayed);
  } catch (const sdk::HostError& error) {
    return error.code();
  }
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
    {kActionCircle, nullptr},
    {kActionCutout, [](sdk::ActionParamsHandle v) { return ReplayFilter<CutoutPGParams, ReadCutout>(kPGCutout, v); }},
    {kActionEmboss, [](sdk::ActionParamsHandle v) { return ReplayFilter<EmbossPGParams, ReadEmboss>(kPGEmboss, v); }},
    {kActionExplosion, nullptr},
    {kActionFrame, nullptr},
    {kActionGalaxy, nullptr},
    {kActionGeneration,
     [](sdk::ActionParamsHandle v) { return ReplayFilter<GenerationPGParams, ReadGeneration>(kPGGeneration, v); }},
    {kActionNeon, nullptr},
    {kActionReflections,
     [](sdk::ActionParamsHandle v) { return ReplayFilter<ReflectionsPGParams, ReadReflections>(kPGReflections, v); }},
    {kActionShadow, [](sdk::ActionParamsHandle v) { return ReplayFilter<ShadowPGParams, ReadShadow>(kPGShadow, v); }},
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
