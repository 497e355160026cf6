#include "filters/pg_actions.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "core/host_string.h"
#include "suites/host_suites.h"
#include "ui/typed_number.h"

namespace kaleidon {
namespace {

constexpr uint32_t Key(const char (&code)[5]) { return static_cast<uint32_t>(sdk::fourCC(code)); }

constexpr uint32_t kLong = sdk::kActionInteger;
constexpr uint32_t kReal = sdk::kActionReal;
constexpr uint32_t kBool = sdk::kActionBoolean;
constexpr uint32_t kEnum = sdk::kActionEnumerated;
constexpr uint32_t kString = sdk::kActionString;

constexpr ActionKey kBorderKeys[] = {
    {Key("styl"), kEnum, "スタイル: ", true},
    {Key("uCpF"), kEnum, "テキストやグループ内の重なりを結合する: ", true},
    {Key("atSS"), kBool, "自動線スタイル: ", true},
    {Key("brgt"), kReal, "階調カーブ: ", true},
    {Key("brtR"), kBool, "階調の反転: ", true},
    {Key("stSy"), kEnum, "", false},
    {Key("step"), kString, "ステップ数: ", true},
    {Key("ofst"), kReal, "偏心量: ", true},
    {Key("angl"), kReal, "偏心方向: ", true},
    {Key("shdF"), kBool, "シャドウ: ", true},
    {Key("shdw"), kReal, "- 濃度: ", true},
    {Key("shOf"), kReal, "- オフセット: ", true},
    {Key("shAg"), kReal, "- 光源の方向: ", true},
};

// The keys of several tables one after the other.
template <std::size_t... Sizes>
constexpr auto Join(const ActionKey (&... tables)[Sizes]) {
  std::array<ActionKey, (Sizes + ...)> keys{};
  std::size_t at = 0;
  ((std::copy(std::begin(tables), std::end(tables), keys.begin() + at), at += Sizes), ...);
  return keys;
}

// The random section that the circle and frame actions share.
constexpr ActionKey kRandomKeys[] = {
    {Key("rnSF"), kBool, "ランダム: ", true},
    {Key("pRHF"), kBool, "ランダム・アンカー H: ", true},
    {Key("pRrH"), kReal, "アンカー H: ", true},
    {Key("pRVF"), kBool, "ランダム・アンカー V: ", true},
    {Key("pRrV"), kReal, "アンカー V: ", true},
    {Key("iRHF"), kBool, "ランダム・in ハンドル H: ", true},
    {Key("iRrH"), kReal, "in ハンドル H: ", true},
    {Key("iRVF"), kBool, "ランダム・in ハンドル V: ", true},
    {Key("iRrV"), kReal, "in ハンドル V: ", true},
    {Key("oRHF"), kBool, "ランダム・out ハンドル H: ", true},
    {Key("oRrH"), kReal, "out ハンドル H: ", true},
    {Key("oRVF"), kBool, "ランダム・out ハンドル V: ", true},
    {Key("oRrV"), kReal, "out ハンドル V: ", true},
    {Key("odRF"), kBool, "ランダム・重ね順:", true},
};

constexpr ActionKey kCircleHeadKeys[] = {
    {Key("cpNm"), kLong, "配置数: ", true},
    {Key("revF"), kBool, "反転: ", true},
    {Key("kpAg"), kBool, "角度を保つ: ", true},
    {Key("oInd"), kEnum, "基準点: ", true},
    {Key("hOfs"), kReal, "水平オフセット: ", true},
    {Key("vOfs"), kReal, "垂直オフセット: ", true},
    {Key("crsH"), kBool, "中心点を表示: ", true},
    {Key("ovlR"), kReal, "偏平率: ", true},
};
constexpr ActionKey kReproduceRandomKey[] = {{Key("rRnd"), kBool, "ランダムを再現: ", true}};
constexpr auto kCircleKeys = Join(kCircleHeadKeys, kRandomKeys, kReproduceRandomKey);

constexpr ActionKey kCutoutKeys[] = {
    {Key("shad"), kReal, "シェード: ", true},
    {Key("ofst"), kReal, "オフセット: ", true},
    {Key("angl"), kReal, "光源の方向: ", true},
    {Key("step"), kLong, "ステップ数: ", true},
};

constexpr ActionKey kEmbossKeys[] = {
    {Key("emSt"), kEnum, "スタイル: ", true},
    {Key("cntr"), kReal, "コントラスト: ", true},
    {Key("ofst"), kReal, "オフセット: ", true},
    {Key("angl"), kReal, "光源の方向: ", true},
    {Key("rvrs"), kBool, "反転: ", true},
    {Key("step"), kLong, "ステップ数: ", true},
};

constexpr ActionKey kExplosionKeys[] = {
    {Key("cpNm"), kLong, "数量: ", true},
    {Key("rAng"), kReal, "放射角のゆれ: ", true},
    {Key("kpAg"), kBool, "角度を保つ: ", true},
    {Key("rdus"), kReal, "中心部の半径: ", true},
    {Key("rRng"), kReal, "広がり: ", true},
    {Key("stKd"), kEnum, "間隔: ", true},
    {Key("crsH"), kBool, "中心点を表示: ", true},
    {Key("pers"), kReal, "先端のサイズ: ", true},
    {Key("trpS"), kEnum, "透明化: ", true},
    {Key("opaq"), kReal, "- 不透明度: ", true},
    {Key("rRnd"), kBool, "ランダムを再現: ", true},
    {Key("seed"), kLong, "", false},
};

constexpr ActionKey kFrameHeadKeys[] = {
    {Key("hCpy"), kLong, "水平サイド配置数: ", true},
    {Key("vCpy"), kLong, "垂直サイド配置数: ", true},
    {Key("revF"), kBool, "重ね順反転: ", true},
    {Key("kpAg"), kBool, "角度を保つ: ", true},
    {Key("mvSt"), kLong, "", false},
    {Key("move"), kReal, "送り量（サイド）: ", true},
    {Key("cMov"), kReal, "送り量（コーナー）: ", true},
    {Key("styl"), kReal, "コーナーオフセット: ", true},
    {Key("cnAr"), kBool, "コーナーに配置: ", true},
    {Key("rund"), kEnum, "回り方: ", true},
};
constexpr auto kFrameKeys = Join(kFrameHeadKeys, kRandomKeys);

constexpr ActionKey kGalaxyKeys[] = {
    {Key("cpNm"), kLong, "枝の数: ", true},
    {Key("rAng"), kReal, "方向のゆれ: ", true},
    {Key("sgNm"), kLong, "枝の要素数: ", true},
    {Key("segR"), kReal, "枝のよれ: ", true},
    {Key("sAng"), kReal, "枝のひねり角: ", true},
    {Key("sAgR"), kReal, "ひねり角のゆれ: ", true},
    {Key("kpAg"), kBool, "角度を保つ: ", true},
    {Key("mnRd"), kReal, "中心部の半径: ", true},
    {Key("nRdR"), kReal, "半径のゆれ: ", true},
    {Key("crsH"), kBool, "中心点を表示: ", true},
    {Key("mxRd"), kReal, "広がり: ", true},
    {Key("xRdR"), kReal, "広がりのゆれ: ", true},
    {Key("pers"), kReal, "先端のサイズ: ", true},
    {Key("rSiz"), kReal, "サイズのゆれ: ", true},
    {Key("styl"), kEnum, "重ね方: ", true},
    {Key("rRnd"), kBool, "ランダムを再現: ", true},
    {Key("seed"), kLong, "", false},
};

constexpr ActionKey kGenerationKeys[] = {
    {Key("cpyN"), kLong, "数量: ", true},
    {Key("mvSt"), kLong, "", false},
    {Key("move"), kReal, "送り量: ", true},
    {Key("sizR"), kReal, "変化率: ", true},
    {Key("angl"), kReal, "方向: ", true},
    {Key("rotR"), kReal, "方向変化量: ", true},
    {Key("styl"), kEnum, "重ね方: ", true},
};

constexpr ActionKey kNeonKeys[] = {
    {Key("uCpF"), kBool, "テキストやグループ内の重なりを結合する: ", true},
    {Key("atSS"), kBool, "自動線スタイル: ", true},
    {Key("trck"), kLong, "トラック数: ", true},
    {Key("brgt"), kReal, "階調カーブ: ", true},
    {Key("cntr"), kReal, "コントラスト: ", true},
    {Key("stSy"), kEnum, "", false},
    {Key("step"), kString, "ステップ数: ", true},
    {Key("ofst"), kReal, "偏心量: ", true},
    {Key("angl"), kReal, "偏心方向: ", true},
    {Key("lusF"), kBool, "発光: ", true},
    {Key("lusR"), kReal, "- 幅: ", true},
    {Key("lusB"), kReal, "- 階調カーブ: ", true},
    {Key("lusC"), kReal, "- コントラスト: ", true},
    {Key("shdF"), kBool, "シャドウ: ", true},
    {Key("shdw"), kReal, "- 濃度: ", true},
    {Key("shRF"), kBool, "- 階調の反転: ", true},
    {Key("shOf"), kReal, "- オフセット: ", true},
    {Key("shAg"), kReal, "- 光源の方向: ", true},
};

constexpr ActionKey kReflectionsKeys[] = {
    {Key("axSt"), kEnum, "対称の中心: ", true},
    {Key("hOfs"), kReal, "水平オフセット: ", true},
    {Key("vOfs"), kReal, "垂直オフセット: ", true},
    {Key("axNm"), kLong, "軸の数: ", true},
};

constexpr ActionKey kShadowKeys[] = {
    {Key("dnst"), kReal, "シェード: ", true},
    {Key("ofst"), kReal, "オフセット: ", true},
    {Key("angl"), kReal, "光源の方向: ", true},
    {Key("tpcy"), kReal, "透過率: ", true},
};

constexpr ActionDescription kBorderAction{"KdN4_Border_Action", "ライブ ボーター", kActionBorder, kBorderKeys};
constexpr ActionDescription kCircleAction{"KdN4_Circle_Action", "ライブ サークル", kActionCircle, kCircleKeys};
constexpr ActionDescription kCutoutAction{"KdN4_Cutout_Action", "ライブ カットアウト", kActionCutout, kCutoutKeys};
constexpr ActionDescription kEmbossAction{"KdN4_Emboss_Action", "ライブ エンボス", kActionEmboss, kEmbossKeys};
constexpr ActionDescription kExplosionAction{"KdN4_Explosion_Action", "ライブ エクスプロージョン", kActionExplosion,
                                             kExplosionKeys};
constexpr ActionDescription kFrameAction{"KdN4_Frame_Action", "ライブ フレーム", kActionFrame, kFrameKeys};
constexpr ActionDescription kGalaxyAction{"KdN4_Galaxy_Action", "ライブ ギャラクシー", kActionGalaxy, kGalaxyKeys};
constexpr ActionDescription kGenerationAction{"KdN4_Generation_Action", "ライブ ジェネレーション", kActionGeneration,
                                              kGenerationKeys};
constexpr ActionDescription kNeonAction{"KdN4_Neon_Action", "ライブ ネオン", kActionNeon, kNeonKeys};
constexpr ActionDescription kReflectionsAction{"KdN4_Reflections_Action", "ライブ リフレクション", kActionReflections,
                                               kReflectionsKeys};
constexpr ActionDescription kShadowAction{"KdN4_DropShadow_Action", "ライブ シャドウ", kActionShadow, kShadowKeys};

constexpr int32_t kActionVersion = 1;

// Gives the host's parameter description back when it goes.
class ParamType {
 public:
  ParamType() { sdk::check(sActionManager->newActionParamType(&type_)); }
  ~ParamType() { sActionManager->disposeActionParamType(type_); }
  ParamType(const ParamType&) = delete;
  ParamType& operator=(const ParamType&) = delete;
  sdk::ActionParamTypeHandle handle() const { return type_; }

