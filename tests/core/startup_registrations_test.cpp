// What the loaded plug-in registers with the host at start-up, as the host's dump shows it, for a
// current host and for one older than version 16; and the previous format's live objects, which
// the plug-in offers to convert at their first update.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/host/app.h"
#include "platform/host/doc/document.h"
#include "platform/sdk/suites/tool.h"
#include "tests/support/json_text.h"

namespace {

namespace doc = host::doc;
using kaleidon::testing::ParseJson;
using nlohmann::json;

using sdk::kStartupFailed;

// Each current group is described by three texts. The expected name is prefix + " ver5 ", the
// description is "KALEIDON6 ライブ " + feature + " ver5 ", and the default art name is "KALEIDON6: "
// + title. For Border these give "KALEIDON4 Border  ver5 " and "KALEIDON6: Live ボーダー".
struct Group {
  // Ends in a blank, so every ending appended to it (" ver5 ", " ver4.5 ...") leaves two blanks in
  // the group name.
  const char* prefix;
  const char* feature;
  // The same fifteen texts as kTitles, listed here in registration order rather than by PGIndex.
  const char* title;
};

// The current groups in the order of registration.
constexpr Group kGroups[] = {
    {"KALEIDON4 3DPath ", "3Dパス", "Live 3Dパス"},
    {"KALEIDON4 Border ", "ボーダー", "Live ボーダー"},
    {"KALEIDON4 Circle ", "サークル", "Live サークル"},
    {"KALEIDON4 Cutout ", "カットアウト", "Live カットアウト"},
    {"KALEIDON4 Emboss ", "エンボス", "Live エンボス"},
    {"KALEIDON4 Explosion ", "エクスプロージョン", "Live エクスプロージョン"},
    {"KALEIDON4 Frame ", "フレーム", "Live フレーム"},
    {"KALEIDON4 Galaxy ", "ギャラクシー", "Live ギャラクシー"},
    {"KALEIDON4 Generation ", "ジェネレーション", "Live ジェネレーション"},
    {"KALEIDON4 MetaBrush ", "シンボル・パス", "Live シンボル・パス"},
    {"KALEIDON4 Neon ", "ネオン", "Live ネオン"},
    {"KALEIDON4 Reflections ", "リフレクション", "Live リフレクション"},
    {"KALEIDON4 DropShadow ", "シャドウ", "Live シャドウ"},
    {"KALEIDON4 Tiling ", "タイリング", "Live タイリング"},
    {"KALEIDON4 Trail ", "トレイル", "Live トレイル"},
};

// The menu's filter titles, by PGIndex.
constexpr const char* kTitles[] = {
    "Live 3Dパス",        "Live エクスプロージョン", "Live エンボス",   "Live カットアウト", "Live ギャラクシー",
    "Live サークル",      "Live ジェネレーション",   "Live シャドウ",   "Live シンボル・パス", "Live タイリング",
    "Live トレイル",      "Live ネオン",             "Live フレーム",   "Live ボーダー",     "Live リフレクション",
};

// The previous format's groups in the order of registration, with the description before the ending.
constexpr std::array<std::pair<const char*, const char*>, 25> kLegacyGroups = {{
    {"KALEIDON4 3D_SmpleRot ", "KALEIDON4 ライブ 3D変換 回転"},
    {"KALEIDON4 3D_Twist ", "KALEIDON4 ライブ 3D変換 ツイスト"},
    {"KALEIDON4 3D_Arc ", "KALEIDON4 ライブ 3D変換 扇形"},
    {"KALEIDON4 3D_Screw ", "KALEIDON4 ライブ 3D変換 スクリュー"},
    {"KALEIDON4 3D_Twirl ", "KALEIDON4 ライブ 3D変換 スピン"},
    {"KALEIDON4 3D_WaveHV ", "KALEIDON4 ライブ 3D変換 ウェーブ (水平垂直)"},
    {"KALEIDON4 3D_WaveZ ", "KALEIDON4 ライブ 3D変換 ウェーブ (前後)"},
    {"KALEIDON4 3D_WaveR ", "KALEIDON4 ライブ 3D変換 ウェーブ (同心円)"},
    {"KALEIDON4 3D_Sphere ", "KALEIDON4 ライブ 3D変換 球面"},
    {"KALEIDON4 3D_Torus ", "KALEIDON4 ライブ 3D変換 輪環面"},
    {"KALEIDON4 3D_Spiral ", "KALEIDON4 ライブ 3D変換 らせん環面"},
    {"KALEIDON4 3D_Cylinder ", "KALEIDON4 ライブ 3D変換 円筒／円錐面"},
    {"KALEIDON4 Border ", "KALEIDON4 ライブ ボーダー"},
    {"KALEIDON4 Circle ", "KALEIDON4 ライブ サークル"},
    {"KALEIDON4 Cutout ", "KALEIDON4 ライブ カットアウト"},
    {"KALEIDON4 Emboss ", "KALEIDON4 ライブ エンボス"},
    {"KALEIDON4 Explosion ", "KALEIDON4 ライブ エクスプロージョン"},
    {"KALEIDON4 Frame ", "KALEIDON4 ライブ フレーム"},
    {"KALEIDON4 Galaxy ", "KALEIDON4 ライブ ギャラクシー"},
    {"KALEIDON4 Generation ", "KALEIDON4 ライブ ジェネレーション"},
    {"KALEIDON4 Neon ", "KALEIDON4 ライブ ネオン"},
    {"KALEIDON4 Reflections ", "KALEIDON4 ライブ リフレクション"},
    {"KALEIDON4 DropShadow ", "KALEIDON4 ライブ シャドウ"},
    {"KALEIDON4 Tiling ", "KALEIDON4 ライブ タイリング"},
    {"KALEIDON4 Trail ", "KALEIDON4 ライブ トレイル"},
}};

// Options loading the built plug-in binary from KALEIDON_BUILD_BIN as if the host had the given
// major version. Recording messages fills the message log that
// MenuCommandsAndPlayedActionsReachThePlugin reads.
host::HostOptions pluginOptions(int hostMajorVersion) {
  host::HostOptions options;
  options.pluginPath = std::filesystem::path(KALEIDON_BUILD_BIN) / "KALEIDON.aip";
  options.hostMajorVersion = hostMajorVersion;
  options.recordMessages = true;
  return options;
}

// Parameterised by the host's major version. Every test gets a freshly loaded and started plug-in
// and the "plugin" part of the host's dump.
class Startup : public ::testing::TestWithParam<int> {
 protected:
  // The plug-in must be loaded before startup. A fatal failure here makes gtest skip the test
  // body, so no test reads an empty dump as if start-up had worked.
  void SetUp() override {
    app.loadPlugin();
    ASSERT_EQ(app.startup(), sdk::kNoError);
    dump = app.dumpJson()["plugin"];
  }

