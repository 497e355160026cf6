/*
 * Holds the fixed tables of the fifteen path-generator filters: identities indexed by PGIndex, the
 * two registration orders, the legacy group map, and the record descriptions in `pgParams` slot
 * order. The functions here allocate each filter's parameter record and find it again. Because
 * kPGRecords follows slot order and not PGIndex, PGRecord searches it by index, and SlotOf turns
 * the position of the row it finds into the slot. AllocatePGParamBlocks fills
 * `gGlobals->pgParams`, which PGParams and PGRecordCopy::OfCurrent read afterwards.
 */
#include "core/pg_filters.h"

#include <cstring>
#include <type_traits>

#include "suites/host_suites.h"
#include "presets/record_table.h"
#include "presets/records.h"

namespace kaleidon {
namespace {

// PGIdentity and PGTitles index this table directly by PGIndex, so row i must describe the filter
// whose PGIndex is i.
constexpr PGFilterIdentity kIdentities[kPGCount] = {
    {"Live 3Dパス", "KALEIDON4 3DPath ", "3Dパス"},
    {"Live エクスプロージョン", "KALEIDON4 Explosion ", "エクスプロージョン"},
    {"Live エンボス", "KALEIDON4 Emboss ", "エンボス"},
    {"Live カットアウト", "KALEIDON4 Cutout ", "カットアウト"},
    {"Live ギャラクシー", "KALEIDON4 Galaxy ", "ギャラクシー"},
    {"Live サークル", "KALEIDON4 Circle ", "サークル"},
    {"Live ジェネレーション", "KALEIDON4 Generation ", "ジェネレーション"},
    {"Live シャドウ", "KALEIDON4 DropShadow ", "シャドウ"},
    {"Live シンボル・パス", "KALEIDON4 MetaBrush ", "シンボル・パス"},
    {"Live タイリング", "KALEIDON4 Tiling ", "タイリング"},
    {"Live トレイル", "KALEIDON4 Trail ", "トレイル"},
    {"Live ネオン", "KALEIDON4 Neon ", "ネオン"},
    {"Live フレーム", "KALEIDON4 Frame ", "フレーム"},
    {"Live ボーダー", "KALEIDON4 Border ", "ボーダー"},
    {"Live リフレクション", "KALEIDON4 Reflections ", "リフレクション"},
};

// The row's index comes from the record type through kPGIndexOf, so a row cannot name the wrong
// filter. SetDefaults is a template argument, which lets the lambda capture nothing and convert to
// a plain function pointer.
template <class Record, void (*SetDefaults)(Record&)>
PGRecordInfo Info(const char* blockName, const char* presetFileName) {
  return {kPGIndexOf<Record>, blockName, sizeof(Record), presetFileName,
          [](ParamsHeader& record) { SetDefaults(RecordOf<Record>(record)); }};
}

}  // namespace

// Built once during static initialisation from kIdentities. The sixteenth entry is the empty
// terminator.
const std::array<const char*, kPGCount + 1> PGTitles = [] {
  std::array<const char*, kPGCount + 1> titles{};
  for (int i = 0; i < kPGCount; ++i) titles[i] = kIdentities[i].title;
  titles[kPGCount] = "";
  return titles;
}();

const std::array<PGIndex, kPGCount> kPGRegistrationOrder = {
    kPG3DPath, kPGBorder,     kPGCircle, kPGCutout,     kPGEmboss, kPGExplosion, kPGFrame,  kPGGalaxy,
    kPGGeneration, kPGSymbolPath, kPGNeon, kPGReflections, kPGShadow, kPGTiling, kPGTrail,
};

const std::array<LegacyGroup, kLegacyGroupCount> LegacyGroupMap = {{
    {"KALEIDON4 3D_SmpleRot ", "KALEIDON4 ライブ 3D変換 回転", false, kPG3DPath},
    {"KALEIDON4 3D_Twist ", "KALEIDON4 ライブ 3D変換 ツイスト", false, kPG3DPath},
    {"KALEIDON4 3D_Arc ", "KALEIDON4 ライブ 3D変換 扇形", false, kPG3DPath},
    {"KALEIDON4 3D_Screw ", "KALEIDON4 ライブ 3D変換 スクリュー", false, kPG3DPath},
    {"KALEIDON4 3D_Twirl ", "KALEIDON4 ライブ 3D変換 スピン", false, kPG3DPath},
    {"KALEIDON4 3D_WaveHV ", "KALEIDON4 ライブ 3D変換 ウェーブ (水平垂直)", false, kPG3DPath},
    {"KALEIDON4 3D_WaveZ ", "KALEIDON4 ライブ 3D変換 ウェーブ (前後)", false, kPG3DPath},
    {"KALEIDON4 3D_WaveR ", "KALEIDON4 ライブ 3D変換 ウェーブ (同心円)", false, kPG3DPath},
    {"KALEIDON4 3D_Sphere ", "KALEIDON4 ライブ 3D変換 球面", false, kPG3DPath},
    {"KALEIDON4 3D_Torus ", "KALEIDON4 ライブ 3D変換 輪環面", false, kPG3DPath},
    {"KALEIDON4 3D_Spiral ", "KALEIDON4 ライブ 3D変換 らせん環面", false, kPG3DPath},
    {"KALEIDON4 3D_Cylinder ", "KALEIDON4 ライブ 3D変換 円筒／円錐面", false, kPG3DPath},
    {"KALEIDON4 Explosion ", "KALEIDON4 ライブ エクスプロージョン", true, kPGExplosion},
    {"KALEIDON4 Emboss ", "KALEIDON4 ライブ エンボス", true, kPGEmboss},
    {"KALEIDON4 Cutout ", "KALEIDON4 ライブ カットアウト", true, kPGCutout},
    {"KALEIDON4 Galaxy ", "KALEIDON4 ライブ ギャラクシー", true, kPGGalaxy},
    {"KALEIDON4 Circle ", "KALEIDON4 ライブ サークル", true, kPGCircle},
    {"KALEIDON4 Generation ", "KALEIDON4 ライブ ジェネレーション", true, kPGGeneration},
    {"KALEIDON4 DropShadow ", "KALEIDON4 ライブ シャドウ", true, kPGShadow},
    {"KALEIDON4 Tiling ", "KALEIDON4 ライブ タイリング", true, kPGTiling},
    {"KALEIDON4 Trail ", "KALEIDON4 ライブ トレイル", true, kPGTrail},
    {"KALEIDON4 Neon ", "KALEIDON4 ライブ ネオン", true, kPGNeon},
    {"KALEIDON4 Frame ", "KALEIDON4 ライブ フレーム", true, kPGFrame},
    {"KALEIDON4 Border ", "KALEIDON4 ライブ ボーダー", true, kPGBorder},
    {"KALEIDON4 Reflections ", "KALEIDON4 ライブ リフレクション", true, kPGReflections},
}};

// This is a permutation of 0 to 24. The twelve 3D groups come first in table order, then the
// filter groups in the order of kPGRegistrationOrder (Border, Circle, Cutout and so on). Symbol
// path is skipped because the legacy map has no entry for it.
const std::array<int, kLegacyGroupCount> kLegacyRegistrationOrder = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 23, 16, 14, 13, 12, 22, 15, 17, 21, 24, 18, 19, 20,
};

