// Writes the default-settings folder that is installed beside the plug-in: one preset file per
// feature holding its built-in defaults as "Default Setting" and "Last Setting".
//
//   kaleidon_default_settings <output folder>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "presets/preset_files.h"
#include "presets/preset_globals.h"
#include "presets/record_table.h"
#include "presets/record_text.h"
#include "presets/records.h"

namespace kaleidon {
namespace {

template <class R>
bool WriteDefaults(const char* fileName, void (*setDefaults)(R&)) {
  R record{};
  SetPresetFileName(record.header, fileName);
  setDefaults(record);
  if (CreatePresetFile(record.header) == sdk::kNoError) return true;
  std::fprintf(stderr, "cannot write %s\n", fileName);
  return false;
}

bool WriteFractalizeDefaults() {
  FractalizeParams record{};
  record.generator = 1;
  SetDefaultFractalizeParams(record);
  // The writer puts the seed of the last fractalize run into "K": none has run, so the seed is 0.
  SetPresetFileName(record.header, "KALEIDON4_PST_Fractalize.txt");
  return CreatePresetFile(record.header) == sdk::kNoError;
}

bool Write3DPathDefaults() {
  for (int style = 0; style < k3DStyleCount; ++style) {
    _3DTFilterParams record{};
    SetPresetFileName(record.header, PresetFileOf3DStyle(style));
    Set3DPathDefaults(record, style);
    if (CreatePresetFile(record.header) != sdk::kNoError) return false;
  }
  return true;
}

// The file that no feature reads: a valid preset file with empty records.
bool WriteUnusedTrailToolFile(const std::filesystem::path& folder) {
  constexpr char kName[] = "KALEIDON4_PST_TrailTool.txt";
  std::string bytes = PresetFileHeaderLine(kName);
  BeginRecord(bytes, "Default Setting");
  BeginRecord(bytes, "Last Setting");
  std::ofstream out(folder / kName, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// The record's defaults as "Default Setting" and "Last Setting", with the keys `leftOut` left out
// of the text.
template <class R>
bool WriteDefaultsWithout(const std::filesystem::path& folder, const char* fileName, void (*setDefaults)(R&),
                          std::initializer_list<std::span<const RecordKey>> rows,
                          std::initializer_list<std::string_view> leftOut) {
  R record{};
  setDefaults(record);
  std::vector<RecordKey> keys;
  for (const std::span<const RecordKey> part : rows)
    for (const RecordKey& key : part)
      if (std::find(leftOut.begin(), leftOut.end(), std::string_view(key.key)) == leftOut.end()) keys.push_back(key);
  std::string bytes = PresetFileHeaderLine(fileName);
  for (const char* name : {"Default Setting", "Last Setting"}) {
    SetPresetName(record.header, name);
    WriteRecordKeys(bytes, record.header, true, keys);
  }
  std::ofstream out(folder / fileName, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// The trail's targets and the symbol path's fade colour are white in the colour model of the
// document the panel opens on: their records leave those colours out, which the readers take as
// that white, so that no colour model's white is written in for every document.
bool WriteTrailDefaults(const std::filesystem::path& folder) {
  return WriteDefaultsWithout<TrailPGParams>(folder, "KALEIDON4_PST_Trail.txt", SetDefaultTrailParams,
                                             {TrailParamKeys()}, {"G", "H"});
}

bool WriteSymbolPathDefaults(const std::filesystem::path& folder) {
  return WriteDefaultsWithout<MetaBrushPGParams>(folder, "KALEIDON5_PST_SymbolPath.txt", SetDefaultMetaBrushParams,
                                                 {MetaBrushLeadingKeys(), MetaBrushTrailingKeys()}, {"F"});
}

int Run(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error || SetPresetFolderPath(folder.string() + "/") != sdk::kNoError) {
    std::fprintf(stderr, "cannot use the folder %s\n", folder.string().c_str());
    return 1;
  }
  const bool written =
      WriteFractalizeDefaults() &&
      WriteDefaults<WarpEffectParams>("KALEIDON5_PST_WarpEffect.txt", SetDefaultWarpEffectParams) &&
      WriteDefaults<WaveEffectParams>("KALEIDON5_PST_WaveEffect.txt", SetDefaultWaveEffectParams) &&
      WriteDefaults<LensEffectParams>("KALEIDON5_PST_LensEffect.txt", SetDefaultLensEffectParams) &&
      WriteDefaults<WarpToolParams>("KALEIDON4_PST_WarpTool.txt", SetDefaultWarpToolParams) &&
      WriteDefaults<WaveToolParams>("KALEIDON4_PST_WaveTool.txt", SetDefaultWaveToolParams) &&
      WriteDefaults<LensToolParams>("KALEIDON4_PST_LensTool.txt", SetDefaultLensToolParams) &&
      WriteDefaults<CraftToolParams>("KALEIDON4_PST_CraftTool.txt", SetDefaultCraftToolParams) &&
      WriteDefaults<RoughToolParams>("KALEIDON4_PST_RoughTool.txt", SetDefaultRoughToolParams) &&
      WriteDefaults<BroomToolParams>("KALEIDON4_PST_BroomTool.txt", SetDefaultBroomToolParams) &&
      WriteUnusedTrailToolFile(folder) && Write3DPathDefaults() &&
      WriteDefaults<BorderPGParams>("KALEIDON4_PST_Border.txt", SetDefaultBorderParams) &&
      WriteDefaults<CirclePGParams>("KALEIDON4_PST_Circle.txt", SetDefaultCircleParams) &&
      WriteDefaults<CutoutPGParams>("KALEIDON4_PST_Cutout.txt", SetDefaultCutoutParams) &&
      WriteDefaults<EmbossPGParams>("KALEIDON4_PST_Emboss.txt", SetDefaultEmbossParams) &&
      WriteDefaults<ExplosionPGParams>("KALEIDON4_PST_Explosion.txt", SetDefaultExplosionParams) &&
      WriteDefaults<FramePGParams>("KALEIDON4_PST_Frame.txt", SetDefaultFrameParams) &&
      WriteDefaults<GalaxyPGParams>("KALEIDON4_PST_Galaxy.txt", SetDefaultGalaxyParams) &&
      WriteDefaults<GenerationPGParams>("KALEIDON4_PST_Generation.txt", SetDefaultGenerationParams) &&
      WriteSymbolPathDefaults(folder) &&
      WriteDefaults<NeonPGParams>("KALEIDON4_PST_Neon.txt", SetDefaultNeonParams) &&
      WriteDefaults<ReflectionsPGParams>("KALEIDON4_PST_Reflections.txt", SetDefaultReflectionsParams) &&
      WriteDefaults<ShadowPGParams>("KALEIDON4_PST_Shadow.txt", SetDefaultShadowParams) &&
      WriteDefaults<TilingPGParams>("KALEIDON4_PST_Tiling.txt", SetDefaultTilingParams) &&
      WriteTrailDefaults(folder);
  return written ? 0 : 1;
}

}  // namespace
}  // namespace kaleidon

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
    return 2;
  }
  return kaleidon::Run(argv[1]);
}