  // Built from GetParam() when the fixture is constructed, which is before SetUp runs.
  host::HostApp app{pluginOptions(GetParam())};
  json dump;
};

TEST_P(Startup, RegistersTheCurrentGroupsWithTheirDescriptionsAndDefaultNames) {
  const json& groups = dump["pluginGroups"];
  // The fifteen current groups, then the 25 previous-format groups registered twice.
  ASSERT_EQ(groups.size(), 15u + 25u + 25u);
  // The first fifteen dump entries are the current groups in kGroups order. Each has version "1.0"
  // and options 4.
  for (std::size_t i = 0; i < std::size(kGroups); ++i) {
    const json expected{{"name", std::string(kGroups[i].prefix) + " ver5 "},
                        {"description", std::string("KALEIDON6 ライブ ") + kGroups[i].feature + " ver5 "},
                        {"defaultArtName", std::string("KALEIDON6: ") + kGroups[i].title},
                        {"version", "1.0"},
                        {"options", 4}};
    EXPECT_EQ(groups[i], expected) << i;
  }
  // The prefix's trailing blank and the ending's leading blank make two.
  EXPECT_EQ(groups[1]["name"], "KALEIDON4 Border  ver5 ");
}

TEST_P(Startup, RegistersThePreviousFormatTwiceWithTheSuffixFromVersion16) {
  const json& groups = dump["pluginGroups"];
  ASSERT_EQ(groups.size(), 65u);
  const char* const suffixes[] = {"for Mac AICS6", "for Win AICS6"};
  for (int run = 0; run < 2; ++run) {
    // At version 31, run 0 ends in " ver4.5 for Mac AICS6" and run 1 in " ver4.5 for Win AICS6".
    // At version 15 both runs end in " ver4.5 ", so the two runs repeat the same names.
    const std::string ending = std::string(" ver4.5 ") + (GetParam() >= 16 ? suffixes[run] : "");
    for (std::size_t i = 0; i < kLegacyGroups.size(); ++i) {
      // Run r's group i is at 15 + 25 * r + i. Run 1's Border (i = 12), for example, is entry 52.
      const json& group = groups[15 + 25 * run + i];
      EXPECT_EQ(group["name"], kLegacyGroups[i].first + ending) << run << " " << i;
      // The twelve 3D transform groups carry no ending in their description.
      EXPECT_EQ(group["description"], kLegacyGroups[i].second + (i < 12 ? "" : ending)) << run << " " << i;
      // No previous-format group carries a default art name.
      EXPECT_EQ(group["defaultArtName"], "");
    }
  }
}

TEST_P(Startup, AddsTheSubmenuInItsOrder) {
  const json& menus = dump["menus"];
  // One top-level menu group placed near "Window Utilities", holding a single item that opens the
  // KALEIDON6_Gr submenu.
  ASSERT_EQ(menus.size(), 1u);
  EXPECT_EQ(menus[0]["group"], "OrvikGraphicsEng_Plugins_Gr_Name");
  EXPECT_EQ(menus[0]["near"], "Window Utilities");
  EXPECT_EQ(menus[0]["options"], json::array({3, 4}));
  ASSERT_EQ(menus[0]["items"].size(), 1u);
  const json& item = menus[0]["items"][0];
  EXPECT_EQ(item["name"], "KALEIDON6_Gr");
  EXPECT_EQ(item["text"], "KALEIDON6");
  EXPECT_EQ(item["submenu"]["group"], "KALEIDON6_Gr");
  EXPECT_EQ(item["submenu"]["options"], json::array({0}));

  // The submenu's twenty items in order: the panel command, a separator, the fifteen filters by
  // PGIndex, a separator, then preferences and help.
  json expected = json::array();
  expected.push_back({{"name", "KALEIDON_Menu_ShowPanel"}, {"text", "選択Liveオブジェクトの編集"}, {"options", 0}});
  expected.push_back({{"name", "KALEIDON_Separator"}, {"text", "-"}, {"options", 4}});
  for (int index = 0; index < 15; ++index) {
    // The number is padded to two digits, so index 7 gives "KALEIDON6_07" and index 12 gives
    // "KALEIDON6_12". The text is kTitles[index].
    const std::string name = (index < 10 ? "KALEIDON6_0" : "KALEIDON6_1") + std::to_string(index % 10);
    expected.push_back({{"name", name}, {"text", kTitles[index]}, {"options", 1}});
  }
  expected.push_back({{"name", "KALEIDON_Separator"}, {"text", "-"}, {"options", 4}});
  expected.push_back({{"name", "KALEIDON_Menu_Prefs"}, {"text", "環境設定..."}, {"options", 0}});
  expected.push_back({{"name", "KALEIDON_Menu_Help"}, {"text", "ヘルプ"}, {"options", 0}});
  EXPECT_EQ(item["submenu"]["items"], expected);
}

TEST_P(Startup, AddsTheFilterTheLiveEffectsTheAnnotatorAndTheNotifiers) {
  ASSERT_EQ(dump["filters"].size(), 1u);
  const json& filter = dump["filters"][0];
  EXPECT_EQ(filter["name"], "ZvBT Fractalize Filter");
  EXPECT_EQ(filter["category"], "KALEIDON6");
  EXPECT_EQ(filter["title"], "フラクタル化...");
  EXPECT_EQ(filter["options"], 0);
  EXPECT_EQ(filter["menuItem"]["autoUpdate"],
            json({{"action", 1}, {"inArtwork", 0}, {"notInArtwork", 0}, {"selected", 2}, {"notSelected", 0},
                  {"ifTrue", 0}, {"ifNotTrue", 0}}));

  const json& effects = dump["liveEffects"];
  ASSERT_EQ(effects.size(), 4u);
  // Each row is the effect name, its menu title and the effect's own title. Only the first row
  // expects styleFilterFlags 0x20001; the other three expect 2.
  const std::array<std::array<const char*, 3>, 4> rows = {{{"KALEIDON4", "フラクタル化...", "KALEIDON6 フラクタル化..."},
                                                          {"KALEIDON5_Warp", "遠近法ワープ...", "KALEIDON6 遠近法ワープ..."},
                                                          {"KALEIDON5_Wave", "マルチウェーブ...", "KALEIDON6 マルチウェーブ..."},
                                                          {"KALEIDON5_Lens", "レンズ...", "KALEIDON6 レンズ..."}}};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const json expected{{"name", rows[i][0]},
                        {"title", rows[i][2]},
                        {"version", "1.0"},
                        {"preferredInput", 7},
                        {"styleFilterFlags", i == 0 ? 0x20001 : 2},
                        {"menuItems", json::array({json{{"name", rows[i][0]},
                                                        {"category", "KALEIDON6"},
                                                        {"title", rows[i][1]},
                                                        {"options", 0}}})}};
    EXPECT_EQ(effects[i], expected) << i;
  }

