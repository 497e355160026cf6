// The cut-out filter in the loaded KALEIDON.aip, driven by kaleidon-host as a user drives it: the
// panel from the menu, "適用" on a path, a group, a compound path and a clip group, undo and redo,
// release and expand, a recorded action replayed, values no panel gives from a replay, and the
// bundled scenario (a stored live object's and a preset file's: record_values_host_test.cpp).
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/filters/filter_host_support.h"

namespace {

namespace fs = std::filesystem;
using kaleidon::testing::ApplyToEach;
using kaleidon::testing::DataLine;
using kaleidon::testing::Generated;
using kaleidon::testing::HoldsNull;
using kaleidon::testing::HostOutcome;
using kaleidon::testing::LiveObjectOf;
using kaleidon::testing::ReadText;
using kaleidon::testing::TopArt;
using kaleidon::testing::kSourceKinds;
using nlohmann::json;

constexpr char kCutoutSources[] = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="120">
  <defs><clipPath id="mask"><rect id="mask-shape" x="310" y="10" width="60" height="60" rx="10"/></clipPath></defs>
  <rect id="path" x="10" y="10" width="60" height="60" fill="#3070d0"/>
  <g id="group" fill="#3070d0">
    <rect id="g1" x="110" y="10" width="30" height="60"/><rect id="g2" x="150" y="10" width="30" height="60"/>
  </g>
  <path id="compound" fill-rule="evenodd" fill="#30a030" d="M210 10 H270 V70 H210 Z M225 25 V55 H255 V25 Z"/>
  <g id="clipped" clip-path="url(#mask)" fill="#d03030">
    <rect id="c1" x="300" y="0" width="80" height="40"/><rect id="c2" x="300" y="40" width="80" height="40"/>
  </g>
</svg>
)svg";

constexpr char kOpenCutoutPanel[] = "menu \"Live カットアウト\"\nui target \"KALEIDON6: Live カットアウト\"\n";

class CutoutInHost : public kaleidon::testing::FilterHostTest {
 protected:
  const char* sources() const override { return kCutoutSources; }
};

