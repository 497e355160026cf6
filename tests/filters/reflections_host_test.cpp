// The reflections filter in the loaded KALEIDON.aip, driven by kaleidon-host as a user drives it:
// the panel from the menu, "適用" on a path, a group, a compound path and a clip group, undo and
// redo, a recorded action replayed, hostile numbers from a replay and a stored live object, a
// setting past the output cap, and the bundled reflections scenario.
#include <filesystem>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/filters/filter_host_support.h"

namespace {

namespace fs = std::filesystem;
using kaleidon::testing::DataOf;
using kaleidon::testing::HostOutcome;
using kaleidon::testing::LiveObjectOf;
using kaleidon::testing::ReadText;
using kaleidon::testing::kSourceKinds;
using kaleidon::testing::kStrokedSources;
using nlohmann::json;

constexpr char kReflectionsPanel[] = "'KALEIDON6: Live リフレクション'";

class ReflectionsInHost : public kaleidon::testing::FilterHostTest {
 protected:
  const char* sources() const override { return kStrokedSources; }
};

TEST_F(ReflectionsInHost, ThePanelsApplyMirrorsEveryKindOfSourceAndUndoAndRedoGiveItBack) {
  std::string script = "open sources.svg\nmenu 'Live リフレクション'\nui target " + std::string(kReflectionsPanel) +
                       "\nui choose 1662 2\n";
  for (const char* name : kSourceKinds) script += std::string("select ") + name + "\nnotify selection\nui click 1421\n";
  const HostOutcome outcome =
      run(script + "save applied.json\ndump host.json\nundo\nsave undone.json\nredo\nsave redone.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const json applied = document("applied.json");
  for (const char* name : kSourceKinds) {
    SCOPED_TRACE(name);
    const json* live = LiveObjectOf(applied, name);
    ASSERT_NE(live, nullptr);
    EXPECT_EQ((*live)["pluginGroup"], "KALEIDON4 Reflections  ver5 ");
    // Both axes: the source's copy over two mirrors and a half turn, all of the source's kind.
    const json& generated = (*live)["result"]["children"][0]["children"];
    ASSERT_EQ(generated.size(), 4u);
    EXPECT_EQ(generated[0]["name"], name);
    for (const json& copy : generated) EXPECT_EQ(copy["type"], (*live)["edit"]["children"][0]["type"]);
  }
  EXPECT_EQ(document("host.json")["undo"]["undoText"], "KALEIDON6: Live リフレクション");
  EXPECT_EQ(LiveObjectOf(document("undone.json"), "clipped"), nullptr);
  EXPECT_NE(LiveObjectOf(document("undone.json"), "compound"), nullptr);
  EXPECT_EQ(document("redone.json"), applied);
}

// A replay reads only the keys its symmetry uses; a number that is none or a missing axis count
// ends it with the plug-in's error. Numbers no panel offers are kept: a type outside the list shows
// the unmirrored copy alone, an axis count below 2 the source and its mirror image.
TEST_F(ReflectionsInHost, AReplayReadsWhatItsSymmetryUsesAndRefusesWhatIsNone) {
  for (const char* keys : {"axSt=1 hOfs=nan#Pxl", "axSt=0 vOfs=inf#Pxl", "axSt=3 hOfs=0#Pxl vOfs=0#Pxl"}) {
    SCOPED_TRACE(keys);
    const HostOutcome outcome =
        run(std::string("open sources.svg\nselect path\naction KdN4_Reflections_Action ") + keys + "\nsave out.json\n");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.errors.find("action KdN4_Reflections_Action: the plug-in answered"), std::string::npos)
        << outcome.errors;
    EXPECT_FALSE(fs::exists(dir() / "out.json"));
  }
  const HostOutcome outcome =
      run("open sources.svg\nselect path\naction KdN4_Reflections_Action axSt=0 vOfs=1e9#Pxl\nsave horizontal.json\n"
          "select compound\naction KdN4_Reflections_Action axSt=3 hOfs=-1e9#Pxl vOfs=5#Pxl axNm=-3\nsave radial.json\n"
          "select group\naction KdN4_Reflections_Action axSt=-1 hOfs=5#Pxl vOfs=5#Pxl\nsave other.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const json horizontalDocument = document("horizontal.json");
  const std::map<std::string, double> horizontal = DataOf(*LiveObjectOf(horizontalDocument, "path"));
  EXPECT_EQ(horizontal.at("A"), 0);
  EXPECT_EQ(horizontal.at("C"), 1e9);
  EXPECT_EQ(horizontal.at("D"), 3);  // not read: the block's
  const json radialDocument = document("radial.json");
  const json* radial = LiveObjectOf(radialDocument, "compound");
  ASSERT_NE(radial, nullptr);
  const std::map<std::string, double> data = DataOf(*radial);
  EXPECT_EQ(data.at("B"), -1e9);
  EXPECT_EQ(data.at("D"), -3);
  EXPECT_EQ((*radial)["result"]["children"][0]["children"].size(), 2u);
  const json otherDocument = document("other.json");
  const json* other = LiveObjectOf(otherDocument, "group");
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(DataOf(*other).at("A"), -1);
  EXPECT_EQ((*other)["result"]["children"][0]["children"].size(), 1u);
}

// Four stars of ten segments: a copy of the group is 45 units of output, so the largest axis count
// (65533 copies) would pass the cap of two million: the object keeps the source's copy alone and the
// user is told. A stored count of 1e9 is kept and passes it too.
TEST_F(ReflectionsInHost, AStoredAxisCountPastTheOutputCapMakesNoCopiesAndShowsTheAlert) {
  constexpr char kStar[] =
      "M150 70 L185.3 151.5 L273.6 159.8 L207.1 218.5 L226.4 305.2 L150 260 L73.6 305.2 L92.9 218.5 L26.4 159.8 "
      "L114.7 151.5 Z";
  std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="1200" height="400"><g id="stars" fill="#fcbf49">)";
  for (int i = 0; i < 4; ++i)
    svg += "<path transform=\"translate(" + std::to_string(300 * i) + " 0)\" d=\"" + kStar + "\"/>";
  write("stars.svg", svg + "</g></svg>\n");
  ASSERT_EQ(run("open stars.svg\nselect stars\naction KdN4_Reflections_Action axSt=3 hOfs=0#Pxl vOfs=0#Pxl axNm=3\n"
                "save stored.json\n")
                .status,
            0);
  json stored = document("stored.json");
  json& text = stored["layers"][0]["art"]["children"][0]["data"]["text"];
  const std::string record = text;
  text = record.substr(0, record.find("D\t")) + "D\t1000000000\r\n";
  write("changed.json", stored.dump());
  const HostOutcome outcome =
      run("open changed.json\nmenu 'Live リフレクション'\nui target " + std::string(kReflectionsPanel) +
          "\nselect all\nnotify selection\nui expect 1667 1000000000\nui click 1421\nsave result.json\ndump host.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const json result = document("result.json");
  const json* live = LiveObjectOf(result, "stars");
  ASSERT_NE(live, nullptr);
  EXPECT_EQ((*live)["result"]["children"][0]["children"].size(), 1u);
  const json alerts = document("host.json")["alerts"];
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0]["kind"], "error");
  EXPECT_NE(alerts[0]["text"].get<std::string>().find("!oVf"), std::string::npos);
}

TEST_F(ReflectionsInHost, TheBundledScenarioWritesTheResultAndThePanel) {
  const fs::path examples = fs::path(KALEIDON_SOURCE_DIR) / "examples";
  fs::create_directory_symlink(examples, dir() / "examples");
  fs::create_directory(dir() / "out");
  const HostOutcome outcome = run(ReadText(examples / "reflections.kal"));
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  for (const char* file : {"reflections.svg", "reflections.png", "reflections.json", "reflections-panel.png"})
    EXPECT_FALSE(read(fs::path("out") / file).empty()) << file;
}

}  // namespace