  // The annotator is registered but starts inactive.
  EXPECT_EQ(dump["annotators"], ParseJson(R"([{"name": "KALEIDON4 Annotator", "active": false}])"));

  const char* const types[] = {
      "AI Application Started Notifier",       "AI Document Color Model Changed Notifier",
      "AI Application Shutdown Notifier",      "AI Document Ruler Unit Changed Notifier",
      "AI Art Selection Changed Notifier",     "ZvBT KALEIDON4 Internal Notifier",
      "AI Document Opened Notifier",           "AI Document Closed Notifier",
      "AI Document Changed Notifier",          "AI Art Symbol Set Detailed Change Notifier",
  };
  const json& notifiers = dump["notifiers"];
  // The first two notifier entries are not checked. The plug-in's ten follow from index 2, in the
  // order of types.
  ASSERT_EQ(notifiers.size(), 2u + std::size(types));
  for (std::size_t i = 0; i < std::size(types); ++i) {
    EXPECT_EQ(notifiers[2 + i], json({{"name", "ZvBT_KALEIDON6_Plugin"}, {"type", types[i]}})) << i;
  }
}

TEST_P(Startup, AddsTheSevenToolsInOneGroupOfThreeToolsetsWithTheirArtwork) {
  const json& tools = dump["tools"];
  ASSERT_EQ(tools.size(), 7u);
  // Each tool's number is added to 20000 for the light icon id and to 21000 for the dark one. The
  // seventh tool's number is 8, not 6.
  const std::array<std::pair<const char*, int>, 7> rows = {{{"KALEIDON6: 遠近法ワープ ツール", 0},
                                                           {"KALEIDON6: マルチウェーブ ツール", 1},
                                                           {"KALEIDON6: レンズ ツール", 2},
                                                           {"KALEIDON6: クラフト ツール", 3},
                                                           {"KALEIDON6: ラフ ツール", 4},
                                                           {"KALEIDON6: ほうき ツール", 5},
                                                           {"KALEIDON6: Live 3D回転 ツール", 8}}};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const json& tool = tools[i];
    EXPECT_EQ(tool["name"], rows[i].first);
    EXPECT_EQ(tool["title"], rows[i].first);
    EXPECT_EQ(tool["tooltip"], rows[i].first);
    // Only the seventh tool (index 6) has options 129; the other six have 1.
    EXPECT_EQ(tool["options"], i == 6 ? 129 : 1);
    EXPECT_EQ(tool["trailingFlag"], 1);
    EXPECT_EQ(tool["lightIcon"]["id"], 20000 + rows[i].second);
    EXPECT_EQ(tool["darkIcon"]["id"], 21000 + rows[i].second);
    // Both icons of a tool are one SVG file of the plug-in.
    ASSERT_TRUE(tool["lightIcon"]["file"].is_string()) << i;
    EXPECT_EQ(tool["lightIcon"]["file"], tool["darkIcon"]["file"]);
  }
  // All seven tools sit in one group as three toolsets of three, three and one, in the order of
  // rows.
  EXPECT_EQ(dump["toolGroups"],
            ParseJson(R"([{"toolsets": [["KALEIDON6: 遠近法ワープ ツール", "KALEIDON6: マルチウェーブ ツール",
                                          "KALEIDON6: レンズ ツール"],
                                         ["KALEIDON6: クラフト ツール", "KALEIDON6: ラフ ツール", "KALEIDON6: ほうき ツール"],
                                         ["KALEIDON6: Live 3D回転 ツール"]]}])"));
}

