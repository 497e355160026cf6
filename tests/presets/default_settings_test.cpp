// The default-settings folder the build installs beside KALEIDON.aip.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "presets/param_codecs.h"
#include "presets/preset_files.h"
#include "presets/preset_globals.h"
#include "presets/preset_loading.h"
#include "presets/record_table.h"
#include "presets/records.h"
#include "tests/presets/test_support.h"

namespace kaleidon {
namespace {

// KALEIDON_BUILD_BIN is a macro naming the build's output folder; the trailing slash lets file
// names be appended directly.
const std::string kFolder = std::string(KALEIDON_BUILD_BIN) + "/KALEIDON6_Default_Settings/";

// A shipped file lists no named presets, and its Last Setting record begins with its header line
// "$\tLast Setting\r\n".
TEST(DefaultSettings, EveryPresetFileIsThereAndValid) {
  for (const char* name : kPresetFileNames) {
    const std::string path = kFolder + name;
    EXPECT_EQ(ValidatePresetFile(path), sdk::kNoError) << name;
    std::vector<std::string> names;
    EXPECT_EQ(ReadPresetNames(path, names), sdk::kNoError) << name;
    EXPECT_TRUE(names.empty()) << name;
    std::string text;
    EXPECT_EQ(ReadPresetRecord(path, text, kLastSetting), sdk::kNoError) << name;
    EXPECT_TRUE(text.starts_with("$\tLast Setting\r\n")) << name;
  }
}

// No fractalize run came before the file: its records carry the seed of none, 0.
TEST(DefaultSettings, TheFractalizeFileCarriesTheSeedOfNoRun) {
  for (const PresetIndex index : {kDefaultSetting, kLastSetting}) {
    std::string text;
    ASSERT_EQ(ReadPresetRecord(kFolder + "KALEIDON4_PST_Fractalize.txt", text, index), sdk::kNoError);
    // The CR LF on both sides make the match a whole record line, "K" with value 0, not part of a
    // longer number.
    EXPECT_NE(text.find("\r\nK\t0\r\n"), std::string::npos) << text;
  }
}

TEST(DefaultSettings, EachFileHoldsTheBuiltInDefaults) {
  // LoadPreset below reads from this folder; the globals' usable flag is set directly before any
  // load.
  ASSERT_EQ(SetPresetFolderPath(kFolder), sdk::kNoError);
  *GetPresetGlobals().presetsUsable = 1;

  TilingPGParams tiling{};
  SetPresetFileName(tiling.header, "KALEIDON4_PST_Tiling.txt");
  // Loads the Last Setting record into the fields and compares them with the built-in defaults set
  // into a fresh struct.
  ASSERT_EQ(LoadPreset(tiling.header, kLastSetting), sdk::kNoError);
  TilingPGParams expected{};
  SetDefaultTilingParams(expected);
  EXPECT_EQ(tiling.columns, expected.columns);
  EXPECT_EQ(tiling.randomScaleMax, expected.randomScaleMax);
  EXPECT_EQ(tiling.resizeSpacing, 1);

  // Each 3D style has its own preset file; the style is set before loading and checked after, so a
  // load that changed it would show.
  for (int style = 0; style < k3DStyleCount; ++style) {
    _3DTFilterParams path3d{};
    SetPresetFileName(path3d.header, PresetFileOf3DStyle(style));
    path3d.style = static_cast<int16_t>(style);
    ASSERT_EQ(LoadPreset(path3d.header, kLastSetting), sdk::kNoError) << style;
    _3DTFilterParams defaults{};
    Set3DPathDefaults(defaults, style);
    EXPECT_EQ(path3d.style, style);
    EXPECT_EQ(path3d.perspective, defaults.perspective) << style;
    EXPECT_EQ(path3d.centreOffset.v, defaults.centreOffset.v) << style;
  }
  // Clears the folder path so later tests in the same process do not read this folder.
  SetPresetFolderPath("");
}

}  // namespace
}  // namespace kaleidon
