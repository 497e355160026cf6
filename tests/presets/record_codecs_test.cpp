// The feature codecs: every record survives a write and a read, and each reader applies its own
// rules for missing keys, for "Default Setting" and for values no panel offers.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <numbers>
#include <optional>
#include <regex>
#include <string>

#include "platform/win/machine.h"
#include "presets/param_codecs.h"
#include "presets/preset_globals.h"
#include "presets/record_table.h"
#include "presets/records.h"

namespace kaleidon {
namespace {

template <class R>
R NewRecord(const char* fileName) {
  R record{};
  SetPresetFileName(record.header, fileName);
  SetPresetName(record.header, "Preset 1");
  return record;
}

template <class R>
std::string Encode(R& record) {
  std::string text;
  EXPECT_TRUE(EncodeParams(text, record.header));
  return text;
}

// Decodes `text` into a record whose fields start as `background` bytes.
template <class R>
R DecodeOver(const std::string& text, const R& like, unsigned char background, PresetIndex index = 0) {
  R record;
  std::memset(static_cast<void*>(&record), background, sizeof record);
  record.header = like.header;
  if constexpr (std::is_same_v<R, _3DTFilterParams>) record.style = like.style;
  EXPECT_TRUE(DecodeParams(text, record.header, index));
  return record;
}

// Written, read back into an empty record and written again, a record gives the same text and the
// same bytes; reading does not depend on what the fields held before.
template <class R>
void ExpectRoundTrip(const char* fileName, void (*setDefaults)(R&)) {
  SCOPED_TRACE(fileName);
  R original = NewRecord<R>(fileName);
  setDefaults(original);
  const std::string text = Encode(original);

  R first = DecodeOver(text, original, 0x00);
  EXPECT_EQ(Encode(first), text);
  R second = DecodeOver(Encode(first), original, 0x00);
  EXPECT_EQ(std::memcmp(&first, &second, sizeof first), 0) << "the record changed on its way through the text";
  R overGarbage = DecodeOver(text, original, 0x5A);
  EXPECT_EQ(Encode(overGarbage), text);
}

void SetFractalizeDefaults(FractalizeParams& record) {
  record.generator = 7;
  SetDefaultFractalizeParams(record);
}
void SetScrewDefaults(_3DTFilterParams& record) { Set3DPathDefaults(record, 3); }

// A text read into a record, written and read again gives the same text and the same record,
// whether it is read into the record it came from or into an empty one.
template <class R>
void ExpectAFixedPoint(const char* fileName, const std::string& text) {
  SCOPED_TRACE(text);
  R record = NewRecord<R>(fileName);
  EXPECT_TRUE(DecodeParams(text, record.header, 0));
  const std::string written = Encode(record);
  R again = record;
  EXPECT_TRUE(DecodeParams(written, again.header, 0));
  EXPECT_EQ(Encode(again), written);
  R fresh = NewRecord<R>(fileName);
  EXPECT_TRUE(DecodeParams(written, fresh.header, 0));
  EXPECT_EQ(std::memcmp(&again, &fresh, sizeof again), 0) << written;
}

// Texts no writer makes: an older tiling record (no "L") whose relative spacings lie past every
// panel's range, counts a guard holds, counts below 1 and an angle past a turn.
TEST(RecordCodecs, AReadRecordWrittenAndReadAgainStaysTheSame) {
  for (const char* text : {"$\t\r\nC\t0\r\nD\t-99999\r\nE\t99999\r\n", "$\t\r\nC\t1\r\nD\t-99999\r\n",
                           "$\t\r\nA\t0\r\nB\t-7\r\nI\t1e300\r\nL\t1\r\n"})
    ExpectAFixedPoint<TilingPGParams>("KALEIDON4_PST_Tiling.txt", text);
  ExpectAFixedPoint<NeonPGParams>("KALEIDON4_PST_Neon.txt", "$\t\r\nA\t0\r\nE\t-3\r\nO\t-9\r\nG\t100\r\n");
  ExpectAFixedPoint<BorderPGParams>("KALEIDON4_PST_Border.txt", "$\t\r\nD\t-5\r\nA\t-7\r\nG\t9\r\n");
  ExpectAFixedPoint<LensToolParams>("KALEIDON4_PST_LensTool.txt", "$\t\r\nE\t0\r\nL\t1e9\r\n");
}

TEST(RecordCodecs, EveryRecordSurvivesItsText) {
  *GetPresetGlobals().fractalizeSeed = 4321;
  ExpectRoundTrip<FractalizeParams>("KALEIDON4_PST_Fractalize.txt", SetFractalizeDefaults);
  ExpectRoundTrip<WarpEffectParams>("KALEIDON5_PST_WarpEffect.txt", SetDefaultWarpEffectParams);
  ExpectRoundTrip<WaveEffectParams>("KALEIDON5_PST_WaveEffect.txt", SetDefaultWaveEffectParams);
  ExpectRoundTrip<LensEffectParams>("KALEIDON5_PST_LensEffect.txt", SetDefaultLensEffectParams);
  ExpectRoundTrip<WarpToolParams>("KALEIDON4_PST_WarpTool.txt", SetDefaultWarpToolParams);
  ExpectRoundTrip<WaveToolParams>("KALEIDON4_PST_WaveTool.txt", SetDefaultWaveToolParams);
  ExpectRoundTrip<LensToolParams>("KALEIDON4_PST_LensTool.txt", SetDefaultLensToolParams);
  ExpectRoundTrip<CraftToolParams>("KALEIDON4_PST_CraftTool.txt", SetDefaultCraftToolParams);
  ExpectRoundTrip<RoughToolParams>("KALEIDON4_PST_RoughTool.txt", SetDefaultRoughToolParams);
  ExpectRoundTrip<BroomToolParams>("KALEIDON4_PST_BroomTool.txt", SetDefaultBroomToolParams);
  ExpectRoundTrip<_3DTFilterParams>("KALEIDON4_PST_3DScrew.txt", SetScrewDefaults);
  ExpectRoundTrip<BorderPGParams>("KALEIDON4_PST_Border.txt", SetDefaultBorderParams);
  ExpectRoundTrip<CirclePGParams>("KALEIDON4_PST_Circle.txt", SetDefaultCircleParams);
  ExpectRoundTrip<CutoutPGParams>("KALEIDON4_PST_Cutout.txt", SetDefaultCutoutParams);
  ExpectRoundTrip<EmbossPGParams>("KALEIDON4_PST_Emboss.txt", SetDefaultEmbossParams);
  ExpectRoundTrip<ExplosionPGParams>("KALEIDON4_PST_Explosion.txt", SetDefaultExplosionParams);
  ExpectRoundTrip<FramePGParams>("KALEIDON4_PST_Frame.txt", SetDefaultFrameParams);
  ExpectRoundTrip<GalaxyPGParams>("KALEIDON4_PST_Galaxy.txt", SetDefaultGalaxyParams);
  ExpectRoundTrip<GenerationPGParams>("KALEIDON4_PST_Generation.txt", SetDefaultGenerationParams);
  ExpectRoundTrip<MetaBrushPGParams>("KALEIDON5_PST_SymbolPath.txt", SetDefaultMetaBrushParams);
  ExpectRoundTrip<NeonPGParams>("KALEIDON4_PST_Neon.txt", SetDefaultNeonParams);
  ExpectRoundTrip<ReflectionsPGParams>("KALEIDON4_PST_Reflections.txt", SetDefaultReflectionsParams);
  ExpectRoundTrip<ShadowPGParams>("KALEIDON4_PST_Shadow.txt", SetDefaultShadowParams);
  ExpectRoundTrip<TilingPGParams>("KALEIDON4_PST_Tiling.txt", SetDefaultTilingParams);
  ExpectRoundTrip<TrailPGParams>("KALEIDON4_PST_Trail.txt", SetDefaultTrailParams);
  ExpectRoundTrip<PrefsData>("KALEIDON6_PST_Prefs.txt", SetDefaultPrefsData);
}

TEST(RecordCodecs, WritersFollowTheirKeyOrder) {
  CirclePGParams circle = NewRecord<CirclePGParams>("KALEIDON4_PST_Circle.txt");
  SetDefaultCircleParams(circle);
  circle.seed = 99;
  EXPECT_EQ(Encode(circle),
            "$\tPreset 1\r\nA\t12\r\nB\t0\r\nC\t3\r\nD\t-36.000000\r\nE\t0.000000\r\nF\t1\r\nG\t1.000000\r\nH\t0\r\n"
            "I\t0\r\nJ\t0.100000\r\nK\t0.087266\r\nL\t0\r\nM\t0\r\nN\t0.100000\r\nO\t0.087266\r\nP\t0\r\nQ\t0\r\n"
            "R\t0.100000\r\nS\t0.087266\r\nT\t0\r\nV\t99\r\nW\t0\r\nX\t0\r\n");

  RoughToolParams rough = NewRecord<RoughToolParams>("KALEIDON4_PST_RoughTool.txt");
  SetDefaultRoughToolParams(rough);
  EXPECT_EQ(Encode(rough), "$\tPreset 1\r\nA\t0\r\nB\t100.000000\r\nD\t0\r\nE\t0\r\nF\t4.000000\r\nG\t0\r\n");

  std::string keys;
  TilingPGParams tiling = NewRecord<TilingPGParams>("KALEIDON4_PST_Tiling.txt");
  const std::string text = Encode(tiling);
  for (size_t line = text.find("\r\n") + 2; line < text.size(); line = text.find("\r\n", line) + 2) {
    keys += text.substr(line, text.find('\t', line) - line) + " ";
  }
  EXPECT_EQ(keys, "A B C D E F F2 G H I J K L M N O P Q R S T U V W X Y a b c d f g h i j k ");
}

TEST(RecordCodecs, SymbolPathCarriesItsResultOnlyOnLiveObjects) {
  MetaBrushPGParams record = NewRecord<MetaBrushPGParams>("KALEIDON5_PST_SymbolPath.txt");
  SetDefaultMetaBrushParams(record);
  record.instanceCount = 17;
  const std::string preset = Encode(record);
  std::string live;
  FindParamsCodec(record.header)->write(live, record.header, false);
  EXPECT_EQ(preset.find("\r\nM\t"), std::string::npos);
  EXPECT_NE(live.find("\r\nL\t0\r\nM\t17\r\nO\t"), std::string::npos);
  EXPECT_TRUE(live.starts_with("$\t\r\n"));

  MetaBrushPGParams read = record;
  read.reproduceRandom = 0;
  DecodeParams(preset, read.header, 0);
  EXPECT_EQ(read.instanceCount, -1);
  EXPECT_EQ(read.reproduceRandom, 1);
  DecodeParams(live, read.header, kLiveObjectRecord);
  EXPECT_EQ(read.instanceCount, 17);
  DecodeParams("$\t\r\n", read.header, 0);
  EXPECT_EQ(read.randomSeed, -1);
  EXPECT_EQ(read.fadeToTransparent, 0);
  EXPECT_EQ(read.fadeToColor, 1);
}

TEST(RecordCodecs, DefaultSettingRules) {
  // Border: the automatic stroke style and uniting are fixed, whatever the file says.
  BorderPGParams border = NewRecord<BorderPGParams>("KALEIDON4_PST_Border.txt");
  DecodeParams("$\tDefault Setting\r\nC\t2\r\nL\t0\r\nM\t1\r\n", border.header, kDefaultSetting);
  EXPECT_EQ(border.stepMode, 2);
  EXPECT_EQ(border.autoStrokeStyle, 1);
  EXPECT_EQ(border.uniteOverlaps, 0);

  // Fractalize: the built-in defaults, the generator kept.
  FractalizeParams fractalize = NewRecord<FractalizeParams>("KALEIDON4_PST_Fractalize.txt");
  fractalize.generator = 9;
  fractalize.level = 5;
  DecodeParams("$\tDefault Setting\r\nA\t2\r\nC\t3\r\n", fractalize.header, kDefaultSetting);
  EXPECT_EQ(fractalize.generator, 9);
  EXPECT_EQ(fractalize.level, 1);
  EXPECT_EQ(fractalize.genHeight, 100);
  EXPECT_EQ(fractalize.unevenGen_f, 1);

  // Warp tool: style kept, perspective on, four steps; the rest from the record.
  WarpToolParams warp = NewRecord<WarpToolParams>("KALEIDON4_PST_WarpTool.txt");
  warp.style = 7;
  DecodeParams("$\tDefault Setting\r\nA\t3\r\nB\t0.2\r\nC\t0\r\nD\t1\r\nE\t2\r\nF\t30\r\nG\t9\r\n", warp.header,
               kDefaultSetting);
  EXPECT_EQ(warp.style, 7);
  EXPECT_EQ(warp.marginRatio, 0.2);
  EXPECT_EQ(warp.perspective, 1);
  EXPECT_EQ(warp.traceOn, 1);
  EXPECT_EQ(warp.traceMode, 2);
  EXPECT_EQ(warp.traceInterval, 30);
  EXPECT_EQ(warp.traceSteps, 4.0);

  // Rough and broom read their mode also for "Default Setting".
  RoughToolParams rough = NewRecord<RoughToolParams>("KALEIDON4_PST_RoughTool.txt");
  DecodeParams("$\tDefault Setting\r\nA\t1\r\nF\t9\r\n", rough.header, kDefaultSetting);
  EXPECT_EQ(rough.lineMode, 1);
  EXPECT_EQ(rough.traceSteps, 4.0);

  // Preferences: every option off.
  PrefsData prefs = NewRecord<PrefsData>("KALEIDON6_PST_Prefs.txt");
  DecodeParams("$\tDefault Setting\r\nA\t1\r\nB\t1\r\nC\t1\r\n", prefs.header, kDefaultSetting);
  EXPECT_EQ(prefs.optionA + prefs.optionB + prefs.optionC, 0);

  // Tiling: the record is read, then both spacings are 0.
  TilingPGParams tiling = NewRecord<TilingPGParams>("KALEIDON4_PST_Tiling.txt");
  DecodeParams("$\tDefault Setting\r\nA\t3\r\nD\t0.4\r\nE\t0.6\r\nL\t1\r\n", tiling.header, kDefaultSetting);
  EXPECT_EQ(tiling.columns, 3);
  EXPECT_EQ(tiling.spacingH, 0);
  EXPECT_EQ(tiling.spacingV, 0);

  // Generation: the feed that suits the unit.
  GenerationPGParams generation = NewRecord<GenerationPGParams>("KALEIDON4_PST_Generation.txt");
  DecodeParams("$\tDefault Setting\r\nB\t1\r\nC\t5\r\n", generation.header, kDefaultSetting);
  EXPECT_EQ(generation.feed, 30.0);

  // Frame: the built-in defaults with a fresh seed.
  win::setTickCount(0x80000010u);
  FramePGParams frame = NewRecord<FramePGParams>("KALEIDON4_PST_Frame.txt");
  DecodeParams("$\tDefault Setting\r\nA\t3\r\n", frame.header, kDefaultSetting);
  EXPECT_EQ(frame.horizontalCopies, 12);
  EXPECT_EQ(frame.verticalCopies, 8);
  EXPECT_EQ(frame.direction, 1);
  EXPECT_EQ(frame.placeAtCorners, 1);
  EXPECT_EQ(frame.seed, 0x10);
}

TEST(RecordCodecs, The3DDefaultsFollowTheCurrentStyle) {
  *GetPresetGlobals().current3DStyle = 3;
  _3DTFilterParams record = NewRecord<_3DTFilterParams>("KALEIDON4_PST_3DScrew.txt");
  record.style = 3;
  record.originOffset = {4, 5};
  DecodeParams("$\tDefault Setting\r\nA\t3\r\nC\t1\r\nJ\t2\r\n", record.header, kDefaultSetting);
  EXPECT_EQ(record.style, 3);
  EXPECT_EQ(record.styleParams[0], 720);
  EXPECT_EQ(record.styleParams[2], 100);
  EXPECT_EQ(record.outputAngles[0], 30);
  EXPECT_EQ(record.stage, 1);
  EXPECT_EQ(record.originOffset.h, 0);
  EXPECT_EQ(PresetNameOf(record.header), "");
  *GetPresetGlobals().current3DStyle = -1;
}

TEST(RecordCodecs, A3DRecordOfAnotherStylesFileIsNeitherWrittenNorRead) {
  _3DTFilterParams record = NewRecord<_3DTFilterParams>("KALEIDON4_PST_3DArc.txt");
  Set3DPathDefaults(record, 0);
  std::string text = "unchanged";
  EXPECT_FALSE(EncodeParams(text, record.header));
  EXPECT_EQ(text, "unchanged");
  EXPECT_FALSE(DecodeParams("$\t\r\nM\t50\r\n", record.header, 0));
  EXPECT_EQ(record.perspective, 35);
  record.style = -1;
  EXPECT_EQ(FindParamsCodec(record.header), nullptr);
  EXPECT_NE(FindParamsCodecOfFile("KALEIDON4_PST_3DArc.txt"), nullptr);
}

TEST(RecordCodecs, UnknownFilesHaveNoCodec) {
  PrefsData record = NewRecord<PrefsData>("KALEIDON4_PST_TrailTool.txt");
  record.optionA = 1;
  std::string text;
  EXPECT_FALSE(EncodeParams(text, record.header));
  EXPECT_TRUE(text.empty());
  EXPECT_FALSE(DecodeParams("$\t\r\nA\t0\r\n", record.header, 0));
  EXPECT_EQ(record.optionA, 1);
}

TEST(RecordCodecs, MissingKeysOfOlderRecords) {
  CirclePGParams circle = NewRecord<CirclePGParams>("KALEIDON4_PST_Circle.txt");
  std::memset(&circle.count, 0x11, sizeof circle - sizeof circle.header);
  DecodeParams("$\t\r\nA\t6\r\n", circle.header, 0);
  EXPECT_EQ(circle.count, 6);
  EXPECT_EQ(circle.seed, -1);
  EXPECT_EQ(circle.anchorRadialOn, 0);
  EXPECT_EQ(circle.outRadial, 0.1);
  EXPECT_DOUBLE_EQ(circle.inAngular, 5 * std::numbers::pi / 180);
  EXPECT_EQ(circle.reverseOrder, 0);
  EXPECT_EQ(circle.randomOn, 0);
  EXPECT_EQ(circle.reproduceRandom, 1);

  FramePGParams frame = NewRecord<FramePGParams>("KALEIDON4_PST_Frame.txt");
  DecodeParams("$\t\r\nJ\t0\r\n", frame.header, 0);
  EXPECT_EQ(frame.reverseOrder, 1);
  EXPECT_EQ(frame.seed, -1);
  DecodeParams("$\t\r\nJ\t1\r\nZ\t1\r\n", frame.header, 0);
  EXPECT_EQ(frame.reverseOrder, 1);
  DecodeParams("$\t\r\n", frame.header, 0);
  EXPECT_EQ(frame.stackInOrder, 1);
  EXPECT_EQ(frame.reverseOrder, 0);

  ExplosionPGParams explosion = NewRecord<ExplosionPGParams>("KALEIDON4_PST_Explosion.txt");
  explosion.fadeMode = 2;
  explosion.opacity = 0.5;
  DecodeParams("$\t\r\n", explosion.header, 0);
  EXPECT_EQ(explosion.seed, -1);
  EXPECT_EQ(explosion.fadeMode, 0);
  EXPECT_EQ(explosion.opacity, 0);

  NeonPGParams neon = NewRecord<NeonPGParams>("KALEIDON4_PST_Neon.txt");
  DecodeParams("$\tPreset\r\nA\t2\r\n", neon.header, 0);
  EXPECT_EQ(neon.autoLineStyle, 1);
  EXPECT_EQ(neon.glowOn, 0);
  EXPECT_EQ(neon.glowWidth, 0.5);
  EXPECT_EQ(neon.glowContrast, 0.5);
  EXPECT_EQ(neon.uniteOverlaps, 0);

  TrailPGParams trail = NewRecord<TrailPGParams>("KALEIDON4_PST_Trail.txt");
  DecodeParams("$\t\r\nH\t0,0.000000,0.000000,0.000000,0.000000\r\n", trail.header, 0);
  EXPECT_EQ(trail.opacityTarget, 1.0);
  EXPECT_EQ(trail.showCenterPoint, 1);

  win::setTickCount(0x80000007u);
  FractalizeParams fractalize = NewRecord<FractalizeParams>("KALEIDON4_PST_Fractalize.txt");
  DecodeParams("$\t\r\nE\t12.5\r\n", fractalize.header, 0);
  EXPECT_EQ(fractalize.uneven_f, 1);
  EXPECT_EQ(fractalize.seed, 7);
  DecodeParams("$\t\r\nE\t0\r\n", fractalize.header, 0);
  EXPECT_EQ(fractalize.uneven_f, 0);

  WarpEffectParams warp = NewRecord<WarpEffectParams>("KALEIDON5_PST_WarpEffect.txt");
  DecodeParams("$\t\r\nA\t4\r\n", warp.header, 0);
  EXPECT_EQ(warp.perspective_f, 1);
  warp.perspective_f = 0;
  DecodeParams("$\t\r\nA\t6\r\nF\t0\r\n", warp.header, kDefaultSetting);
  EXPECT_EQ(warp.transform, 4);
  EXPECT_EQ(warp.perspective_f, 1);
}

TEST(RecordCodecs, TilingReadsRecordsOfTheOlderFormat) {
  TilingPGParams tiling = NewRecord<TilingPGParams>("KALEIDON4_PST_Tiling.txt");
  DecodeParams("$\t\r\nC\t0\r\nD\t1.2\r\nE\t1.5\r\nF\t1\r\nG\t1.2\r\nH\t0\r\n", tiling.header, 0);
  EXPECT_DOUBLE_EQ(tiling.spacingH, 0.2);
  EXPECT_DOUBLE_EQ(tiling.spacingV, 0.5);
  EXPECT_EQ(tiling.checkerboard, 0);
  EXPECT_EQ(tiling.stackingV, 1);
  EXPECT_EQ(tiling.scaleHOn, 1);
  EXPECT_EQ(tiling.scaleVOn, 0);
  EXPECT_EQ(tiling.seed, -1);
  EXPECT_EQ(tiling.seedFixed, 1);
  EXPECT_EQ(tiling.offsetRatio, 0.5);
  EXPECT_EQ(tiling.randomScaleMax, 1.5);

  DecodeParams("$\t\r\nC\t1\r\nD\t1.2\r\nE\t1.5\r\nL\t0\r\n", tiling.header, 0);
  EXPECT_EQ(tiling.spacingH, 1.2);  // absolute spacings stay as read
}

TEST(RecordCodecs, BrushesNeverTraceStepByStepWhileSweeping) {
  CraftToolParams craft = NewRecord<CraftToolParams>("KALEIDON4_PST_CraftTool.txt");
  DecodeParams("$\t\r\nA\t1\r\nE\t3\r\n", craft.header, 0);
  EXPECT_EQ(craft.traceMode, 0);
  BroomToolParams broom = NewRecord<BroomToolParams>("KALEIDON4_PST_BroomTool.txt");
  DecodeParams("$\t\r\nA\t1\r\nF\t3\r\n", broom.header, kDefaultSetting);
  EXPECT_EQ(broom.traceMode, 0);
  DecodeParams("$\t\r\nA\t2\r\nF\t3\r\n", broom.header, 0);
  EXPECT_EQ(broom.traceMode, 3);
}

TEST(RecordCodecs, TheFractalizeTextCarriesTheSeedOfTheLastRun) {
  *GetPresetGlobals().fractalizeSeed = 777;
  FractalizeParams record = NewRecord<FractalizeParams>("KALEIDON4_PST_Fractalize.txt");
  record.generator = 1;
  SetDefaultFractalizeParams(record);
  record.seed = 5;
  const std::string text = Encode(record);
  EXPECT_NE(text.find("\r\nI\t0\r\nK\t777\r\nL\t"), std::string::npos);
  EXPECT_EQ(record.seed, 777);
  EXPECT_EQ(text.find("\r\nJ\t"), std::string::npos);
}

// The one gate of a row's numbers: a number the panel would not offer is taken, a guard holds
// what its feature cannot take, a row held to its range holds it as the panel does (in the
// record's units), a choice its feature names no other value of is refused, and nothing that is
// not finite passes.
TEST(RecordCodecs, TheGateKeepsGuardsAndRefusesByTheRow) {
  struct Row {
    const char* key;
    int32_t count;
  };
  constexpr RecordKey plain = KALEIDON_KEY(Row, "A", RecordInt, count).Whole(1, 32767);
  constexpr RecordKey guarded = KALEIDON_KEY(Row, "A", RecordInt, count).Whole(1, 32767).Guard(1, kUnbounded);
  constexpr RecordKey choice = KALEIDON_KEY(Row, "A", RecordInt, count).OneOf(0, 2);
  constexpr RecordKey other = KALEIDON_KEY(Row, "A", RecordInt, count).OneOfOrOther(0, 2);
  constexpr RecordKey held = KALEIDON_KEY(Row, "A", RecordInt, count).Whole(2, 32767).HeldToRange();
  struct Share {
    const char* key;
    double fraction;
  };
  constexpr RecordKey share = KALEIDON_KEY(Share, "A", RecordReal, fraction).Percent(0, 20000).HeldToRange();
  struct Case {
    const RecordKey* row;
    double value;
    std::optional<double> admitted;
  };
  const Case cases[] = {
      {&plain, 0, 0},         {&plain, -5, -5},       {&plain, 1e12, 1e12},   {&plain, 0.5, 0.5},
      {&guarded, 0, 1},       {&guarded, -5, 1},      {&guarded, 1e12, 1e12}, {&choice, 2, 2},
      {&choice, 5, std::nullopt}, {&choice, -1, std::nullopt}, {&other, 5, 5},  {&other, -1, -1},
      {&held, 0, 2},          {&held, -5, 2},         {&held, 1e12, 32767},   {&held, 7, 7},
      {&share, -0.5, 0},      {&share, 300, 200},     {&share, 1.5, 1.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(AdmitValue(*c.row, c.value), c.admitted);
  }
  for (const RecordKey* row : {&plain, &guarded, &choice, &other, &held, &share}) {
    for (const double none : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
      EXPECT_EQ(AdmitValue(*row, none), std::nullopt);
  }
  // A choice is recorded enumerated whether or not its feature names other values.
  EXPECT_EQ(choice.Action("abcd").actionType, sdk::kActionEnumerated);
  EXPECT_EQ(other.Action("abcd").actionType, sdk::kActionEnumerated);
  EXPECT_EQ(guarded.Action("abcd").actionType, sdk::kActionInteger);
}

// What the records' readers keep of numbers no panel offers, and what their guards hold.
TEST(RecordCodecs, ReadersKeepWhatTheFeaturesDefineAndGuardTheRest) {
  CirclePGParams circle = NewRecord<CirclePGParams>("KALEIDON4_PST_Circle.txt");
  SetDefaultCircleParams(circle);
  DecodeParams("$\t\r\nA\t100000\r\nC\t99\r\nK\t9.424778\r\n", circle.header, 0);
  EXPECT_EQ(circle.count, 100000);
  EXPECT_EQ(circle.basePoint, 3);  // a base point off the nine has no ring centre: not taken
  EXPECT_DOUBLE_EQ(circle.anchorAngular, 9.424778);
  DecodeParams("$\t\r\nA\t-4\r\n", circle.header, 0);
  EXPECT_EQ(circle.count, -4);

  FramePGParams frame = NewRecord<FramePGParams>("KALEIDON4_PST_Frame.txt");
  SetDefaultFrameParams(frame);
  DecodeParams("$\t\r\nA\t-5\r\nB\t0\r\nD\t2\r\nI\t7\r\nE\t-3\r\n", frame.header, 0);
  EXPECT_EQ(frame.horizontalCopies, -5);
  EXPECT_EQ(frame.verticalCopies, 0);
  EXPECT_EQ(frame.spacingUnit, 0);  // the generator and the recording disagree on a third unit: not taken
  EXPECT_EQ(frame.direction, 7);    // clockwise, as every direction but counter-clockwise
  EXPECT_EQ(frame.sideStep, -3);

  _3DTFilterParams path3d = NewRecord<_3DTFilterParams>("KALEIDON4_PST_3DRotate.txt");
  Set3DPathDefaults(path3d, 0);
  DecodeParams("$\t\r\nA\t99\r\nN\t7\r\nG\t-725\r\nM\t150\r\n", path3d.header, 0);
  EXPECT_EQ(path3d.style, 0);
  EXPECT_EQ(path3d.stage, 0);
  EXPECT_EQ(path3d.inputAngles[0], -725);
  EXPECT_EQ(path3d.perspective, 100);  // held: the viewer stays outside the art

  FractalizeParams fractalize = NewRecord<FractalizeParams>("KALEIDON4_PST_Fractalize.txt");
  fractalize.generator = 4;
  fractalize.level = 2;
  DecodeParams("$\t\r\nA\t0\r\nC\t15\r\nL\t250\r\nD\t1000\r\nB\t-1e300\r\n", fractalize.header, 0);
  EXPECT_EQ(fractalize.generator, 0);  // drawn as shape 1
  EXPECT_EQ(fractalize.level, 14);     // the dialog's ranges, as it shows them
  EXPECT_EQ(fractalize.gapSpaceRatio, 100);
  EXPECT_EQ(fractalize.density, 144);
  EXPECT_EQ(fractalize.genHeight, -20000);
  DecodeParams("$\t\r\nC\t99999999999\r\n", fractalize.header, 0);
  EXPECT_EQ(fractalize.level, 14);  // held at the field type's end, then at the dialog's
  DecodeParams("$\t\r\nF\t5\r\n", fractalize.header, 0);
  EXPECT_EQ(fractalize.unevenUnit, 1);  // points, as the dialog shows every unit but 0
  DecodeParams("$\t\r\nF\t0\r\n", fractalize.header, 0);
  EXPECT_EQ(fractalize.unevenUnit, 0);

  MetaBrushPGParams symbol = NewRecord<MetaBrushPGParams>("KALEIDON5_PST_SymbolPath.txt");
  SetDefaultMetaBrushParams(symbol);
  DecodeParams("$\t\r\nV2\t3\r\nQ2\t1\r\nE\t0\r\nW\t9\r\nP\t-4.712389\r\n", symbol.header, 0);
  EXPECT_EQ(symbol.colorMode, 2);
  EXPECT_EQ(symbol.periodCount, 2u);
  EXPECT_EQ(symbol.fadeSteps, 1);
  EXPECT_EQ(symbol.rowMode[0], 0);
  EXPECT_DOUBLE_EQ(symbol.angle, -4.712389);

  NeonPGParams neon = NewRecord<NeonPGParams>("KALEIDON4_PST_Neon.txt");
  SetDefaultNeonParams(neon);
  DecodeParams("$\t\r\nA\t0\r\nE\t0\r\nI\t3\r\nO\t-2\r\nC\t-1\r\nK\t1e9\r\n", neon.header, 0);
  // Every number as the panel holds it: a live object never comes out empty.
  EXPECT_EQ(neon.trackCount, 1);
  EXPECT_EQ(neon.stepCount, 2);
  EXPECT_EQ(neon.shadowDensity, 1);
  EXPECT_EQ(neon.glowWidth, 0);
  EXPECT_EQ(neon.contrast, 0);
  EXPECT_EQ(neon.shadowOffset, 16383);
  DecodeParams("$\t\r\nA\t-99999999999\r\n", neon.header, 0);
  EXPECT_EQ(neon.trackCount, 1);  // held at the field type's end, then at the guard

  TilingPGParams tiling = NewRecord<TilingPGParams>("KALEIDON4_PST_Tiling.txt");
  SetDefaultTilingParams(tiling);
  DecodeParams("$\t\r\nA\t0\r\nB\t99999\r\nC\t4\r\nD\t-99999\r\nL\t1\r\n", tiling.header, 0);
  EXPECT_EQ(tiling.columns, 1);
  EXPECT_EQ(tiling.rows, 99999);
  EXPECT_EQ(tiling.spacingMode, 4);  // lengths, as every mode but relative
  EXPECT_EQ(tiling.spacingH, -99999);

  LensToolParams lens = NewRecord<LensToolParams>("KALEIDON4_PST_LensTool.txt");
  SetDefaultLensToolParams(lens);
  DecodeParams("$\t\r\nA\t4\r\nE\t0\r\nJ\t-1\r\nL\t1e9\r\nD\t12\r\n", lens.header, 0);
  EXPECT_EQ(lens.lensType, 0);
  EXPECT_EQ(lens.twirlCycle, 1);
  EXPECT_EQ(lens.traceMode, 1);
  EXPECT_EQ(lens.traceSteps, 4000);
  EXPECT_EQ(lens.twirlAngle, 12);

  // A previous value a choice refuses is no refuge: the field still ends in the list.
  TrailPGParams trail = NewRecord<TrailPGParams>("KALEIDON4_PST_Trail.txt");
  trail.fillTargetMode = 77;
  DecodeParams("$\t\r\nE\t9\r\nC\t0\r\nD\t5\r\n", trail.header, 0);
  EXPECT_EQ(trail.fillTargetMode, 3);
  EXPECT_EQ(trail.steps, 1);
  EXPECT_EQ(trail.spacingEase, 5);  // constant, as every spacing but 0 and 2
}

// Every real of a record's text replaced by `number`.
std::string WithEveryReal(const std::string& text, const std::string& number) {
  static const std::regex real(R"(-?\d+\.\d{6})");
  return std::regex_replace(text, real, number);
}

// No record takes a real that is not finite, whatever field holds it (a count, a length, a point,
// a colour): each keeps what it held, so the defaults read back as they were written.
template <class R>
void ExpectNonFiniteRefused(const char* fileName, void (*setDefaults)(R&)) {
  SCOPED_TRACE(fileName);
  R original = NewRecord<R>(fileName);
  setDefaults(original);
  const std::string text = Encode(original);
  for (const char* number : {"nan", "-nan", "inf", "-inf", "1e999"}) {
    SCOPED_TRACE(number);
    R read = original;
    EXPECT_TRUE(DecodeParams(WithEveryReal(text, number), read.header, 0));
    EXPECT_EQ(Encode(read), text);
  }
}

TEST(RecordCodecs, NoRecordTakesANumberThatIsNotFinite) {
  *GetPresetGlobals().fractalizeSeed = 4321;
  ExpectNonFiniteRefused<FractalizeParams>("KALEIDON4_PST_Fractalize.txt", SetFractalizeDefaults);
  ExpectNonFiniteRefused<WarpEffectParams>("KALEIDON5_PST_WarpEffect.txt", SetDefaultWarpEffectParams);
  ExpectNonFiniteRefused<WaveEffectParams>("KALEIDON5_PST_WaveEffect.txt", SetDefaultWaveEffectParams);
  ExpectNonFiniteRefused<LensEffectParams>("KALEIDON5_PST_LensEffect.txt", SetDefaultLensEffectParams);
  ExpectNonFiniteRefused<WarpToolParams>("KALEIDON4_PST_WarpTool.txt", SetDefaultWarpToolParams);
  ExpectNonFiniteRefused<WaveToolParams>("KALEIDON4_PST_WaveTool.txt", SetDefaultWaveToolParams);
  ExpectNonFiniteRefused<LensToolParams>("KALEIDON4_PST_LensTool.txt", SetDefaultLensToolParams);
  ExpectNonFiniteRefused<CraftToolParams>("KALEIDON4_PST_CraftTool.txt", SetDefaultCraftToolParams);
  ExpectNonFiniteRefused<RoughToolParams>("KALEIDON4_PST_RoughTool.txt", SetDefaultRoughToolParams);
  ExpectNonFiniteRefused<BroomToolParams>("KALEIDON4_PST_BroomTool.txt", SetDefaultBroomToolParams);
  ExpectNonFiniteRefused<_3DTFilterParams>("KALEIDON4_PST_3DScrew.txt", SetScrewDefaults);
  ExpectNonFiniteRefused<BorderPGParams>("KALEIDON4_PST_Border.txt", SetDefaultBorderParams);
  ExpectNonFiniteRefused<CirclePGParams>("KALEIDON4_PST_Circle.txt", SetDefaultCircleParams);
  ExpectNonFiniteRefused<CutoutPGParams>("KALEIDON4_PST_Cutout.txt", SetDefaultCutoutParams);
  ExpectNonFiniteRefused<EmbossPGParams>("KALEIDON4_PST_Emboss.txt", SetDefaultEmbossParams);
  ExpectNonFiniteRefused<ExplosionPGParams>("KALEIDON4_PST_Explosion.txt", SetDefaultExplosionParams);
  ExpectNonFiniteRefused<FramePGParams>("KALEIDON4_PST_Frame.txt", SetDefaultFrameParams);
  ExpectNonFiniteRefused<GalaxyPGParams>("KALEIDON4_PST_Galaxy.txt", SetDefaultGalaxyParams);
  ExpectNonFiniteRefused<GenerationPGParams>("KALEIDON4_PST_Generation.txt", SetDefaultGenerationParams);
  ExpectNonFiniteRefused<MetaBrushPGParams>("KALEIDON5_PST_SymbolPath.txt", SetDefaultMetaBrushParams);
  ExpectNonFiniteRefused<NeonPGParams>("KALEIDON4_PST_Neon.txt", SetDefaultNeonParams);
  ExpectNonFiniteRefused<ReflectionsPGParams>("KALEIDON4_PST_Reflections.txt", SetDefaultReflectionsParams);
  ExpectNonFiniteRefused<ShadowPGParams>("KALEIDON4_PST_Shadow.txt", SetDefaultShadowParams);
  ExpectNonFiniteRefused<TilingPGParams>("KALEIDON4_PST_Tiling.txt", SetDefaultTilingParams);
  ExpectNonFiniteRefused<TrailPGParams>("KALEIDON4_PST_Trail.txt", SetDefaultTrailParams);
  ExpectNonFiniteRefused<PrefsData>("KALEIDON6_PST_Prefs.txt", SetDefaultPrefsData);
}

// The border record keeps what its filter defines for numbers no panel offers; it holds its mixes
// to the range of colours and takes nothing that is not finite, and a field that held nothing
// sound takes the row's default.
TEST(RecordCodecs, TheBorderRecordKeepsWhatItsFilterDefines) {
  struct Case {
    const char* text;
    double BorderPGParams::*real;
    double expected;
  };
  const Case cases[] = {
      {"E\t1e308", &BorderPGParams::offsetAmount, 1e308},
      {"E\t-3", &BorderPGParams::offsetAmount, -3},
      {"A\t-7.5", &BorderPGParams::gradationCurve, -1},
      {"F\t100", &BorderPGParams::offsetAngle, 100},
      {"I\t2", &BorderPGParams::shadowDensity, 1},
      {"I\t-2", &BorderPGParams::shadowDensity, -2},
      {"J\t1e300", &BorderPGParams::shadowOffset, 1e300},
      {"K\t-1e10", &BorderPGParams::lightAngle, -1e10},
      {"J\tnan", &BorderPGParams::shadowOffset, 2.5},  // the value held before
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    BorderPGParams border = NewRecord<BorderPGParams>("KALEIDON4_PST_Border.txt");
    SetDefaultBorderParams(border);
    border.shadowOffset = 2.5;
    DecodeParams(std::string("$\t\r\n") + c.text + "\r\n", border.header, kLiveObjectRecord);
    EXPECT_DOUBLE_EQ(border.*c.real, c.expected);
  }

  BorderPGParams border = NewRecord<BorderPGParams>("KALEIDON4_PST_Border.txt");
  std::memset(&border.uniteOverlaps, 0xFF, sizeof border - sizeof border.header);  // NaN reals, -1 counts
  DecodeParams("$\t\r\nC\t9\r\nD\t2147483647\r\nE\tinf\r\nG\t-1\r\nI\tnan\r\n", border.header, 0);
  EXPECT_EQ(border.stepMode, kMediumDensitySteps);  // no step mode before either: the default
  EXPECT_EQ(border.stepCount, 2147483647);
  EXPECT_EQ(border.offsetAmount, 0);
  EXPECT_EQ(border.style, -1);  // the inside style, as every style but outside
  EXPECT_EQ(border.shadowDensity, 1);
  // A field the text does not name is checked too: the record leaves the reader sound.
  EXPECT_EQ(border.gradationCurve, 0);
}

}  // namespace
}  // namespace kaleidon