// Actions are checked in registration order. The third column of each row is the expected number
// of keys.
TEST_P(Startup, RegistersTheActionsOfElevenFilters) {
  const json& actions = dump["actions"];
  const std::array<std::tuple<const char*, const char*, std::size_t>, 11> rows = {{
      {"KdN4_Border_Action", "ライブ ボーター", 13},
      {"KdN4_Circle_Action", "ライブ サークル", 23},
      {"KdN4_Cutout_Action", "ライブ カットアウト", 4},
      {"KdN4_Emboss_Action", "ライブ エンボス", 6},
      {"KdN4_Explosion_Action", "ライブ エクスプロージョン", 12},
      {"KdN4_Frame_Action", "ライブ フレーム", 24},
      {"KdN4_Galaxy_Action", "ライブ ギャラクシー", 17},
      {"KdN4_Generation_Action", "ライブ ジェネレーション", 7},
      {"KdN4_Neon_Action", "ライブ ネオン", 18},
      {"KdN4_Reflections_Action", "ライブ リフレクション", 4},
      {"KdN4_DropShadow_Action", "ライブ シャドウ", 4},
  }};
  ASSERT_EQ(actions.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(actions[i]["name"], std::get<0>(rows[i]));
    EXPECT_EQ(actions[i]["title"], std::get<1>(rows[i]));
    EXPECT_EQ(actions[i]["version"], 1);
    EXPECT_EQ(actions[i]["keys"].size(), std::get<2>(rows[i])) << std::get<0>(rows[i]);
  }
  // The neon action's keys in their order, the step style hidden.
  const char* const neonKeys[] = {"uCpF", "atSS", "trck", "brgt", "cntr", "stSy", "step", "ofst", "angl",
                                  "lusF", "lusR", "lusB", "lusC", "shdF", "shdw", "shRF", "shOf", "shAg"};
  // Index 8 is the neon row in rows, so this reads the neon action's keys.
  const json& neon = actions[8]["keys"];
  for (std::size_t i = 0; i < std::size(neonKeys); ++i) EXPECT_EQ(neon[i]["key"], neonKeys[i]);
  // The step style key is an enum with an empty label and is not shown; the step count that
  // follows it is shown.
  EXPECT_EQ(neon[5], json({{"key", "stSy"}, {"type", "enum"}, {"label", ""}, {"shown", false}}));
  EXPECT_EQ(neon[6], json({{"key", "step"}, {"type", "strn"}, {"label", "ステップ数: "}, {"shown", true}}));
  // The labels keep their blanks; the last random label of the circle has none after its colon.
  EXPECT_EQ(actions[1]["keys"][21]["label"], "ランダム・重ね順:");
  EXPECT_EQ(actions[0]["keys"][0], json({{"key", "styl"}, {"type", "enum"}, {"label", "スタイル: "}, {"shown", true}}));
}