// The 3D row is written out by hand because it has no defaults function, and its preset name is a
// prefix with no extension.
const std::array<PGRecordInfo, kPGCount> kPGRecords = {
    PGRecordInfo{kPGIndexOf<_3DTFilterParams>, "_3DTFilterParams", sizeof(_3DTFilterParams), "KALEIDON4_PST_3D", nullptr},
    Info<BorderPGParams, SetDefaultBorderParams>("BorderPGParams", "KALEIDON4_PST_Border.txt"),
    Info<CirclePGParams, SetDefaultCircleParams>("CirclePGParams", "KALEIDON4_PST_Circle.txt"),
    Info<CutoutPGParams, SetDefaultCutoutParams>("CutoutPGParams", "KALEIDON4_PST_Cutout.txt"),
    Info<EmbossPGParams, SetDefaultEmbossParams>("EmbossPGParams", "KALEIDON4_PST_Emboss.txt"),
    Info<ExplosionPGParams, SetDefaultExplosionParams>("ExplosionPGParams",
                                                       "KALEIDON4_PST_Explosion.txt"),
    Info<FramePGParams, SetDefaultFrameParams>("FramePGParams", "KALEIDON4_PST_Frame.txt"),
    Info<GalaxyPGParams, SetDefaultGalaxyParams>("GalaxyPGParams", "KALEIDON4_PST_Galaxy.txt"),
    Info<GenerationPGParams, SetDefaultGenerationParams>("GenerationPGParams",
                                                         "KALEIDON4_PST_Generation.txt"),
    Info<MetaBrushPGParams, SetDefaultMetaBrushParams>("MetaBrushPGParams",
                                                       "KALEIDON5_PST_SymbolPath.txt"),
    Info<NeonPGParams, SetDefaultNeonParams>("NeonPGParams", "KALEIDON4_PST_Neon.txt"),
    Info<ReflectionsPGParams, SetDefaultReflectionsParams>("ReflectionsPGParams",
                                                           "KALEIDON4_PST_Reflections.txt"),
    Info<ShadowPGParams, SetDefaultShadowParams>("ShadowPGParams", "KALEIDON4_PST_Shadow.txt"),
    Info<TilingPGParams, SetDefaultTilingParams>("TilingPGParams", "KALEIDON4_PST_Tiling.txt"),
    Info<TrailPGParams, SetDefaultTrailParams>("TrailPGParams", "KALEIDON4_PST_Trail.txt"),
};

