#include "presets/records/fractalize.h"

#include <optional>

#include "presets/preset_globals.h"
#include "presets/record_table.h"
#include "suites/host_suites.h"

namespace kaleidon {
namespace {

using R = FractalizeParams;
constexpr RecordKey kKeys[] = {
    // A generator outside the list draws shape 1.
    KALEIDON_KEY(R, "A", RecordULong, generator).OneOfOrOther(1, 14).Default(1),
    KALEIDON_KEY(R, "B", RecordReal, genHeight).Clamp(-20000, 20000).Default(100),
    KALEIDON_KEY(R, "C", RecordULong, level).OneOf(1, 14).Default(1),
    KALEIDON_KEY(R, "D", RecordReal, density).Clamp(0, 144).Default(5),
    KALEIDON_KEY(R, "E", RecordReal, uneven).Clamp(0, 4000).Default(0),
    KALEIDON_KEY(R, "F", RecordULong, unevenUnit).OneOf(0, 1).Default(0),
    KALEIDON_KEY(R, "G", RecordBool, reverseH).Missing(0).Default(0),
    KALEIDON_KEY(R, "H", RecordBool, reverseV).Missing(0).Default(0),
    KALEIDON_KEY(R, "I", RecordBool, constantSize).Missing(0).Default(0),
    KALEIDON_KEY(R, "K", RecordInt, seed),
    // A skip is a share of its piece: beyond 0..100 % the subdivision's pieces and skips take
    // lengths below 0.
    KALEIDON_KEY(R, "L", RecordReal, gapSpaceRatio).Missing(0).Clamp(0, 100).Guard(0, 100).Default(0),
    KALEIDON_KEY(R, "M", RecordReal, shiftGapRatio).Missing(0).Clamp(0, 100).Guard(0, 100).Default(0),
    KALEIDON_KEY(R, "N", RecordBool, uneven_f).Default(0),
    KALEIDON_KEY(R, "O", RecordBool, unevenGen_f).Missing(0).Default(1),
};

constexpr char kLegacyDistortionWarning[] =
    "旧「KALEIDON4: フラクタル化 効果」オブジェクトで「ひずみ」設定のあるものについて、KALEIDON6ではそれを元の大きさの"
    "ようには再現できません。\n新しい仕様についてはヘルプをご覧ください。";
bool gLegacyWarningShown = false;

void ShowHostWarning(const char* text) {
  if (sUnicodeString == nullptr || sUser == nullptr) return;
  sdk::HostStringHandle message = nullptr;
  if (sUnicodeString->newFromUtf8(text, &message) != sdk::kNoError) return;
  sUser->warningAlert(message);
  sUnicodeString->dispose(message);
}

int32_t Flag(bool on) { return on ? 1 : 0; }
}  // namespace

void SetDefaultFractalizeParams(R& b) {
  // The defaults keep the generator shape.
  const int32_t generator = b.generator;
  SetRecordDefaults(b.header, kKeys);
  b.generator = generator;
  b.seed = DefaultSeed();
}

void WriteFractalizeParams(std::string& text, R& b) {
  b.seed = *GetPresetGlobals().fractalizeSeed;
  WriteRecordKeys(text, b.header, true, kKeys);
}

void ReadFractalizeParams(std::string_view text, R& b, PresetIndex index) {
  if (index == kDefaultSetting) {
    SetDefaultFractalizeParams(b);
    return;
  }
  const RecordFields fields(text);
  ReadRecordKeys(fields, b.header, kKeys);
  if (!fields.Find("K")) b.seed = DefaultSeed();
  // Records from before the distortion switch: distortion is on exactly when it has an amount.
  if (!fields.Find("N")) b.uneven_f = b.uneven != 0 ? 1 : 0;
}

void AdmitFractalizeParams(R& b) {
  for (const RecordKey& row : kKeys) {
    if (!row.ranged) continue;
    if (const std::optional<double> admitted = AdmitValue(row, LoadField(b.header, row))) {
      StoreField(b.header, row, *admitted);
    } else {
      StoreField(b.header, row, row.byDefault ? *row.byDefault : row.low);
    }
  }
}

void FractalizeReadDictionary(sdk::DictionaryHandle dictionary, R& b) {
  const auto integer = [&](const char* key, int32_t& field) {
    int32_t value = 0;
    if (sDictionary->getInteger(dictionary, key, &value) == sdk::kNoError) field = value;
  };
  const auto real = [&](const char* key, double& field, std::optional<double> missing) {
    double value = 0;
    if (sDictionary->getReal(dictionary, key, &value) == sdk::kNoError) {
      field = value;
    } else if (missing) {
      field = *missing;
    }
  };
  const auto flag = [&](const char* key, int32_t& field) {
    bool value = false;
    const bool known = sDictionary->getBoolean(dictionary, key, &value) == sdk::kNoError;
    field = Flag(known && value);
    return known;
  };
  integer("generator", b.generator);
  real("genHeight", b.genHeight, std::nullopt);
  integer("level", b.level);
  real("density", b.density, std::nullopt);
  real("uneven", b.uneven, std::nullopt);
  flag("reverseH", b.reverseH);
  flag("reverseV", b.reverseV);
  b.unevenUnit = 0;
  if (!flag("uneven_f", b.uneven_f)) {
    // Written by the older generation, which had no switch: distortion is on exactly when it has
    // an amount, at a size that can no longer be matched.
    b.uneven_f = Flag(b.uneven != 0);
    if (!gLegacyWarningShown) {
      gLegacyWarningShown = true;
      ShowHostWarning(kLegacyDistortionWarning);
    }
  }
  flag("unevenGen_f", b.unevenGen_f);
  flag("constantSize", b.constantSize);
  real("gapSpaceRatio", b.gapSpaceRatio, 0.0);
  real("shiftGapRatio", b.shiftGapRatio, 0.0);
  AdmitFractalizeParams(b);
}

sdk::ErrorCode FractalizeWriteDictionary(sdk::DictionaryHandle dictionary, const R& b) {
  const sdk::ErrorCode results[] = {
      sDictionary->setInteger(dictionary, "generator", b.generator),
      sDictionary->setBoolean(dictionary, "reverseH", b.reverseH != 0),
      sDictionary->setBoolean(dictionary, "reverseV", b.reverseV != 0),
      sDictionary->setReal(dictionary, "genHeight", b.genHeight),
      sDictionary->setInteger(dictionary, "level", b.level),
      sDictionary->setReal(dictionary, "density", b.density),
      sDictionary->setReal(dictionary, "uneven", b.uneven),
      sDictionary->setInteger(dictionary, "unevenUnit", b.unevenUnit),
      sDictionary->setBoolean(dictionary, "uneven_f", b.uneven_f != 0),
      sDictionary->setBoolean(dictionary, "constantSize", b.constantSize != 0),
      sDictionary->setBoolean(dictionary, "unevenGen_f", b.unevenGen_f != 0),
      sDictionary->setReal(dictionary, "gapSpaceRatio", b.gapSpaceRatio),
      sDictionary->setReal(dictionary, "shiftGapRatio", b.shiftGapRatio),
  };
  for (const sdk::ErrorCode result : results)
    if (result != sdk::kNoError) return result;
  return sdk::kNoError;
}

void ResetFractalizeLegacyWarning() { gLegacyWarningShown = false; }

}  // namespace kaleidon