TEST_F(CutoutInHost, ThePanelsApplyMakesALiveObjectOfEveryKindOfSourceThatUndoAndRedoTakeBackAndGive) {
  const HostOutcome outcome = run(ApplyToEach(kOpenCutoutPanel, kSourceKinds) + "save applied.json\ndump host.json\n" +
                                  "undo\nsave undone.json\nredo\nsave redone.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const json applied = document("applied.json");
  for (const char* name : kSourceKinds) {
    SCOPED_TRACE(name);
    const json* live = LiveObjectOf(applied, name);
    ASSERT_NE(live, nullptr);
    EXPECT_EQ((*live)["pluginGroup"], "KALEIDON4 Cutout  ver5 ");
    const json& generated = (*live)["result"]["children"][0]["children"];
    ASSERT_EQ(generated.size(), 1u);
    // A clip group per path: the clipping path, five shaded steps and the shifted top.
    const bool isGroup = std::string(name) == "group" || std::string(name) == "clipped";
    const json& stack = isGroup ? generated[0]["children"].back() : generated[0];
    EXPECT_EQ(stack["clip"], true);
    EXPECT_EQ(stack["children"].size(), 7u);
  }
  EXPECT_EQ(document("host.json")["undo"]["undoText"], "KALEIDON6: Live カットアウト");
  EXPECT_EQ(LiveObjectOf(document("undone.json"), "clipped"), nullptr);
  EXPECT_NE(LiveObjectOf(document("undone.json"), "compound"), nullptr);
  const json redone = document("redone.json");
  ASSERT_NE(LiveObjectOf(redone, "clipped"), nullptr);
  EXPECT_EQ((*LiveObjectOf(redone, "clipped"))["result"], (*LiveObjectOf(applied, "clipped"))["result"]);
}

TEST_F(CutoutInHost, ReleaseGivesTheSourceBackAndExpandLeavesTheGeneratedArt) {
  const std::string applied = std::string("open sources.svg\n") + kOpenCutoutPanel +
                              "select path\nnotify selection\nui click 1421\nselect all\nnotify selection\n";
  ASSERT_EQ(run(applied + "ui click 1420\nsave released.json\n").status, 0);
  ASSERT_EQ(run(applied + "ui click 1419\nsave expanded.json\n").status, 0);
  const json released = document("released.json");
  EXPECT_EQ(LiveObjectOf(released, "path"), nullptr);
  EXPECT_EQ(TopArt(released)[3]["name"], "path");
  const json expanded = document("expanded.json");
  EXPECT_EQ(LiveObjectOf(expanded, "path"), nullptr);
  EXPECT_EQ(TopArt(expanded)[3]["type"], "group");
  EXPECT_EQ(TopArt(expanded)[3]["children"][0]["clip"], true);
}

// Values that are none end the replay with the plug-in's error; numbers no panel offers are kept as
// the filter defines them (a step count below 1 makes no shaded copy), but a shade is held to the
// range of inks and an offset, half the widest copy's stroke width, to 0 and more.
TEST_F(CutoutInHost, AReplayKeepsWhatTheFilterDefinesAndRefusesWhatIsNone) {
  struct Case {
    const char* keys;
    const char* shade;
    const char* offset;
    const char* steps;
    std::size_t clipped;  // the clipping path, the shaded copies and the shifted shape
  };
  for (const Case& c : {Case{"shad=50#Prc ofst=3#Pxl angl=90#Ang step=3", "A\t0.500000", "B\t3.000000", "D\t3", 5},
                        Case{"shad=150#Prc ofst=-4#Pxl angl=720#Ang step=0", "A\t1.000000", "B\t0.000000", "D\t0", 2},
                        Case{"shad=-1e9#Prc ofst=1e9#Pxl angl=-1e9#Ang step=-1000000000", "A\t-1.000000",
                             "B\t1000000000.000000", "D\t-1000000000", 2}}) {
    SCOPED_TRACE(c.keys);
    const HostOutcome outcome =
        run(std::string("open sources.svg\nselect path\naction KdN4_Cutout_Action ") + c.keys +
            "\nsave replayed.json\n");
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    const json replayed = document("replayed.json");
    EXPECT_EQ(DataLine(replayed, "path", "A"), c.shade);
    EXPECT_EQ(DataLine(replayed, "path", "B"), c.offset);
    EXPECT_EQ(DataLine(replayed, "path", "D"), c.steps);
    EXPECT_EQ(Generated(*LiveObjectOf(replayed, "path"))[0]["children"].size(), c.clipped);
    EXPECT_FALSE(HoldsNull(replayed));
  }
  for (const char* keys : {"shad=nan#Prc ofst=3 angl=0#Ang step=2", "shad=5#Prc ofst=inf angl=0#Ang step=2",
                           "shad=5#Prc ofst=3 angl=0#Ang"}) {
    SCOPED_TRACE(keys);
    const HostOutcome outcome =
        run(std::string("open sources.svg\nselect path\naction KdN4_Cutout_Action ") + keys + "\nsave out.json\n");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.errors.find("action KdN4_Cutout_Action: the plug-in answered"), std::string::npos)
        << outcome.errors;
    EXPECT_FALSE(fs::exists(dir() / "out.json"));
  }
}

TEST_F(CutoutInHost, TheBundledScenarioWritesTheResultAndThePanel) {
  fs::create_directory_symlink(fs::path(KALEIDON_SOURCE_DIR) / "examples", dir() / "examples");
  fs::create_directory(dir() / "out");
  const HostOutcome outcome = run(ReadText(fs::path(KALEIDON_SOURCE_DIR) / "examples" / "cutout.kal"));
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  for (const char* file : {"cutout.svg", "cutout.png", "cutout.json", "cutout-panel.png"})
    EXPECT_FALSE(read(fs::path("out") / file).empty()) << file;
}

}  // namespace
