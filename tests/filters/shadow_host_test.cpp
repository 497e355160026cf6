// The shadow filter in the loaded KALEIDON.aip, driven by kaleidon-host as a user drives it: the
// panel from the menu, "適用" on a path, a group, a compound path and a clip group, undo and redo,
// release and expand, a recorded action replayed, hostile numbers from a replay, a stored live
// object and a preset file, and the bundled shadow scenario.
#include <filesystem>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/filters/filter_host_support.h"

namespace {

namespace fs = std::filesystem;
using kaleidon::testing::ApplyToEach;
using kaleidon::testing::DataOf;
using kaleidon::testing::HostOutcome;
using kaleidon::testing::LiveObjectOf;
using kaleidon::testing::ReadText;
using kaleidon::testing::ShellQuoted;
using kaleidon::testing::TopArt;
using kaleidon::testing::kSourceKinds;
using kaleidon::testing::kStrokedSources;
using nlohmann::json;

constexpr char kShadowPanel[] = "'KALEIDON6: Live シャドウ'";

class ShadowInHost : public kaleidon::testing::FilterHostTest {
 protected:
  const char* sources() const override { return kStrokedSources; }
  static std::string openPanel() { return "menu 'Live シャドウ'\nui target " + std::string(kShadowPanel) + "\n"; }
};

TEST_F(ShadowInHost, ThePanelsApplyShadowsEveryKindOfSourceAndUndoAndRedoGiveItBack) {
  const HostOutcome outcome = run(ApplyToEach(openPanel(), kSourceKinds) +
                                  "save applied.json\ndump host.json\nundo\nsave undone.json\nredo\nsave redone.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const json applied = document("applied.json");
  for (const char* name : kSourceKinds) {
    SCOPED_TRACE(name);
    const json* live = LiveObjectOf(applied, name);
    ASSERT_NE(live, nullptr);
    EXPECT_EQ((*live)["pluginGroup"], "KALEIDON4 DropShadow  ver5 ");
    // The art's copy over its shadow, each of the source's kind.
    const json& generated = (*live)["result"]["children"][0]["children"];
    ASSERT_EQ(generated.size(), 2u);
    EXPECT_EQ(generated[0]["type"], generated[1]["type"]);
    EXPECT_EQ(generated[0]["type"], (*live)["edit"]["children"][0]["type"]);
  }
  EXPECT_EQ(document("host.json")["undo"]["undoText"], "KALEIDON6: Live シャドウ");
  EXPECT_EQ(LiveObjectOf(document("undone.json"), "clipped"), nullptr);
  EXPECT_NE(LiveObjectOf(document("undone.json"), "compound"), nullptr);
  EXPECT_EQ(document("redone.json"), applied);
}

TEST_F(ShadowInHost, ReleaseGivesTheSourceBackAndExpandKeepsTheShadow) {
  const HostOutcome outcome =
      run("open sources.svg\n" + openPanel() +
          "select path\nnotify selection\nui click 1421\nselect all\nnotify selection\nui click 1420\n"
          "save released.json\nselect group\nnotify selection\nui click 1421\nselect all\nnotify selection\nui click 1419\n"
          "save expanded.json\n"
          "dump host.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const json released = document("released.json");
  EXPECT_EQ(LiveObjectOf(released, "path"), nullptr);
  EXPECT_EQ(TopArt(released)[3]["name"], "path");
  const json expanded = document("expanded.json");
  EXPECT_EQ(LiveObjectOf(expanded, "group"), nullptr);
  // In the live object's place, the generated group: the group's copy over its shadow.
  const json& top = TopArt(expanded)[2];
  ASSERT_EQ(top["type"], "group");
  ASSERT_EQ(top["children"].size(), 2u);
  for (const json& copy : top["children"]) EXPECT_EQ(copy["name"], "group");
  EXPECT_EQ(document("host.json")["undo"]["undoText"], "拡張");
}

TEST_F(ShadowInHost, AReplayedActionWithATransparencyLaysTheSeeThroughCopyOverTheArt) {
  const HostOutcome outcome = run(
      "open sources.svg\nselect compound\n"
      "action KdN4_DropShadow_Action dnst=50#Prc ofst=4#Pxl angl=180#Ang tpcy=50#Prc\nsave replayed.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const json replayed = document("replayed.json");
  const json* live = LiveObjectOf(replayed, "compound");
  ASSERT_NE(live, nullptr);
  const json& generated = (*live)["result"]["children"][0]["children"];
  ASSERT_EQ(generated.size(), 3u);
  EXPECT_EQ(generated[0]["clip"], true);
  EXPECT_EQ(generated[0]["children"][0]["type"], "compound");
  const std::map<std::string, double> data = DataOf(*live);
  EXPECT_EQ(data.at("A"), 0.5);
  EXPECT_EQ(data.at("B"), 4);
  EXPECT_EQ(data.at("D"), 0.5);
}

// Numbers that are none end the replay with the plug-in's error; numbers beyond the panel's ranges
// are kept (an offset below 0 moves the shadow towards the light, an angle is an angle), but the
// density and the transparency are held to 0..1, within which the shadow's inks stay inks.
TEST_F(ShadowInHost, AReplayRefusesNumbersThatAreNoneAndKeepsOrHoldsTheOthers) {
  for (const char* keys : {"dnst=nan#Prc ofst=4#Pxl angl=0#Ang tpcy=0#Prc", "dnst=5#Prc ofst=inf#Pxl angl=0#Ang tpcy=0#Prc",
                           "dnst=5#Prc ofst=4#Pxl angl=-nan#Ang tpcy=0#Prc", "dnst=5#Prc ofst=4#Pxl angl=0#Ang"}) {
    SCOPED_TRACE(keys);
    const HostOutcome outcome =
        run(std::string("open sources.svg\nselect path\naction KdN4_DropShadow_Action ") + keys + "\nsave out.json\n");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.errors.find("action KdN4_DropShadow_Action: the plug-in answered"), std::string::npos)
        << outcome.errors;
    EXPECT_FALSE(fs::exists(dir() / "out.json"));
  }
  const HostOutcome outcome =
      run("open sources.svg\nselect path\n"
          "action KdN4_DropShadow_Action dnst=1e9#Prc ofst=-5#Pxl angl=1e9#Ang tpcy=-50#Prc\nsave out.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const json out = document("out.json");
  const std::map<std::string, double> data = DataOf(*LiveObjectOf(out, "path"));
  EXPECT_EQ(data.at("A"), 1);
  EXPECT_EQ(data.at("B"), -5);
  EXPECT_NEAR(data.at("C"), 17453292.519943, 1e-6);
  EXPECT_EQ(data.at("D"), 0);
}

// A document whose shadow object stores numbers no panel gives, and a preset file of such numbers:
// selected with the panel open and applied again, they are kept or held as a replay's are, and what
// is saved holds nothing that is not finite.
TEST_F(ShadowInHost, AStoredLiveObjectAndAPresetFileAreReadAsAReplayIs) {
  ASSERT_EQ(run("open sources.svg\nselect path\n"
                "action KdN4_DropShadow_Action dnst=50#Prc ofst=4#Pxl angl=0#Ang tpcy=0#Prc\nsave out.json\n")
                .status,
            0);
  json stored = document("out.json");
  json& live = stored["layers"][0]["art"]["children"][3];
  ASSERT_EQ(live["type"], "plugin");
  live["data"]["text"] = "$\t\r\nA\tnan\r\nB\t1" + std::string(308, '0') + ".0\r\nC\t-inf\r\nD\t-7\r\n";
  write("stored.json", stored.dump());
  fs::create_directory(dir() / "profile");
  const std::string profile = "--settings " + ShellQuoted((dir() / "profile").string());
  ASSERT_EQ(run("new\n" + openPanel(), profile).status, 0);
  const fs::path presets = dir() / "profile" / "KALEIDON6 User Settings" / "KALEIDON4_PST_Shadow.txt";
  ASSERT_TRUE(fs::exists(presets));
  write(presets, read(presets) + "$\tHostile\r\nA\t1e9\r\nB\t-5\r\nC\tnan\r\nD\t1e300\r\n");

  const HostOutcome outcome =
      run("open stored.json\n" + openPanel() +
              "select all\nnotify selection\nui click 1421\nsave again.json\n"
              "select all\nnotify selection\npanel flyout " + std::string(kShadowPanel) + " Hostile\nsave preset.json\nopen preset.json\n",
          profile);
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const json again = document("again.json");
  EXPECT_EQ(read("again.json").find("null"), std::string::npos);
  const std::map<std::string, double> data = DataOf(*LiveObjectOf(again, "path"));
  // A number that is none keeps what the block held (the defaults).
  EXPECT_EQ(data.at("A"), 0.3333);
  EXPECT_EQ(data.at("B"), 1e308);
  EXPECT_EQ(data.at("C"), 2.356194);
  EXPECT_EQ(data.at("D"), 0);
  const json preset = document("preset.json");
  EXPECT_EQ(read("preset.json").find("null"), std::string::npos);
  const std::map<std::string, double> fromPreset = DataOf(*LiveObjectOf(preset, "path"));
  EXPECT_EQ(fromPreset.at("A"), 1);
  EXPECT_EQ(fromPreset.at("B"), -5);
  EXPECT_EQ(fromPreset.at("D"), 1);
}

TEST_F(ShadowInHost, TheBundledScenarioWritesTheResultAndThePanel) {
  const fs::path examples = fs::path(KALEIDON_SOURCE_DIR) / "examples";
  fs::create_directory_symlink(examples, dir() / "examples");
  fs::create_directory(dir() / "out");
  const HostOutcome outcome = run(ReadText(examples / "shadow.kal"));
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  for (const char* file : {"shadow.svg", "shadow.png", "shadow.json", "shadow-panel.png"})
    EXPECT_FALSE(read(fs::path("out") / file).empty()) << file;
}

}  // namespace
