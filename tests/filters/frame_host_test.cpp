// The frame filter in the loaded KALEIDON.aip, driven by kaleidon-host as a user drives it: the
// panel's "適用" on a path, a group, a compound path and a clip group, undo and redo, a recording of
// the panel's settings replayed in each spacing unit, the spacing unit converted by the selection,
// and hostile counts from a replay and a stored live object bounded with the output alert.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/filters/filter_host_support.h"
#include "tests/support/json_text.h"

namespace {

namespace fs = std::filesystem;
using kaleidon::testing::ApplyToEach;
using kaleidon::testing::DataOf;
using kaleidon::testing::Generated;
using kaleidon::testing::HostOutcome;
using kaleidon::testing::LiveObjectOf;
using kaleidon::testing::ParseJson;
using kaleidon::testing::ReadText;
using nlohmann::json;

constexpr char kFrameSources[] = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="120">
  <defs><clipPath id="window"><rect id="window-shape" x="310" y="10" width="10" height="5"/></clipPath></defs>
  <rect id="leaf" x="10" y="10" width="10" height="5" fill="#2a9d8f"/>
  <g id="pair" fill="#e9c46a"><rect id="p1" x="110" y="10" width="4" height="5"/><rect id="p2" x="116" y="10" width="4" height="5"/></g>
  <path id="ring" fill-rule="evenodd" fill="#264653" d="M210 10 H220 V15 H210 Z M212 11 V14 H218 V11 Z"/>
  <g id="clipped" clip-path="url(#window)" fill="#f4a261"><rect id="c1" x="300" y="0" width="40" height="40"/></g>
  <line id="speck" x1="60" y1="60" x2="60" y2="60" stroke="#000000"/>
  <polygon id="star" fill="#e76f51" points="0,90 3,95 8,95 4,98 6,104 0,100 -6,104 -4,98 -8,95 -3,95 0,90 1,91 2,92 3,93 4,94 5,95"/>
</svg>
)svg";

constexpr const char* kFrameSourceNames[] = {"leaf", "pair", "ring", "clipped"};

class FrameInHost : public kaleidon::testing::FilterHostTest {
 protected:
  const char* sources() const override { return kFrameSources; }
};

const std::string kOpenFramePanel = "menu \"Live フレーム\"\nui target \"KALEIDON6: Live フレーム\"\n";

