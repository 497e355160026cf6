// The perspective warp tool in the loaded KALEIDON.aip, driven by kaleidon-host as a user drives
// it: drags on a path, a group, a compound path and a clip group, each one undo step; the click
// that the throttle ignores; perspective, Alt, Shift and Alt+Shift; trace copies answered yes and
// no, and with Ctrl in layers of their own; the cancelled drag; and hostile documents and drags that must leave the document whole.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/tools/tool_host_support.h"

namespace {

using kaleidon::testing::AllFinite;
using kaleidon::testing::HostOutcome;
using kaleidon::testing::Named;
using kaleidon::testing::SameJson;
using kaleidon::testing::Segments;
using kaleidon::testing::TopArt;
using nlohmann::json;

constexpr char kTool[] = "tool 'KALEIDON6: 遠近法ワープ ツール'\n";
constexpr char kTitle[] = "KALEIDON6: 遠近法ワープ ツール";
constexpr char kPanel[] = "ui target 'KALEIDON6: 遠近法ワープ ツール'\n";

class WarpToolInHost : public kaleidon::testing::ArtHostTest {
 protected:
  WarpToolInHost() : ArtHostTest("kinds.svg", kaleidon::testing::kToolKinds) {}
  // Runs the script after opening the document and selecting the tool; the run must succeed.
  void runWarp(const std::string& script, const std::string& file = "") { runOpened(kTool + script, file); }
};

struct Target {
  const char* name;
  const char* drag;  // from the box's right edge upwards
};
constexpr Target kTargets[] = {
    {"path", "drag 70 -40 70 -20\n"},
    {"group", "drag 180 -40 180 -20\n"},
    {"compound", "drag 270 -40 270 -20\n"},
    {"clipped", "drag 380 -40 380 -20\n"},
};

TEST_F(WarpToolInHost, EachDragOnEveryKindOfSelectionIsOneUndoStep) {
  for (const Target& target : kTargets) {
    SCOPED_TRACE(target.name);
    runWarp(std::string("select ") + target.name + "\nsave before.json\n" + target.drag +
            "save after.json\ndump host.json\nundo\nsave undone.json\nredo\nsave redone.json\n");
    const json before = document("before.json"), after = document("after.json");
    const std::vector<json> was = Segments(*Named(before, target.name)), now = Segments(*Named(after, target.name));
    ASSERT_EQ(was.size(), 0 == std::string(target.name).compare("path") ? 4u : was.size());
    EXPECT_NE(was, now);
    // The deformer marks the anchors it mapped as corners.
    for (const json& s : now) EXPECT_TRUE(s["corner"].get<bool>());
    for (const Target& other : kTargets) {
      if (other.name != target.name) {
        EXPECT_EQ(*Named(before, other.name), *Named(after, other.name)) << other.name;
      }
    }
    EXPECT_EQ(document("host.json")["undo"]["undoText"], kTitle);
    EXPECT_EQ(document("host.json")["undo"]["redoText"], kTitle);
    EXPECT_EQ(TopArt(document("undone.json")), TopArt(before));
    EXPECT_EQ(TopArt(document("redone.json")), TopArt(after));
  }
}

// A press and release within 2 pt and 30 ticks changes nothing, yet the step is labelled.
TEST_F(WarpToolInHost, AClickThatTheThrottleIgnoresLeavesTheArtAndLabelsTheStep) {
  runWarp("select path\nsave before.json\ndrag 70 -40 71 -39 1\nsave after.json\ndump host.json\n");
  EXPECT_EQ(TopArt(document("after.json")), TopArt(document("before.json")));
  EXPECT_EQ(document("host.json")["undo"]["undoText"], kTitle);
}

TEST_F(WarpToolInHost, ACancelledDragIsTakenBack) {
  runWarp("select path\nsave before.json\ndrag 70 -40 70 -10 cancel\nsave after.json\n");
  EXPECT_EQ(TopArt(document("after.json")), TopArt(document("before.json")));
}

// Without perspective a plain drag bends the square only up and down and an Alt drag only sideways;
// the cursor shows which.
TEST_F(WarpToolInHost, AltTurnsTheBendFromVerticalToHorizontal) {
  runWarp(std::string(kPanel) +
          "ui click 1304\nselect path\n"
          "drag 70 -40 70 -20\ncursor expect 16100\nsave plain.json\nundo\n"
          "drag 40 -70 60 -70 alt\ncursor expect 16101\nsave alt.json\n");
  double plainTop = -1e9, altRight = -1e9;
  for (const json& s : Segments(*Named(document("plain.json"), "path"))) {
    EXPECT_GE(s["anchor"][0].get<double>(), 10);
    EXPECT_LE(s["anchor"][0].get<double>(), 70);
    plainTop = std::max(plainTop, s["anchor"][1].get<double>());
  }
  for (const json& s : Segments(*Named(document("alt.json"), "path"))) {
    EXPECT_GE(s["anchor"][1].get<double>(), -70);
    EXPECT_LE(s["anchor"][1].get<double>(), -10);
    altRight = std::max(altRight, s["anchor"][0].get<double>());
  }
  EXPECT_GT(plainTop, -10 + 5);
  EXPECT_GT(altRight, 70 + 5);
}

// Shift holds the cursor to the box's centre across the drag: x for a plain drag, y with Alt.
TEST_F(WarpToolInHost, ShiftDragsFromTheCentreOfTheSelection) {
  runWarp("select path\ndrag 20 -40 25 -20 shift\nsave shift.json\nundo\ndrag 40 -40 40 -20\nsave centre.json\nundo\n"
          "drag 50 -20 70 -30 alt shift\nsave altshift.json\nundo\ndrag 50 -40 70 -40 alt\nsave altcentre.json\n");
  EXPECT_EQ(TopArt(document("shift.json")), TopArt(document("centre.json")));
  EXPECT_EQ(TopArt(document("altshift.json")), TopArt(document("altcentre.json")));
  EXPECT_NE(TopArt(document("shift.json")), TopArt(document("altshift.json")));
}

// The answers are the words --help shows, in any case; one that is no answer stops the run at
// once, and one that meets a question it does not fit (OK to the yes/no question of the trace)
// stops it once the drag is done, reported at the line that queued it, naming the answers that fit.
TEST_F(WarpToolInHost, AnswersAreTakenInAnyCaseAndOneThatFitsNoQuestionStopsTheRun) {
  const std::string trace = std::string(kTool) + kPanel + "ui click 1305\nselect path\n";
  runWarp(trace.substr(std::string(kTool).size()) + "answer Yes\ndrag 70 -40 70 -20\nsave yes.json\ndump host.json\n");
  EXPECT_EQ(TopArt(document("yes.json")).size(), 8u);
  EXPECT_EQ(document("host.json")["alerts"][1]["answer"], "yes");

  const HostOutcome maybe = run("open kinds.svg\n" + trace + "answer maybe\ndrag 70 -40 70 -20\n");
  EXPECT_NE(maybe.status, 0);
  EXPECT_NE(maybe.errors.find(":6: \"maybe\" answers no question: give OK, Cancel, Yes or No"), std::string::npos)
      << maybe.errors;

  const HostOutcome misfit = run("open kinds.svg\n" + trace + "answer OK\ndrag 70 -40 70 -20\nsave never.json\n");
  EXPECT_NE(misfit.status, 0);
  EXPECT_NE(misfit.errors.find(":6: answer \"ok\" (queued) met a yes/no question, which takes yes or no"),
            std::string::npos)
      << misfit.errors;
  EXPECT_FALSE(std::filesystem::exists(dir() / "never.json"));
}

TEST_F(WarpToolInHost, TraceCopiesAreMadeOnlyWhenTheQuestionIsAnsweredYes) {
  const std::string trace = std::string(kPanel) + "ui click 1305\nselect path\n";
  runWarp(trace + "answer no\ndrag 70 -40 70 -20\nsave no.json\ndump no-host.json\n");
  EXPECT_EQ(TopArt(document("no.json")).size(), 4u);
  const json alerts = document("no-host.json")["alerts"];
  ASSERT_EQ(alerts.size(), 2u);
  EXPECT_EQ(alerts[0]["text"], "トレースの対象やステップ数によっては大量のパスが作成されます。\n使用時には充分ご注意ください。");
  EXPECT_EQ(alerts[1]["text"],
            "トレースの対象やステップ数によっては大量のパスが作成されます。\nよろしいですか？\n"
            "トレースを止めるには設定パネルの「トレース」のチェックを外してください。");
  EXPECT_EQ(alerts[1]["answer"], "no");

  // Four steps one way: copies at a quarter, a half, three quarters and the whole drag just above
  // the original (the bottom art), the last one on top.
  runWarp(trace + "save before.json\nanswer yes\ndrag 70 -40 70 -20\nsave yes.json\nundo\nsave undone.json\n");
  const json yes = document("yes.json"), before = document("before.json");
  const json& art = TopArt(yes);
  ASSERT_EQ(art.size(), 8u);
  EXPECT_EQ(art[7], *Named(before, "path"));
  const auto top = [](const json& path) {
    double y = -1e9;
    for (const json& s : path["segments"]) y = std::max(y, s["anchor"][1].get<double>());
    return y;
  };
  for (int i = 6; i >= 3; --i) EXPECT_GT(top(art[i]), top(art[i + 1])) << i;
  EXPECT_EQ(TopArt(document("undone.json")), TopArt(before));

  // A round trip of two steps: out at a half and the whole, back at a half, then the original.
  runWarp(trace + "ui choose 1306 4\nui click 1305\nui click 1305\nui type 1309 2\nui key Tab\n"
                  "answer yes\ndrag 70 -40 70 -20\nsave round.json\n");
  const json roundDocument = document("round.json");
  const json& round = TopArt(roundDocument);
  ASSERT_EQ(round.size(), 8u);
  EXPECT_EQ(round[3]["segments"], round[7]["segments"]);
  EXPECT_EQ(round[4]["segments"], round[6]["segments"]);
  EXPECT_NE(round[5]["segments"], round[4]["segments"]);
}

// With Ctrl at the release every copy lands in a new layer of its own on top, the newest first.
TEST_F(WarpToolInHost, CtrlPutsEachTraceCopyIntoANewTopLayer) {
  runWarp(std::string(kPanel) + "ui click 1305\nselect path\nanswer yes\ndrag 70 -40 70 -20 ctrl\nsave ctrl.json\n");
  const json ctrl = document("ctrl.json");
  const json& layers = ctrl["layers"];
  ASSERT_EQ(layers.size(), 5u);
  std::vector<double> tops;
  for (int i = 0; i < 4; ++i) {
    const json& art = layers[i]["art"]["children"];
    ASSERT_EQ(art.size(), 1u) << i;
    double top = -1e9;
    for (const json& s : art[0]["segments"]) top = std::max(top, s["anchor"][1].get<double>());
    tops.push_back(top);
  }
  for (std::size_t i = 1; i < tops.size(); ++i) EXPECT_LT(tops[i], tops[i - 1]);
  EXPECT_EQ(layers[4]["art"]["children"].size(), 4u);
}

TEST_F(WarpToolInHost, HostileDragsAndDocumentsLeaveTheDocumentWhole) {
  // The long path is more than a drag step can warp.
  write("big.svg", kaleidon::testing::BigDocument());
  runWarp("select all\nsave before.json\ndrag 200 -200 200 -150 1\nsave after.json\n", "big.svg");
  const json before = document("before.json"), after = document("after.json");
  ASSERT_EQ(TopArt(after).size(), TopArt(before).size());
  EXPECT_TRUE(SameJson(*Named(after, "long"), *Named(before, "long")));
  EXPECT_FALSE(SameJson(TopArt(after), TopArt(before)));
  EXPECT_TRUE(AllFinite(TopArt(after)));

  write("far.svg", R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
  <path id="far" d="M1e308 10 L1.7e308 10 L1.7e308 1.7e308 Z"/>
  <path id="flat" d="M10 50 L90 50"/>
  <path id="dot" d="M40 40 L40 40"/>
</svg>
)svg");
  for (const char* drag : {"drag 1.7e308 -10 1.7e308 -1.7e308\n", "drag 1.7e308 -10 1.7e308 1.7e308 alt\n",
                           "drag 50 -50 50 -50 5\n", "drag -1.7e308 1.7e308 1.7e308 -1.7e308 ticks=100\n"}) {
    SCOPED_TRACE(drag);
    std::string script;
    for (const char* selection : {"far", "flat", "dot", "all"}) script += std::string("select ") + selection + "\n" + drag;
    runWarp(script + "save hostile.json\nopen hostile.json\nsave again.json\n", "far.svg");
    EXPECT_TRUE(AllFinite(TopArt(document("hostile.json"))));
    EXPECT_EQ(TopArt(document("hostile.json")).size(), 3u);
    EXPECT_EQ(TopArt(document("again.json")), TopArt(document("hostile.json")));
  }
}

// The option panel holds its fields to their ranges and keeps them as the tool's "Last Setting";
// "初期設定" keeps the chosen style and turns perspective on again.
TEST_F(WarpToolInHost, ThePanelHoldsItsFieldsToTheirRangesAndKeepsThem) {
  const HostOutcome outcome = run(std::string("open kinds.svg\n") + kTool + kPanel +
                                  "ui type 1307 -5\nui key Tab\nui read 1307\n"
                                  "ui type 1307 5000\nui key Tab\nui read 1307\n"
                                  "ui click 1305\nui type 1309 0\nui key Tab\nui read 1309\n"
                                  "ui click 1287\nui click 1304\n"
                                  "tool none\n" + kTool + kPanel + "ui read 1307\nui read 1309\n"
                                  "panel flyout 'KALEIDON6: 遠近法ワープ ツール' 初期設定\nui read 1307\n"
                                  "select path\nsave before.json\nanswer no\ndrag 40 -40 40 -20\ncursor expect 16220\nsave after.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  EXPECT_EQ(outcome.output,
            "1307: \"0.000\"\n1307: \"4000.000\"\n1309: \"1\"\n1307: \"4000.000\"\n1309: \"1\"\n1307: \"5.000\"\n");
  // Style 5 (arc from the cursor about the top line) bends only when dragged down: this drag up is
  // left alone, also after the default setting.
  EXPECT_EQ(TopArt(document("after.json")), TopArt(document("before.json")));
}

TEST_F(WarpToolInHost, ADragWithNothingSelectedSaysSo) {
  const HostOutcome outcome = run(std::string("open kinds.svg\n") + kTool + "select none\ndrag 70 -40 70 -20\n");
  EXPECT_NE(outcome.status, 0);
  EXPECT_NE(outcome.errors.find("'!sel'"), std::string::npos) << outcome.errors;
}

}  // namespace
