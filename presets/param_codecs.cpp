/*
 * Maps a preset file name to the functions that write and read a record's text, binding each typed
 * writer and reader to the shared ParamsHeader form. Lookup tests the 3D prefix first, then
 * compares the name with each table entry in turn. FindParamsCodec adds a style check for 3D
 * records, and EncodeParams and DecodeParams act only through it.
 */
#include "presets/param_codecs.h"

#include "presets/record_table.h"
#include "presets/records.h"

namespace kaleidon {
namespace {

// A codec from a record's typed writer and reader.
template <class R, void (*Write)(std::string&, const R&, bool), void (*Read)(std::string_view, R&, PresetIndex)>
constexpr ParamsCodec Codec(const char* presetFileName) {
  // The lambdas capture nothing, since Write and Read are template arguments, so they convert to
  // the function pointers the codec holds; each passes the header on as an R through RecordOf.
  return {presetFileName, [](std::string& text, ParamsHeader& h, bool withName) { Write(text, RecordOf<R>(h), withName); },
          [](std::string_view text, ParamsHeader& h, PresetIndex index) { Read(text, RecordOf<R>(h), index); }};
}

// Shared by every 3D style's file and found by prefix, so its own file name is left empty.
constexpr ParamsCodec k3DPathCodec = Codec<_3DTFilterParams, Write3DPathParams, Read3DPathParams>("");
// Any name starting so, even one of no style, gets the 3D codec from FindParamsCodecOfFile.
constexpr char k3DPathPrefix[] = "KALEIDON4_PST_3D";

// Fractalize's writer takes no name flag and the trail reader no index, so those two entries are
// written out by hand; the trail-tool file has no entry here, so its lookup gives null.
constexpr ParamsCodec kCodecs[] = {
    {"KALEIDON4_PST_Fractalize.txt",
     [](std::string& text, ParamsHeader& h, bool) { WriteFractalizeParams(text, RecordOf<FractalizeParams>(h)); },
     [](std::string_view text, ParamsHeader& h, PresetIndex index) {
       ReadFractalizeParams(text, RecordOf<FractalizeParams>(h), index);
     }},
    Codec<WarpEffectParams, WriteWarpEffectParams, ReadWarpEffectParams>("KALEIDON5_PST_WarpEffect.txt"),
    Codec<WaveEffectParams, WriteWaveEffectParams, ReadWaveEffectParams>("KALEIDON5_PST_WaveEffect.txt"),
    Codec<LensEffectParams, WriteLensEffectParams, ReadLensEffectParams>("KALEIDON5_PST_LensEffect.txt"),
    Codec<WarpToolParams, WriteWarpToolParams, ReadWarpToolParams>("KALEIDON4_PST_WarpTool.txt"),
    Codec<WaveToolParams, WriteWaveToolParams, ReadWaveToolParams>("KALEIDON4_PST_WaveTool.txt"),
    Codec<LensToolParams, WriteLensToolParams, ReadLensToolParams>("KALEIDON4_PST_LensTool.txt"),
    Codec<CraftToolParams, WriteCraftToolParams, ReadCraftToolParams>("KALEIDON4_PST_CraftTool.txt"),
    Codec<RoughToolParams, WriteRoughToolParams, ReadRoughToolParams>("KALEIDON4_PST_RoughTool.txt"),
    Codec<BroomToolParams, WriteBroomToolParams, ReadBroomToolParams>("KALEIDON4_PST_BroomTool.txt"),
    Codec<BorderPGParams, WriteBorderParams, ReadBorderParams>("KALEIDON4_PST_Border.txt"),
    Codec<CirclePGParams, WriteCircleParams, ReadCircleParams>("KALEIDON4_PST_Circle.txt"),
    Codec<CutoutPGParams, WriteCutoutParams, ReadCutoutParams>("KALEIDON4_PST_Cutout.txt"),
    Codec<EmbossPGParams, WriteEmbossParams, ReadEmbossParams>("KALEIDON4_PST_Emboss.txt"),
    Codec<ExplosionPGParams, WriteExplosionParams, ReadExplosionParams>("KALEIDON4_PST_Explosion.txt"),
    Codec<FramePGParams, WriteFrameParams, ReadFrameParams>("KALEIDON4_PST_Frame.txt"),
    Codec<GalaxyPGParams, WriteGalaxyParams, ReadGalaxyParams>("KALEIDON4_PST_Galaxy.txt"),
    Codec<GenerationPGParams, WriteGenerationParams, ReadGenerationParams>("KALEIDON4_PST_Generation.txt"),
    Codec<MetaBrushPGParams, WriteMetaBrushParams, ReadMetaBrushParams>("KALEIDON5_PST_SymbolPath.txt"),
    Codec<NeonPGParams, WriteNeonParams, ReadNeonParams>("KALEIDON4_PST_Neon.txt"),
    Codec<ReflectionsPGParams, WriteReflectionsParams, ReadReflectionsParams>("KALEIDON4_PST_Reflections.txt"),
    Codec<ShadowPGParams, WriteShadowParams, ReadShadowParams>("KALEIDON4_PST_Shadow.txt"),
    Codec<TilingPGParams, WriteTilingParams, ReadTilingParams>("KALEIDON4_PST_Tiling.txt"),
    {"KALEIDON4_PST_Trail.txt",
     [](std::string& text, ParamsHeader& h, bool withName) { WriteTrailParams(text, RecordOf<TrailPGParams>(h), withName); },
     [](std::string_view text, ParamsHeader& h, PresetIndex) { ReadTrailParams(text, RecordOf<TrailPGParams>(h)); }},
    Codec<PrefsData, WritePrefsData, ReadPrefsData>("KALEIDON6_PST_Prefs.txt"),
};

}  // namespace

const ParamsCodec* FindParamsCodecOfFile(std::string_view presetFileName) {
  if (presetFileName.starts_with(k3DPathPrefix)) return &k3DPathCodec;
  for (const ParamsCodec& codec : kCodecs) {
    // Compares contents, not pointers: the entry's name is taken as a string_view.
    if (presetFileName == codec.presetFileName) return &codec;
  }
  return nullptr;
}

const ParamsCodec* FindParamsCodec(const ParamsHeader& record) {
  const std::string_view name = PresetFileNameOf(record);
  if (name.starts_with(k3DPathPrefix)) {
    // Only the file of the record's own style: a record of another style stays out of it.
    const char* styleFile = PresetFileOf3DStyle(RecordOf<const _3DTFilterParams>(record).style);
    // A record named by the 3DTwist file whose style maps to another file, or to none, gets null.
    if (styleFile == nullptr || name != styleFile) return nullptr;
  }
  return FindParamsCodecOfFile(name);
}

bool EncodeParams(std::string& text, ParamsHeader& record) {
  const ParamsCodec* codec = FindParamsCodec(record);
  if (codec == nullptr) return false;
  // Always with the preset name on the header line, as files take it; with no codec, text is never
  // touched.
  codec->write(text, record, true);
  return true;
}

bool DecodeParams(std::string_view text, ParamsHeader& record, PresetIndex index) {
  const ParamsCodec* codec = FindParamsCodec(record);
  if (codec == nullptr) return false;
  // The index goes to the reader, which may ignore it, as the trail reader does.
  codec->read(text, record, index);
  return true;
}

}  // namespace kaleidon