TEST_F(FrameInHost, ThePanelsApplyFramesEveryKindOfSourceThatUndoesAndRedoes) {
  const HostOutcome outcome =
      run(ApplyToEach(kOpenFramePanel, kFrameSourceNames) + "save applied.json\ndump host.json\nundo\nsave undone.json\nredo\nsave redone.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const json applied = document("applied.json"), undone = document("undone.json"), redone = document("redone.json");
  for (const char* name : kFrameSourceNames) {
    SCOPED_TRACE(name);
    const json* live = LiveObjectOf(applied, name);
    ASSERT_NE(live, nullptr);
    EXPECT_EQ((*live)["pluginGroup"], "KALEIDON4 Frame  ver5 ");
    ASSERT_EQ(Generated(*live).size(), 44u);
    EXPECT_EQ(Generated(*live)[0]["type"], (*live)["edit"]["children"][0]["type"]);
  }
  EXPECT_EQ(document("host.json")["undo"]["undoText"], "KALEIDON6: Live フレーム");
  EXPECT_EQ(LiveObjectOf(undone, "clipped"), nullptr);
  EXPECT_NE(LiveObjectOf(undone, "ring"), nullptr);
  ASSERT_NE(LiveObjectOf(redone, "clipped"), nullptr);
  EXPECT_EQ(*LiveObjectOf(redone, "clipped"), *LiveObjectOf(applied, "clipped"));
}

// The panel's steps in each unit, recorded with its Apply and replayed on another source.
TEST_F(FrameInHost, ARecordingReplaysTheStepsInTheirUnit) {
  struct Case {
    const char* panel;  // what the user sets before "適用"
    double side, corner;
  };
  const Case cases[] = {
      {"ui type 1553 125\nui key Tab\n", 1.25, 1},
      {"ui choose 1550 1\nui type 1554 36\nui key Tab\nui type 1556 \"12 pt\"\nui key Tab\n", 36, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel);
    const HostOutcome outcome = run("open sources.svg\n" + kOpenFramePanel + "select leaf\nnotify selection\n" +
                                    c.panel + "recording on\nui click 1421\nrecording off\nsave recorded.json\n");
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    const json recorded = document("recorded.json");
    const json* live = LiveObjectOf(recorded, "leaf");
    ASSERT_NE(live, nullptr);
    EXPECT_NEAR(DataOf(*live).at("E"), c.side, 1e-6);
    EXPECT_NEAR(DataOf(*live).at("F"), c.corner, 1e-6);
  }
  // The same numbers as an action line, replayed.
  const HostOutcome outcome = run(
      "open sources.svg\nselect leaf\naction KdN4_Frame_Action hCpy=3 vCpy=2 revF=1 kpAg=0 mvSt=0 move=125#Prc "
      "cMov=100#Prc styl=0#Prc cnAr=1 rund=0 rnSF=0\nselect pair\naction KdN4_Frame_Action hCpy=3 vCpy=2 revF=0 "
      "kpAg=1 mvSt=1 move=36#Pxl cMov=12#Pxl styl=-50#Prc cnAr=1 rund=1:反時計回り rnSF=1 pRHF=1\nsave played.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const json played = document("played.json");
  const auto leaf = DataOf(*LiveObjectOf(played, "leaf"));
  EXPECT_NEAR(leaf.at("E"), 1.25, 1e-6);
  EXPECT_EQ(leaf.at("I"), 0);
  EXPECT_EQ(leaf.at("Z"), 1);
  EXPECT_EQ(Generated(*LiveObjectOf(played, "leaf")).size(), 14u);
  const auto pair = DataOf(*LiveObjectOf(played, "pair"));
  EXPECT_NEAR(pair.at("E"), 36, 1e-6);
  EXPECT_NEAR(pair.at("G"), -0.5, 1e-6);
  EXPECT_EQ(pair.at("K"), 1);
  EXPECT_NEAR(pair.at("M"), 0.1, 1e-6);  // a missing amount: 10 %
  EXPECT_EQ(Generated(*LiveObjectOf(played, "pair")).size(), 10u);  // no corners while offset
}

// A replay draws the stacking it carries: after the panel's "重ね順反転" was ticked and applied, an
// action with "revF" 0 stacks its copies in order, as it does in a session that never ticked it.
TEST_F(FrameInHost, AReplayStacksInTheOrderItCarriesAfterThePanelsReverseBox) {
  const std::string play = "select pair\naction KdN4_Frame_Action hCpy=3 vCpy=2 revF=0 kpAg=0 mvSt=0 move=100#Prc "
                           "cMov=100#Prc styl=0#Prc cnAr=1 rund=1 rnSF=0\nsave played.json\nopen played.json\n"
                           "save reopened.json\n";
  ASSERT_EQ(run("open sources.svg\n" + play).status, 0);
  const json fresh = document("reopened.json");
  const HostOutcome outcome = run("open sources.svg\n" + kOpenFramePanel +
                                  "ui click 1571\nselect leaf\nnotify selection\nui click 1421\n" + play);
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  for (const char* saved : {"played.json", "reopened.json"}) {
    SCOPED_TRACE(saved);
    const json played = document(saved);
    const json* pair = LiveObjectOf(played, "pair");
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(DataOf(*pair).at("J"), 1);
    EXPECT_EQ(DataOf(*pair).at("Z"), 0);
    EXPECT_EQ(Generated(*pair), Generated(*LiveObjectOf(fresh, "pair")));
  }
  const json reopened = document("reopened.json");
  EXPECT_EQ(DataOf(*LiveObjectOf(reopened, "leaf")).at("Z"), 1);
}

TEST_F(FrameInHost, TheSpacingUnitConvertsTheStepsByTheSelectionsWidth) {
  const HostOutcome outcome = run("open sources.svg\n" + kOpenFramePanel +
                                  "select leaf\nnotify selection\nui type 1555 50\nui key Tab\n"
                                  "ui choose 1550 1\nui expect 1554 \"10.0000 pt\"\nui expect 1556 \"5.0000 pt\"\n"
                                  "ui choose 1550 0\nui expect 1553 100.000\nselect none\nnotify selection\n"
                                  "ui choose 1550 1\nui expect 1554 \"10.0000 pt\"\nselect leaf\nnotify selection\nui click 1421\nsave out.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  // Without a selection the unit changes and the steps stay: 1 and 0.5, now in points.
  const json out = document("out.json");
  ASSERT_NE(LiveObjectOf(out, "leaf"), nullptr);
  const auto data = DataOf(*LiveObjectOf(out, "leaf"));
  EXPECT_EQ(data.at("D"), 1);
  EXPECT_EQ(data.at("E"), 1);
  EXPECT_EQ(data.at("F"), 0.5);
}

// Counts of 2^31 - 1 ask for eight billion copies of a sixteen-anchor star: past the output cap the
// regeneration makes nothing, lays none of them out, and the user is told; the document stays
// small and finite.
TEST_F(FrameInHost, HostileCountsEndInTheOutputAlertWithNothingMade) {
  const HostOutcome outcome =
      run("open sources.svg\nselect star\naction KdN4_Frame_Action hCpy=2147483647 vCpy=2147483647 revF=0 kpAg=0 "
          "mvSt=0 move=1e308#Prc cMov=-5#Prc styl=nan#Prc cnAr=1 rund=1 rnSF=0\nsave out.json\ndump host.json\n");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(outcome.errors.find("the plug-in answered 'PARM'"), std::string::npos) << outcome.errors;
  const HostOutcome bounded =
      run("open sources.svg\nselect star\naction KdN4_Frame_Action hCpy=2147483647 vCpy=2147483647 revF=0 kpAg=0 "
          "mvSt=0 move=1e308#Prc cMov=-5#Prc styl=0#Prc cnAr=1 rund=1 rnSF=0\nsave out.json\ndump host.json\n");
  ASSERT_EQ(bounded.status, 0) << bounded.errors;
  const json out = document("out.json");
  const json* live = LiveObjectOf(out, "star");
  ASSERT_NE(live, nullptr);
  EXPECT_TRUE(Generated(*live).empty());
  const auto data = DataOf(*live);
  EXPECT_EQ(data.at("A"), 2147483647);
  EXPECT_EQ(data.at("E"), 1e306);
  EXPECT_EQ(data.at("F"), -0.05);
  const json alerts = document("host.json")["alerts"];
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0]["kind"], "error");
}

// A stored frame object whose record holds numbers no panel gives, on a source of no size: the
// panel opened on it shows what the filter keeps, and the frame it makes is finite: no copies on
// sides of a count below 0, clockwise for a direction outside the list.
TEST_F(FrameInHost, AStoredLiveObjectOfNoSizeKeepsWhatTheFilterDefines) {
  ASSERT_EQ(run("open sources.svg\nselect speck\naction KdN4_Frame_Action hCpy=2 vCpy=2 revF=0 kpAg=0 mvSt=0 "
                "move=100#Prc cMov=100#Prc styl=0#Prc cnAr=1 rund=1 rnSF=0\nsave stored.json\n")
                .status,
            0);
  json stored = document("stored.json");
  for (json& art : stored["layers"][0]["art"]["children"])
    if (art["type"] == "plugin")
      art["data"]["text"] =
          "$\t\r\nA\t1000000000\r\nB\t-5\r\nD\t9\r\nE\tnan\r\nF\t1e308\r\nG\tinf\r\nI\t7\r\n"
          "K\t1\r\nM\t-1e300\r\na\t1\r\nY\t-2147483648\r\n";
  write("stored.json", stored.dump());
  const HostOutcome outcome =
      run("open stored.json\n" + kOpenFramePanel +
          "select all\nnotify selection\nui expect 1548 1000000000\nui expect 1549 -5\nui expect 1553 100.000\n"
          "ui expect 1561 0.000\nui type 1548 3\nui key Tab\nsave again.json\n"
          "open again.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const std::string saved = read("again.json");
  EXPECT_EQ(saved.find("null"), std::string::npos);
  const json again = ParseJson(saved);
  const json* live = LiveObjectOf(again, "speck");
  ASSERT_NE(live, nullptr);
  const auto data = DataOf(*live);
  EXPECT_EQ(data.at("A"), 3);
  EXPECT_EQ(data.at("B"), -5);
  EXPECT_EQ(data.at("F"), 1e308);
  EXPECT_EQ(data.at("I"), 7);
  EXPECT_EQ(Generated(*live).size(), 10u);
}

TEST_F(FrameInHost, TheBundledScenarioWritesTheResultAndThePanel) {
  fs::create_directory_symlink(fs::path(KALEIDON_SOURCE_DIR) / "examples", dir() / "examples");
  fs::create_directory(dir() / "out");
  const HostOutcome outcome = run(ReadText(fs::path(KALEIDON_SOURCE_DIR) / "examples" / "frame.kal"));
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  for (const char* file : {"frame.svg", "frame.png", "frame.json", "frame-panel.png"})
    EXPECT_FALSE(read(fs::path("out") / file).empty()) << file;
}

}  // namespace