// The seventeen records the plug-in holds after start-up, in allocation order: the globals, the 3D
// filter parameters, fourteen per-group parameter records and the preferences.
TEST_P(Startup, KeepsOnlyTheRecordsThatLastUntilShutdownAndTheCursorManagerOnce) {
  std::vector<std::string> expected{"KALEIDON4Globals", "_3DTFilterParams", "BorderPGParams", "CirclePGParams",
                                    "CutoutPGParams", "EmbossPGParams", "ExplosionPGParams", "FramePGParams",
                                    "GalaxyPGParams", "GenerationPGParams", "MetaBrushPGParams", "NeonPGParams",
                                    "ReflectionsPGParams", "ShadowPGParams", "TilingPGParams", "TrailPGParams",
                                    "PrefsData"};
  EXPECT_EQ(app.blocks().allocatedNames(), expected);
  EXPECT_EQ(app.cursorManagers(), 1u);
  // A later application-started notification must not create a second cursor manager.
  app.notify("AI Application Started Notifier");
  EXPECT_EQ(app.cursorManagers(), 1u);
  EXPECT_EQ(app.actions().liveParamTypes(), 0u);
  EXPECT_EQ(app.strings().liveCount(), 0u);

  ASSERT_EQ(app.shutdown(), sdk::kNoError);
  EXPECT_EQ(app.cursorManagers(), 0u);
  // The preferences record is freed by the plug-in; without a second stage the others are the host's.
  expected.pop_back();
  // The remaining sixteen, still in allocation order with the globals first, are what the plug-in
  // leaves for the host.
  EXPECT_EQ(app.blocksLeftByPlugin(), expected);
}

