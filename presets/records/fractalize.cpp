#include "presets/records/fractalize.h"

#include <cstddef>
#include <optional>

#include "presets/preset_globals.h"
#include "presets/record_table.h"
#include "suites/host_suites.h"

namespace kaleidon {
namespace {

using R = FractalizeParams;
// The controls are those of the fractalize dialog (657). Every number is held to the dialog's range
// whatever its source (a preset, an instance's dictionary, a replayed action), as the dialog holds
// what is typed and shows a level: past it a height compounds level by level beyond what a number
// holds, a distortion throws the points far off, a skip below 0 or past 100 % cuts pieces of
// negative length, and a level or a density asks for more points than a path holds. The action
// registers its flags and its level as reals but records them as their rows' types.
constexpr RecordKey kKeys[] = {
    // A generator outside the list draws shape 1, and the dialog shows it so.
    KALEIDON_KEY(R, "A", RecordULong, generator).OneOfOrOther(1, 14).Default(1).Dictionary("generator")
        .Action("gene", "ジェネレータ: ").DeclaredAs(sdk::kActionInteger).Control(1422),
    KALEIDON_KEY(R, "B", RecordReal, genHeight).Clamp(-20000, 20000).HeldToRange().Default(100)
        .Dictionary("genHeight").Action("genH", "高さ: ").Control(1423, 1, 3),
    KALEIDON_KEY(R, "C", RecordULong, level).Clamp(1, 14).HeldToRange().Default(1).Dictionary("level")
        .Action("levl", "レベル: ", sdk::kActionInteger).DeclaredAs(sdk::kActionReal).Control(1425),
    KALEIDON_KEY(R, "D", RecordReal, density).Clamp(0, 144).HeldToRange().Default(5).Dictionary("density")
        .Action("dens", "最大数量／インチ: ").Control(1426, 1, 3),
    KALEIDON_KEY(R, "E", RecordReal, uneven).Clamp(0, 4000).HeldToRange().Default(0).Dictionary("uneven")
        .Action("unev", "ひずみ: ").Control(1428, 1, 3),
    // The dialog shows every unit but 0 as points, and its toggle turns that to 0.
    KALEIDON_KEY(R, "F", RecordULong, unevenUnit).OneOfOrOther(0, 1).OtherReadsAs(1).Default(0)
        .Dictionary("unevenUnit").Action("uneU", "", sdk::kActionInteger),
    KALEIDON_KEY(R, "G", RecordBool, reverseH).Missing(0).Default(0).Dictionary("reverseH")
        .Action("rvsH", "水平軸反転: ").DeclaredAs(sdk::kActionReal).Control(1824),
    KALEIDON_KEY(R, "H", RecordBool, reverseV).Missing(0).Default(0).Dictionary("reverseV")
        .Action("rvsV", "垂直軸反転: ").DeclaredAs(sdk::kActionReal).Control(1825),
    KALEIDON_KEY(R, "I", RecordBool, constantSize).Missing(0).Default(0).Dictionary("constantSize")
        .Action("cnSz", "一定サイズで: ").DeclaredAs(sdk::kActionReal).Control(1917),
    KALEIDON_KEY(R, "K", RecordInt, seed),
    KALEIDON_KEY(R, "L", RecordReal, gapSpaceRatio).Missing(0).Clamp(0, 100).HeldToRange().Default(0)
        .Dictionary("gapSpaceRatio").Action("skSz", "スキップサイズ: ").Control(1914, 1, 3),
    KALEIDON_KEY(R, "M", RecordReal, shiftGapRatio).Missing(0).Clamp(0, 100).HeldToRange().Default(0)
        .Dictionary("shiftGapRatio").Action("shPs", "シフトサイズ／スキップ: ").Control(1919, 1, 3),
    // Off when a replay lacks it; a record text without it reads it from the amount.
    KALEIDON_KEY(R, "N", RecordBool, uneven_f).Missing(0).Default(0).Dictionary("uneven_f")
        .Action("unvF", "ひずみ: ").DeclaredAs(sdk::kActionReal).Control(1918),
    KALEIDON_KEY(R, "O", RecordBool, unevenGen_f).Missing(0).Default(1).Dictionary("unevenGen_f")
        .Action("geIn", "ジェネレータ・インスタンスに作用する: ").DeclaredAs(sdk::kActionReal).Control(1923),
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
  AdmitFractalizeParams(b);
}

void AdmitFractalizeParams(R& b) {
  for (const RecordKey& row : kKeys) {
    if (!row.ranged) continue;
    if (const std::optional<double> admitted = AdmitValue(row, LoadField(b.header, row))) {
      StoreField(b.header, row, HeldChoice(row, *admitted));
    } else {
      StoreField(b.header, row, row.byDefault ? *row.byDefault : row.low);
    }
  }
}

void FractalizeReadDictionary(sdk::DictionaryHandle dictionary, R& b) {
  bool beforeSwitch = false;
  for (const RecordKey& row : kKeys) {
    if (row.dictionary == nullptr) continue;
    std::optional<double> read;
    if (row.type == RecordBool) {
      bool value = false;
      if (sDictionary->getBoolean(dictionary, row.dictionary, &value) == sdk::kNoError) read = Flag(value);
    } else if (row.type == RecordReal) {
      double value = 0;
      if (sDictionary->getReal(dictionary, row.dictionary, &value) == sdk::kNoError) read = value;
    } else {
      int32_t value = 0;
      if (sDictionary->getInteger(dictionary, row.dictionary, &value) == sdk::kNoError) read = value;
    }
    if (read) {
      StoreField(b.header, row, *read);
    } else if (row.offset == offsetof(R, uneven_f)) {
      beforeSwitch = true;
    } else if (row.whenMissing) {
      StoreField(b.header, row, *row.whenMissing);
    }
  }
  b.unevenUnit = 0;
  if (beforeSwitch) {
    // Written by the older generation, which had no switch: distortion is on exactly when it has
    // an amount, at a size that can no longer be matched.
    b.uneven_f = Flag(b.uneven != 0);
    if (!gLegacyWarningShown) {
      gLegacyWarningShown = true;
      ShowHostWarning(kLegacyDistortionWarning);
    }
  }
  AdmitFractalizeParams(b);
}

std::span<const RecordKey> FractalizeParamKeys() { return kKeys; }

void ResetFractalizeLegacyWarning() { gLegacyWarningShown = false; }

}  // namespace kaleidon
