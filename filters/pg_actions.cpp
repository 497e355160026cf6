/*
 * Describes the filters' host actions and moves their parameters between records and the host's
 * action values. Each action's key list is built once, on first use, from its record rows: keys of
 * the filter's order list come first, then the rows' remaining action keys, and a listed key with
 * no row becomes the reproduce-random key. RegisterAction turns a description into a host
 * parameter type and registers the event. ActionRecording writes a record's fields into a new
 * value and records it. PlayedAction reads fields back, turning shown units into record units and
 * passing each through the row's admission check. Host failures travel as sdk::HostError.
 */
#include "filters/pg_actions.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <vector>

#include "core/host_string.h"
#include "presets/records/border.h"
#include "presets/records/circle.h"
#include "presets/records/cutout.h"
#include "presets/records/emboss.h"
#include "presets/records/explosion.h"
#include "presets/records/frame.h"
#include "presets/records/galaxy.h"
#include "presets/records/generation.h"
#include "presets/records/neon.h"
#include "presets/records/reflections.h"
#include "presets/records/shadow.h"
#include "suites/host_suites.h"
#include "ui/typed_number.h"

namespace kaleidon {
namespace {

// Turns a four-letter literal (the array size 5 counts the terminator) into the key type the rows
// and order lists use.
constexpr uint32_t Key(const char (&code)[5]) { return static_cast<uint32_t>(sdk::fourCC(code)); }

// The circle, explosion and galaxy actions tell the host of "reproduce random" but neither record
// nor replay it, so no row carries it.
constexpr ActionKey kReproduceRandomKey{Key("rRnd"), sdk::kActionBoolean, "ランダムを再現: ", true};

// A filter's action: the key, label and types of each of its keys are its rows'. `order` lists
// keys in the order the action registers, records and replays them where that is not the rows'
// order; the rows' other keys follow in the rows' order.
struct RowAction {
  const char* name;
  const char* localizedName;
  ActionId id;
  // Called once per filter, when the descriptions are built.
  std::span<const RecordKey> (*rows)();
  std::span<const uint32_t> order = {};
};

// The random section that the circle and frame actions share.
#define KALEIDON_RANDOM_KEYS                                                                                  \
  Key("rnSF"), Key("pRHF"), Key("pRrH"), Key("pRVF"), Key("pRrV"), Key("iRHF"), Key("iRrH"), Key("iRVF"), \
      Key("iRrV"), Key("oRHF"), Key("oRrH"), Key("oRVF"), Key("oRrV"), Key("odRF")

// Each key of these lists must match a row's action key; one that matches none is registered in
// its place as the reproduce-random key.
constexpr uint32_t kBorderOrder[] = {Key("styl"), Key("uCpF"), Key("atSS"), Key("brgt"), Key("brtR"),
                                     Key("stSy"), Key("step"), Key("ofst"), Key("angl"), Key("shdF"),
                                     Key("shdw"), Key("shOf"), Key("shAg")};
// "rRnd" has no row, so its position here is where the reproduce-random key is registered: last
// for the circle, before "seed" for explosion and galaxy.
constexpr uint32_t kCircleOrder[] = {Key("cpNm"), Key("revF"), Key("kpAg"), Key("oInd"), Key("hOfs"), Key("vOfs"),
                                     Key("crsH"), Key("ovlR"), KALEIDON_RANDOM_KEYS, Key("rRnd")};
constexpr uint32_t kExplosionOrder[] = {Key("cpNm"), Key("rAng"), Key("kpAg"), Key("rdus"), Key("rRng"), Key("stKd"),
                                        Key("crsH"), Key("pers"), Key("trpS"), Key("opaq"), Key("rRnd"), Key("seed")};
constexpr uint32_t kFrameOrder[] = {Key("hCpy"), Key("vCpy"), Key("revF"), Key("kpAg"), Key("mvSt"), Key("move"),
                                    Key("cMov"), Key("styl"), Key("cnAr"), Key("rund"), KALEIDON_RANDOM_KEYS};
constexpr uint32_t kGalaxyOrder[] = {Key("cpNm"), Key("rAng"), Key("sgNm"), Key("segR"), Key("sAng"), Key("sAgR"),
                                     Key("kpAg"), Key("mnRd"), Key("nRdR"), Key("crsH"), Key("mxRd"), Key("xRdR"),
                                     Key("pers"), Key("rSiz"), Key("styl"), Key("rRnd"), Key("seed")};
constexpr uint32_t kNeonOrder[] = {Key("uCpF"), Key("atSS"), Key("trck"), Key("brgt"), Key("cntr"), Key("stSy"),
                                   Key("step"), Key("ofst"), Key("angl"), Key("lusF"), Key("lusR"), Key("lusB"),
                                   Key("lusC"), Key("shdF"), Key("shdw"), Key("shRF"), Key("shOf"), Key("shAg")};

// Filters without an order list register their keys in row order; the entries' order here is the
// order PGActions lists.
constexpr RowAction kRowActions[] = {
    {"KdN4_Border_Action", "ライブ ボーター", kActionBorder, BorderParamKeys, kBorderOrder},
    {"KdN4_Circle_Action", "ライブ サークル", kActionCircle, CircleParamKeys, kCircleOrder},
    {"KdN4_Cutout_Action", "ライブ カットアウト", kActionCutout, CutoutParamKeys},
    {"KdN4_Emboss_Action", "ライブ エンボス", kActionEmboss, EmbossParamKeys},
    {"KdN4_Explosion_Action", "ライブ エクスプロージョン", kActionExplosion, ExplosionParamKeys, kExplosionOrder},
    {"KdN4_Frame_Action", "ライブ フレーム", kActionFrame, FrameParamKeys, kFrameOrder},
    {"KdN4_Galaxy_Action", "ライブ ギャラクシー", kActionGalaxy, GalaxyParamKeys, kGalaxyOrder},
    {"KdN4_Generation_Action", "ライブ ジェネレーション", kActionGeneration, GenerationParamKeys},
    {"KdN4_Neon_Action", "ライブ ネオン", kActionNeon, NeonParamKeys, kNeonOrder},
    {"KdN4_Reflections_Action", "ライブ リフレクション", kActionReflections, ReflectionsParamKeys},
    {"KdN4_DropShadow_Action", "ライブ シャドウ", kActionShadow, ShadowParamKeys},
};

#undef KALEIDON_RANDOM_KEYS

ActionKey KeyOfRow(const RecordKey& row) {
  // A nonzero actionDeclared replaces the type the host is told, while Put and Recorded still
  // switch on actionType; a key is shown only when it has a label.
  return {row.action, row.actionDeclared != 0 ? row.actionDeclared : row.actionType, row.actionLabel,
          *row.actionLabel != '\0'};
}

// The descriptions of the filters' actions, made from their rows when first asked for.
struct RowActions {
  RowActions() {
    for (std::size_t i = 0; i < std::size(kRowActions); ++i) {
      const RowAction& action = kRowActions[i];
      // keys[i] is built before descriptions[i], which is made from it.
      keys[i] = ActionKeysOfRows(action.rows(), action.order);
      descriptions[i] = {action.name, action.localizedName, action.id, keys[i]};
      order[i] = &descriptions[i];
    }
  }
  // Copying is deleted because `order` holds pointers into `descriptions`.
  RowActions(const RowActions&) = delete;
  RowActions& operator=(const RowActions&) = delete;