const PGFilterIdentity& PGIdentity(PGIndex index) { return kIdentities[index]; }

const PGRecordInfo& PGRecord(PGIndex index) {
  // A linear search, because rows are kept in slot order, not PGIndex order.
  for (const PGRecordInfo& info : kPGRecords)
    if (info.index == index) return info;
  return kPGRecords.front();  // every PGIndex has a row
}

namespace {

// The slot is the row's offset in kPGRecords. For example, kPGBorder's row is second, which gives
// slot 1.
std::size_t SlotOf(PGIndex index) { return static_cast<std::size_t>(&PGRecord(index) - kPGRecords.data()); }

// Writes the built-in defaults into a cleared record.
void SetDefaults(const PGRecordInfo& info, ParamsHeader& record) {
  if (info.setDefaults != nullptr) {
    // Only records with built-in defaults get a preset file name. The 3D record keeps a cleared
    // header.
    SetPresetFileName(record, info.presetFileName);
    info.setDefaults(record);
  } else {
    RecordOf<_3DTFilterParams>(record).style = -1;
  }
}

}  // namespace

sdk::ErrorCode AllocatePGParamBlocks() {
  for (std::size_t slot = 0; slot < kPGRecords.size(); ++slot) {
    const PGRecordInfo& info = kPGRecords[slot];
    void* block = nullptr;
    // On an error, the blocks already allocated stay in their slots and the later slots are left
    // untouched.
    if (const sdk::ErrorCode error = sBlocks->allocateBlock(info.size, info.blockName, &block)) return error;
    // The block is cleared first, so any field the defaults leave alone reads as zero.
    std::memset(block, 0, info.size);
    SetDefaults(info, *static_cast<ParamsHeader*>(block));
    gGlobals->pgParams[slot] = static_cast<ParamsHeader*>(block);
  }
  return sdk::kNoError;
}

PGRecordCopy PGRecordCopy::OfCurrent(PGIndex index) {
  // The storage is value-initialised and therefore zeroed, which matches the cleared block that
  // AllocatePGParamBlocks starts from.
  PGRecordCopy copy(PGRecord(index).size);
  // This reads the live record through PGParams, so it needs the global record allocated by
  // start-up.
  std::memcpy(copy.storage_.data(), PGParams(index), PGRecord(index).size);
  return copy;
}

PGRecordCopy PGRecordCopy::Defaults(PGIndex index) {
  PGRecordCopy copy(PGRecord(index).size);
  SetDefaults(PGRecord(index), copy.header());
  return copy;
}

ParamsHeader* PGParams(PGIndex index) {
  // Before start-up, gGlobals is null and every index gives null.
  return gGlobals == nullptr ? nullptr : gGlobals->pgParams[SlotOf(index)];
}

}  // namespace kaleidon
