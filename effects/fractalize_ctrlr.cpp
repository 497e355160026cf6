#include "effects/fractalize_ctrlr.h"

#include <cstring>

#include "suites/host_suites.h"
#include "filters/pg_actions.h"

namespace kaleidon {
namespace {

constexpr uint32_t Key(const char (&code)[5]) { return static_cast<uint32_t>(sdk::fourCC(code)); }

constexpr ActionKey kFractalizeKeys[] = {
    {Key("gene"), sdk::kActionInteger, "ジェネレータ: ", true},
    {Key("rvsH"), sdk::kActionReal, "水平軸反転: ", true},
    {Key("rvsV"), sdk::kActionReal, "垂直軸反転: ", true},
    {Key("cnSz"), sdk::kActionReal, "一定サイズで: ", true},
    {Key("levl"), sdk::kActionReal, "レベル: ", true},
    {Key("dens"), sdk::kActionReal, "最大数量／インチ: ", true},
    {Key("genH"), sdk::kActionReal, "高さ: ", true},
    {Key("skSz"), sdk::kActionReal, "スキップサイズ: ", true},
    {Key("shPs"), sdk::kActionReal, "シフトサイズ／スキップ: ", true},
    {Key("unvF"), sdk::kActionReal, "ひずみ: ", true},
    {Key("unev"), sdk::kActionReal, "ひずみ: ", true},
    {Key("geIn"), sdk::kActionReal, "ジェネレータ・インスタンスに作用する: ", true},
    {Key("uneU"), sdk::kActionInteger, "", false},
};

constexpr ActionDescription kFractalizeAction{"KdN4_Fractalize_Action", "フラクタル化", kActionFractalize,
                                              kFractalizeKeys};

constexpr char kReplayBlockName[] = "FractalizeParams";

// Reads the recorded keys; the keys a recording may lack take their defaults. Throws
// sdk::HostError for a required key that cannot be read.
void ReadRecordedKeys(sdk::ActionParamsHandle value, FractalizeParams& params) {
  const auto required = [](sdk::ErrorCode error) { sdk::check(error); };
  const auto flag = [&](const char(&key)[5], int32_t missing) {
    bool on = false;
    return sActionManager->getBoolean(value, Key(key), &on) == sdk::kNoError ? (on ? 1 : 0) : missing;
  };
  const auto real = [&](const char(&key)[5], double missing) {
    double number = 0;
    return sActionManager->getReal(value, Key(key), &number) == sdk::kNoError ? number : missing;
  };
  sdk::HostStringHandle shapeName = nullptr;
  const sdk::ErrorCode generator = sActionManager->getEnumerated(value, Key("gene"), &shapeName, &params.generator);
  if (shapeName != nullptr) sUnicodeString->dispose(shapeName);
  required(generator);
  params.reverseH = flag("rvsH", 0);
  params.reverseV = flag("rvsV", 0);
  params.constantSize = flag("cnSz", 0);
  required(sActionManager->getInteger(value, Key("levl"), &params.level));
  required(sActionManager->getReal(value, Key("dens"), &params.density));
  required(sActionManager->getReal(value, Key("genH"), &params.genHeight));
  params.gapSpaceRatio = real("skSz", 0);
  params.shiftGapRatio = real("shPs", 0);
  params.uneven_f = flag("unvF", 0);
  required(sActionManager->getReal(value, Key("unev"), &params.uneven));
  params.unevenGen_f = flag("geIn", 1);
  required(sActionManager->getInteger(value, Key("uneU"), &params.unevenUnit));
}

}  // namespace

FractalizeEffectCtrlr::FractalizeEffectCtrlr(PresetManager* manager, FractalizeParams& params)
    : EffectCtrlr(kEffectFractalize, manager, params.header, sizeof(FractalizeParams), false), params_(&params) {}

sdk::ErrorCode FractalizeEffectCtrlr::GoFilter(sdk::FilterMessage& message) {
  return FractalizeSelectedPaths(*params_);
}

sdk::ErrorCode FractalizeSelectedPaths(FractalizeParams& params) {
  // The fractalize geometry comes with the effect's own issue; until then the paths stay.
  return sdk::kNoError;
}

sdk::ErrorCode FractalizeRegisterAction(FractalizeEffectCtrlr& controller, sdk::PluginRef self) {
  return RegisterAction(kFractalizeAction, self);
}

sdk::ErrorCode FractalizePlayAction(const sdk::DoActionMessage& message, FractalizeEffectCtrlr& controller) {
  void* block = nullptr;
  if (sBlocks->allocateBlock(sizeof(FractalizeParams), kReplayBlockName, &block) != sdk::kNoError) {
    return sdk::kOutOfMemory;
  }
  auto* replayed = static_cast<FractalizeParams*>(block);
  std::memcpy(replayed, &controller.params(), sizeof(FractalizeParams));
  sdk::ErrorCode result = sdk::kNoError;
  try {
    ReadRecordedKeys(message.parameters, *replayed);
    FractalizeParams* runOn = replayed;
    if (message.showDialog) {
      controller.params() = *replayed;
      sdk::FilterMessage filterMessage;
      filterMessage.header = message.header;
      filterMessage.filter = gGlobals->filterHandles[0];
      runOn = controller.GetFilterParameters(filterMessage) == sdk::kNoError ? &controller.params() : nullptr;
    }
    if (runOn != nullptr) result = FractalizeSelectedPaths(*runOn);
  } catch (const sdk::HostError& error) {
    result = error.code();
  }
  sBlocks->freeBlock(block);
  return result;
}

}  // namespace kaleidon