 private:
  sdk::ActionParamTypeHandle type_ = nullptr;
};

}  // namespace

const std::array<const ActionDescription*, 11> kPGActions = {
    &kBorderAction, &kCircleAction, &kCutoutAction,     &kEmbossAction,      &kExplosionAction, &kFrameAction,
    &kGalaxyAction, &kGenerationAction, &kNeonAction, &kReflectionsAction, &kShadowAction,
};

const ActionDescription* FindPGAction(ActionId id) {
  for (const ActionDescription* action : kPGActions)
    if (action->id == id) return action;
  return nullptr;
}

sdk::ErrorCode RegisterAction(const ActionDescription& action, sdk::PluginRef self) {
  if (sActionManager == nullptr) return sdk::kNoError;
  sdk::ErrorCode error = sdk::kNoError;
  try {
    const ParamType type;
    for (const ActionKey& key : action.keys) {
      const HostString label(key.label);
      sdk::check(sActionManager->actionParamTypeSetKey(type.handle(), key.key, label.handle(), key.type, key.shown));
    }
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
      sdk::check(sActionManager->setEnumerated(value_, row.action, enumName, static_cast<int32_t>(value)));
      break;
    case sdk::kActionInteger:
      sdk::check(sActionManager->setInteger(value_, row.action, static_cast<int32_t>(value)));
      break;
    default:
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
  if (!admitted) throw sdk::HostError(sdk::kBadParameter);
  return *admitted;
}

int32_t ParseStepCountText(const std::string& text, const RecordKey& row) {
  const std::optional<int32_t> count = LeadingWhole(text);
  if (!count) throw sdk::HostError(sdk::kBadParameter);
  // A guard only narrows: the count stays within 32 bits.
  return static_cast<int32_t>(AdmittedOrRefused(row, *count));
}

std::string AutomaticStepsText(int32_t density) {
  constexpr std::array<const char*, 3> kTexts = {"自動（高密度）", "自動（中密度）", "自動（低密度）"};
  return kTexts[static_cast<std::size_t>(std::clamp<int32_t>(density, 0, 2))];
}

sdk::ErrorCode PlayedAction::Recorded(const RecordKey& row, double& number) const {
  sdk::ErrorCode error = sdk::kNoError;
  switch (row.actionType) {
    case sdk::kActionReal: {
      error = sActionManager->getReal(value_, row.action, &number);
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
  if (error == sdk::kNotFound && row.whenMissing) return *row.whenMissing;
  sdk::check(error);
  return AdmittedOrRefused(row, number);
}

double PlayedAction::Real(uint32_t key) const {
  double number = 0;
  sdk::check(sActionManager->getReal(value_, key, &number));
  return number;
}

std::string PlayedAction::Text(uint32_t key) const {
  sdk::HostStringHandle string = nullptr;
  sdk::check(sActionManager->getString(value_, key, &string));
  std::array<char, 256> buffer{};
  const sdk::ErrorCode error = sUnicodeString->getUtf8(string, buffer.data(), static_cast<int32_t>(buffer.size()));
  sUnicodeString->dispose(string);
  sdk::check(error);
  return buffer.data();
}

}  // namespace kaleidon