TEST_P(Startup, MenuCommandsAndPlayedActionsReachThePlugin) {
  // Looking the item up by its text must find exactly one choosable item.
  const std::vector<sdk::MenuItemHandle> items = app.menus().choosableItems("Live ボーダー");
  ASSERT_EQ(items.size(), 1u);
  // Both need the second stage, which cannot prepare a preset folder without a user profile folder.
  EXPECT_EQ(app.chooseMenuItem(items[0]), kStartupFailed);
  // The last logged message shows the command reached the plug-in as a menu go, although it then
  // answered kStartupFailed.
  EXPECT_EQ(app.messageLog().back().caller, "AI Menu");
  EXPECT_EQ(app.messageLog().back().selector, "AI Go");
  EXPECT_EQ(app.playAction("KdN4_Border_Action", {}), kStartupFailed);
  EXPECT_EQ(app.messageLog().back().caller, "Action Manager");
  EXPECT_EQ(app.messageLog().back().selector, "Do Action");
}

// Version 31 is at or above 16 and gets the suffixes; version 15 is below it and does not. The
// tests are named "Major31" and "Major15".
INSTANTIATE_TEST_SUITE_P(HostVersions, Startup, ::testing::Values(31, 15),
                         [](const ::testing::TestParamInfo<int>& info) { return "Major" + std::to_string(info.param); });