  std::array<std::vector<ActionKey>, std::size(kRowActions)> keys;
  std::array<ActionDescription, std::size(kRowActions)> descriptions;
  std::array<const ActionDescription*, std::size(kRowActions)> order;
};

const RowActions& Described() {
  // Built on the first call only; every later call returns the same object.
  static const RowActions actions;
  return actions;
}

// The version passed with every registration.
constexpr int32_t kActionVersion = 1;

// Gives the host's parameter description back when it goes.
class ParamType {
 public:
  // A failed creation throws from the constructor, so the destructor never runs for a type that
  // was not made.
  ParamType() { sdk::check(sActionManager->newActionParamType(&type_)); }
  ~ParamType() { sActionManager->disposeActionParamType(type_); }
  ParamType(const ParamType&) = delete;
  ParamType& operator=(const ParamType&) = delete;
  sdk::ActionParamTypeHandle handle() const { return type_; }

 private:
  sdk::ActionParamTypeHandle type_ = nullptr;
};

}  // namespace

std::vector<ActionKey> ActionKeysOfRows(std::span<const RecordKey> rows, std::span<const uint32_t> order) {
  std::vector<ActionKey> keys;
  for (const uint32_t key : order) {
    const RecordKey* row = RowOfAction(rows, key);
    // For kCircleOrder, "rRnd" finds no circle row and becomes the reproduce-random key at the
    // end.
    keys.push_back(row != nullptr ? KeyOfRow(*row) : kReproduceRandomKey);
  }
  // Rows with action 0 take no part in the action, and a key already placed by the order list is
  // not added twice.
  for (const RecordKey& row : rows)
    if (row.action != 0 && std::find(order.begin(), order.end(), row.action) == order.end())
      keys.push_back(KeyOfRow(row));
  return keys;
}

std::span<const ActionDescription* const> PGActions() { return Described().order; }

const ActionDescription* FindPGAction(ActionId id) {
  for (const ActionDescription* action : PGActions())
    if (action->id == id) return action;
  return nullptr;
}

sdk::ErrorCode RegisterAction(const ActionDescription& action, sdk::PluginRef self) {
  // Without the action suite, nothing is registered and success is answered.
  if (sActionManager == nullptr) return sdk::kNoError;
  sdk::ErrorCode error = sdk::kNoError;
  try {
    const ParamType type;
    for (const ActionKey& key : action.keys) {
      const HostString label(key.label);
      sdk::check(sActionManager->actionParamTypeSetKey(type.handle(), key.key, label.handle(), key.type, key.shown));
    }
    // The host is given the slot's address, and the slot holds the action id.
    int16_t& slot = gGlobals->actionIds[action.id];
    slot = action.id;
    sdk::check(sActionManager->registerActionEvent(action.name, action.localizedName, kActionVersion, 0, self, &slot,
                                                   type.handle()));
  } catch (const sdk::HostError& hostError) {
    error = hostError.code();
  }
  return error;
}

ActionRecording::ActionRecording() { sdk::check(sActionManager->newActionParamValue(&value_)); }

ActionRecording::~ActionRecording() { sActionManager->disposeActionParamValue(value_); }

void ActionRecording::Put(const RecordKey& row, const ParamsHeader& record, const char* enumName) {
  const double value = LoadField(record, row);
  switch (row.actionType) {
    case sdk::kActionReal: {
      // Real values go out in shown units, tagged with the unit the row shows: percent, angle, or
      // pixels for points; any other kind goes untagged.
      const double shown = ShownFromRecord(row.shown, value);
      const uint32_t unit = row.shown == Shown::kPercent   ? sdk::kUnitPercent
                            : row.shown == Shown::kDegrees ? sdk::kUnitAngle
                            : row.shown == Shown::kPoints  ? sdk::kUnitPixels
                                                           : 0;
      sdk::check(unit != 0 ? sActionManager->setUnitReal(value_, row.action, unit, shown)
                           : sActionManager->setReal(value_, row.action, shown));
      break;
    }
    case sdk::kActionBoolean:
      sdk::check(sActionManager->setBoolean(value_, row.action, value != 0));
      break;
    case sdk::kActionEnumerated:
      // The record's number is the choice, and enumName is the type name the host records with it.
      sdk::check(sActionManager->setEnumerated(value_, row.action, enumName, static_cast<int32_t>(value)));
      break;
    case sdk::kActionInteger:
      sdk::check(sActionManager->setInteger(value_, row.action, static_cast<int32_t>(value)));
      break;
    default:
      // Any other action type throws kBadParameter.
      throw sdk::HostError(sdk::kBadParameter);
  }
}

void ActionRecording::PutText(uint32_t key, const std::string& text) {
  sdk::check(sActionManager->setString(value_, key, text.c_str()));
}

void ActionRecording::PutUnitReal(uint32_t key, uint32_t unit, double number) {
  sdk::check(sActionManager->setUnitReal(value_, key, unit, number));
}

void ActionRecording::Record(const char* actionName, bool withDialog) {
  sdk::check(sActionManager->recordActionEvent(actionName, withDialog ? 1 : 0, value_));
}

double AdmittedOrRefused(const RecordKey& row, double value) {
  const std::optional<double> admitted = AdmitValue(row, value);
  // A value the row does not admit throws kBadParameter.
  if (!admitted) throw sdk::HostError(sdk::kBadParameter);
  return *admitted;
}

int32_t ParseStepCountText(const std::string& text, const RecordKey& row) {
  const std::optional<int32_t> count = LeadingWhole(text);
  // Text without a leading whole number throws kBadParameter.
  if (!count) throw sdk::HostError(sdk::kBadParameter);
  // A guard only narrows: the count stays within 32 bits.
  return static_cast<int32_t>(AdmittedOrRefused(row, *count));
}

std::string AutomaticStepsText(int32_t density) {
  constexpr std::array<const char*, 3> kTexts = {"自動（高密度）", "自動（中密度）", "自動（低密度）"};
  // Density is clamped into 0..2, so -1 gives the first text and 5 the third.
  return kTexts[static_cast<std::size_t>(std::clamp<int32_t>(density, 0, 2))];
}

sdk::ErrorCode PlayedAction::Recorded(const RecordKey& row, double& number) const {
  sdk::ErrorCode error = sdk::kNoError;
  switch (row.actionType) {
    case sdk::kActionReal: {
      error = sActionManager->getReal(value_, row.action, &number);
      // Real values come back in shown units and are turned into record units.
      number = RecordFromShown(row.shown, number);
      break;
    }
    case sdk::kActionBoolean: {
      bool flag = false;
      error = sActionManager->getBoolean(value_, row.action, &flag);
      number = flag ? 1 : 0;
      break;
    }
    case sdk::kActionEnumerated: {
      sdk::HostStringHandle name = nullptr;
      int32_t choice = 0;
      error = sActionManager->getEnumerated(value_, row.action, &name, &choice);
      // Only the choice is used; the returned name is disposed.
      if (name != nullptr) sUnicodeString->dispose(name);
      number = choice;
      break;
    }
    case sdk::kActionInteger: {
      int32_t count = 0;
      error = sActionManager->getInteger(value_, row.action, &count);
      number = count;
      break;
    }
    default:
      error = sdk::kBadParameter;
  }
  return error;
}

double PlayedAction::Number(const RecordKey& row) const {
  double number = 0;
  const sdk::ErrorCode error = Recorded(row, number);
  // A key missing from the played value takes the row's fallback when it has one; without one,
  // kNotFound throws like any other error.
  if (error == sdk::kNotFound && row.whenMissing) return *row.whenMissing;
  sdk::check(error);
  // A number read from the action still passes the same admission check as typed input.
  return AdmittedOrRefused(row, number);
}

// Reads the raw number with no unit conversion or admission check.
double PlayedAction::Real(uint32_t key) const {
  double number = 0;
  sdk::check(sActionManager->getReal(value_, key, &number));
  return number;
}

std::string PlayedAction::Text(uint32_t key) const {
  sdk::HostStringHandle string = nullptr;
  sdk::check(sActionManager->getString(value_, key, &string));
  // The zeroed buffer keeps the result terminated.
  std::array<char, 256> buffer{};
  const sdk::ErrorCode error = sUnicodeString->getUtf8(string, buffer.data(), static_cast<int32_t>(buffer.size()));
  // The host string is disposed before the error check, so it is freed on failure too.
  sUnicodeString->dispose(string);
  sdk::check(error);
  return buffer.data();
}

}  // namespace kaleidon