// A tool suite that registers nothing.
sdk::ErrorCode refuseTool(sdk::PluginRef, const char*, const sdk::ToolData*, int32_t, sdk::ToolHandle*) {
  // Refuses every tool the plug-in tries to add.
  return sdk::kBadParameter;
}
// Finds no number for any tool.
sdk::ErrorCode noToolNumber(const char*, int32_t*) { return sdk::kNotFound; }
// The two remaining entries of the suite are left null.
constexpr sdk::ToolSuite kRefusingTools{refuseTool, noToolNumber, nullptr, nullptr};

// The refusing tool suite is provided after loading but before startup, so the plug-in's tool
// registration fails. Groups, menus and live effects already registered stay in the dump, while no
// annotator appears. Every block, suite, access hold and string the plug-in took must still be
// released.
TEST(StartupFailure, ALateRegistrationFailureEndsStartupAndKeepsWhatWasRegistered) {
  host::HostApp app{pluginOptions(31)};
  app.loadPlugin();
  app.suites().provide(kRefusingTools);
  EXPECT_EQ(app.startup(), kStartupFailed);
  EXPECT_FALSE(app.pluginRunning());
  const json dump = app.dumpJson()["plugin"];
  EXPECT_EQ(dump["pluginGroups"].size(), 65u);
  EXPECT_EQ(dump["menus"].size(), 1u);
  EXPECT_EQ(dump["liveEffects"].size(), 4u);
  EXPECT_EQ(dump["annotators"].size(), 0u);
  EXPECT_EQ(app.blocks().allocatedNames(), std::vector<std::string>{});
  EXPECT_EQ(app.suites().stillAcquired(), std::vector<std::string>{});
  EXPECT_EQ(app.accessHolds(), 0);
  EXPECT_EQ(app.strings().liveCount(), 0u);
}

// Live objects of documents made by the previous version, met by the running plug-in.
class PreviousFormat : public ::testing::Test {
 protected:
  // The host reports version 31. An empty document is set after a successful start-up so that
  // makeLiveObject has somewhere to put art.
  void SetUp() override {
    app.loadPlugin();
    ASSERT_EQ(app.startup(), sdk::kNoError);
    app.setDocument(std::make_unique<doc::Document>());
  }

  doc::Document& document() { return *app.document(); }
  // A live object of `group` around one path, made by the user: the host then updates it.
  sdk::ArtHandle makeLiveObject(const std::string& group) {
    // The object and its source path are made inside one user action, so the host sees a single
    // user edit of that live object.
    sdk::ArtHandle live = nullptr;
    app.userAction([&] {
      live = document().newArt(doc::ArtType::kPluginArt, doc::PaintOrder::kInsideOnTop, nullptr);
      document().setPluginGroup(live, group);
      // Each test later compares this data byte for byte to show that a conversion, or a refusal,
      // leaves it as given.
      document().setPluginData(live, {1, 0, kData});
      const sdk::ArtHandle path = document().newArt(doc::ArtType::kPath, doc::PaintOrder::kInsideOnTop, nullptr);
      // The path is created at the top of the document and then moved to the bottom of the live
      // object's edit group.
      document().reorder(path, doc::PaintOrder::kInsideOnBottom, document().editGroup(live));
    });
    return live;
  }
  // The user edits the live object's source.
  void editSource(sdk::ArtHandle live) {
    // The rename and the closing are two separate user actions, so the source is edited twice.
    app.userAction([&] { document().setName(document().firstChild(document().editGroup(live)), "edited"); });
    app.userAction([&] { document().setClosed(document().firstChild(document().editGroup(live)), true); });
  }
  // Keeps only the yes/no alerts from the host's alert log. A fresh vector is built on every call,
  // so each count includes every question asked so far in the test.
  std::vector<host::AlertRecord> questions() const {
    std::vector<host::AlertRecord> asked;
    for (const host::AlertRecord& alert : app.alerts().log())
      if (alert.kind == "yes/no") asked.push_back(alert);
    return asked;
  }

  // The plug-in data every test object starts with.
  static inline const doc::Binary kData{'$', '\t', '\r', '\n', 'G', '\t', '1', '\r', '\n'};
  // The exact text the plug-in must ask before converting; it is compared whole.
  static constexpr char kQuestion[] =
      "選択中のオブジェクトの中に旧KALEIDON4で作成されたLiveオブジェクトがあります。KALEIDON6用にコンバートしますがよろし"
      "いですか。\nコンバート後は旧KALEIDON4での編集はできなくなります。";
  host::HostApp app{pluginOptions(31)};
};

TEST_F(PreviousFormat, ANoLeavesTheObjectAsItWasAndTheQuestionComesAgain) {
  // Two answers are queued, one for each time the plug-in asks in this test.
  app.queueAnswers({"no", "no"});
  const sdk::ArtHandle live = makeLiveObject("KALEIDON4 Border  ver4.5 for Win AICS6");
  ASSERT_EQ(questions().size(), 1u);
  EXPECT_EQ(questions()[0].text, kQuestion);
  EXPECT_EQ(questions()[0].answer, "no");
  EXPECT_EQ(document().pluginGroup(live), "KALEIDON4 Border  ver4.5 for Win AICS6");
  EXPECT_EQ(document().pluginData(live), (doc::PluginData{1, 0, kData}));
  // Nothing is generated for an object left unconverted, so its result group stays empty.
  EXPECT_EQ(document().firstChild(document().resultGroup(live)), nullptr);

  // A further user edit of its source updates the object again, and with the answer "no" before,
  // the question is asked a second time.
  app.userAction([&] { document().setClosed(document().firstChild(document().editGroup(live)), true); });
  EXPECT_EQ(questions().size(), 2u);
  EXPECT_EQ(document().pluginGroup(live), "KALEIDON4 Border  ver4.5 for Win AICS6");
}

TEST_F(PreviousFormat, AYesSwitchesTheObjectToTheCurrentGroupAndKeepsItsData) {
  app.queueAnswers({"yes"});
  // A Mac-suffixed group converts to the same current group name as a Win-suffixed one would.
  const sdk::ArtHandle border = makeLiveObject("KALEIDON4 Border  ver4.5 for Mac AICS6");
  EXPECT_EQ(document().pluginGroup(border), "KALEIDON4 Border  ver5 ");
  EXPECT_EQ(document().pluginData(border), (doc::PluginData{1, 0, kData}));

  // Every older 3D transform group becomes the 3D path group.
  app.queueAnswers({"yes"});
  const sdk::ArtHandle twist = makeLiveObject("KALEIDON4 3D_Twist  ver4.5 for Win AICS6");
  EXPECT_EQ(document().pluginGroup(twist), "KALEIDON4 3DPath  ver5 ");
  // One question per object, each answered "yes".
  EXPECT_EQ(questions().size(), 2u);

  // Converted objects are not asked about again.
  editSource(border);
  // Both edits of the converted border's source pass without a new question.
  EXPECT_EQ(questions().size(), 2u);
}

TEST_F(PreviousFormat, CurrentAndForeignObjectsAreNotAskedAbout) {
  // The group name already in the current format and a group name the plug-in does not register;
  // neither prompts a question.
  const sdk::ArtHandle current = makeLiveObject("KALEIDON4 Neon  ver5 ");
  const sdk::ArtHandle foreign = makeLiveObject("Another Plug-in's Group");
  editSource(current);
  editSource(foreign);
  EXPECT_TRUE(questions().empty());
  // Before the second stage has run nothing is regenerated.
  EXPECT_EQ(document().firstChild(document().resultGroup(current)), nullptr);
  // Still the same seventeen records held after start-up: meeting these objects allocated none.
  EXPECT_EQ(app.blocks().allocatedNames().size(), 17u);
}

}  // namespace
