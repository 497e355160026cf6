// The brush tools (craft, broom, rough) in the loaded KALEIDON.aip, driven by kaleidon-host as a
// user drives them: a drag over a path, a group, a compound path and a clip group is one undo
// step; the falloff and the area are exact at their edges; the drag modes, Shift and the Alt
// resize; the broom's units and its re-arming; the rough tool's seed; trace copies; the panels'
// ranges; and hostile documents and drags that must leave the document whole.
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
namespace fs = std::filesystem;

// The four kinds of selection, far enough apart that one area never reaches another.
constexpr char kKinds[] = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="1000" height="120">
  <defs><clipPath id="mask"><rect id="mask-shape" x="760" y="10" width="60" height="60" rx="10"/></clipPath></defs>
  <rect id="path" x="10" y="10" width="60" height="60" fill="#ffff00" stroke="#ff0000" stroke-width="2"/>
  <g id="group" fill="#ffff00" stroke="#ff0000" stroke-width="2">
    <rect id="g1" x="260" y="10" width="30" height="60"/><rect id="g2" x="300" y="10" width="30" height="60"/>
  </g>
  <path id="compound" fill-rule="evenodd" fill="#ffff00" stroke="#ff0000" stroke-width="2"
        d="M510 10 H570 V70 H510 Z M525 25 V55 H555 V25 Z"/>
  <g id="clipped" clip-path="url(#mask)" fill="#ffff00" stroke="#ff0000" stroke-width="2">
    <rect id="c1" x="750" y="0" width="80" height="40"/><rect id="c2" x="750" y="40" width="80" height="40"/>
  </g>
</svg>
)svg";

// An open line from (30, -50) to (100, -50): pressed at (0, -50) its first anchor lies 30 pt
// inside the default area of radius 100 and its last exactly on the area's edge.
constexpr char kLine[] = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100">
  <path id="line" d="M30 50 L100 50" fill="none" stroke="#000000"/>
</svg>
)svg";

struct Tool {
  const char* title;
  const char* traceBox;
  const char* traceList;
};
constexpr Tool kCraft{"KALEIDON6: クラフト ツール", "1044", "1046"};
constexpr Tool kBroom{"KALEIDON6: ほうき ツール", "1028", "1030"};
constexpr Tool kRough{"KALEIDON6: ラフ ツール", "1269", "1271"};
constexpr const Tool* kBrushes[] = {&kCraft, &kBroom, &kRough};

class BrushToolsInHost : public kaleidon::testing::ArtHostTest {
 protected:
  BrushToolsInHost() : ArtHostTest("kinds.svg", kKinds) {}
  void SetUp() override {
    ArtHostTest::SetUp();
    if (!HasFatalFailure()) write("line.svg", kLine);
  }
  // Opens the file, selects the tool with its panel as the ui target, and runs the script, which
  // must succeed.
  void runTool(const Tool& tool, const std::string& script, const std::string& file = "") {
    runOpened(std::string("tool '") + tool.title + "'\nui target '" + tool.title + "'\n" + script, file);
  }
};

double X(const json& segment) { return segment["anchor"][0].get<double>(); }
double Y(const json& segment) { return segment["anchor"][1].get<double>(); }

struct Target {
  const char* name;
  const char* drag;  // from the art's centre
};
constexpr Target kTargets[] = {
    {"path", "drag 40 -40 55 -30\n"},
    {"group", "drag 295 -40 310 -30\n"},
    {"compound", "drag 540 -40 555 -30\n"},
    {"clipped", "drag 790 -40 805 -30\n"},
};

TEST_F(BrushToolsInHost, EachDragOfEachToolOnEveryKindOfSelectionIsOneUndoStep) {
  for (const Tool* tool : kBrushes) {
    for (const Target& target : kTargets) {
      SCOPED_TRACE(std::string(tool->title) + " on " + target.name);
      runTool(*tool, std::string("select ") + target.name + "\nsave before.json\n" + target.drag +
                         "save after.json\ndump host.json\nundo\nsave undone.json\nredo\nsave redone.json\n");
      const json before = document("before.json"), after = document("after.json");
      EXPECT_NE(Segments(*Named(before, target.name)), Segments(*Named(after, target.name)));
      for (const Target& other : kTargets)
        if (other.name != target.name) {
          EXPECT_EQ(*Named(before, other.name), *Named(after, other.name)) << other.name;
        }
      // No feedback circle is left behind.
      EXPECT_EQ(TopArt(after).size(), TopArt(before).size());
      const json host = document("host.json");
      EXPECT_EQ(host["undo"]["undoText"], tool->title);
      EXPECT_EQ(host["undo"]["redoText"], tool->title);
      // The drag's buffers and target list are given back at the release.
      for (const json& block : host["blocks"]) EXPECT_EQ(block.get<std::string>().find("buffer"), std::string::npos) << block;
      EXPECT_EQ(TopArt(document("undone.json")), TopArt(before));
      EXPECT_EQ(TopArt(document("redone.json")), TopArt(after));
    }
  }
}

// The first anchor, 30 pt inside the area, moves by (1 - 30/100)^e of the drag with
// e = max(1, resistance): "1" and "2" both linear, "5" the fourth power. The last anchor, exactly
// on the area's edge, is outside and stays.
TEST_F(BrushToolsInHost, TheCraftFalloffFollowsTheResistanceAndTheAreaEndsAtItsRadius) {
  struct Case {
    int row;
    double weight;
  };
  constexpr Case kCases[] = {{0, 0.7}, {1, 0.7}, {2, 0.49}, {3, 0.343}, {4, 0.2401}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.row);
    runTool(kCraft, "ui choose 1045 " + std::to_string(c.row) + "\nselect all\ndrag 0 -50 0 -40\nsave after.json\n",
            "line.svg");
    const std::vector<json> line = Segments(*Named(document("after.json"), "line"));
    ASSERT_GE(line.size(), 2u);
    EXPECT_NEAR(X(line.front()), 30, 1e-9);
    EXPECT_NEAR(Y(line.front()), -50 + 10 * c.weight, 1e-9);
    EXPECT_EQ(X(line.back()), 100);
    EXPECT_EQ(Y(line.back()), -50);
  }
}

// A large negative scale amount gives factor 0 near the centre: the anchor lands on the press
// point and never passes it.
TEST_F(BrushToolsInHost, CraftScaleCollapsesOntoTheCentreAndNeverMirrors) {
  runTool(kCraft, "ui click 1042\nselect all\ndrag 0 -50 0 -250\nsave after.json\n", "line.svg");
  const std::vector<json> line = Segments(*Named(document("after.json"), "line"));
  EXPECT_NEAR(X(line.front()), 0, 1e-9);
  EXPECT_NEAR(Y(line.front()), -50, 1e-9);
  EXPECT_EQ(X(line.back()), 100);
}

// Rotating a quarter turn about the press point turns the first anchor by w times that angle.
TEST_F(BrushToolsInHost, CraftRotateTurnsByTheWeightedDragAngle) {
  runTool(kCraft, "ui click 1043\nselect all\ndrag 0 -50 60 -50 0 10 12\nsave after.json\n", "line.svg");
  const std::vector<json> line = Segments(*Named(document("after.json"), "line"));
  const double angle = 0.49 * std::acos(-1) / 2;
  EXPECT_NEAR(X(line.front()), 30 * std::cos(angle), 1e-6);
  EXPECT_NEAR(Y(line.front()), -50 + 30 * std::sin(angle), 1e-6);
}

// Shift locks the drag to the axis of its first movement.
TEST_F(BrushToolsInHost, ShiftLocksTheDragToTheAxisOfItsFirstMovement) {
  for (const Tool* tool : {&kCraft, &kBroom}) {
    SCOPED_TRACE(tool->title);
    runTool(*tool, "select path\ndrag 40 -40 60 -35 shift\nsave shift.json\nundo\ndrag 40 -40 60 -40\nsave plain.json\n");
    EXPECT_EQ(TopArt(document("shift.json")), TopArt(document("plain.json")));
  }
}

// With Alt the drag sets the radius (shown in the panel at the release) and leaves the document;
// the next drag works with the new radius.
TEST_F(BrushToolsInHost, AnAltDragResizesTheAreaAndChangesNothingElse) {
  const HostOutcome outcome = run("open line.svg\ntool '" + std::string(kCraft.title) + "'\nui target '" + kCraft.title +
                                  "'\nselect all\nsave before.json\ndrag 0 -50 50 -50 alt\nsave resized.json\n"
                                  "ui read 1047\ndrag 0 -50 0 -40\nsave after.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  EXPECT_EQ(outcome.output, "1047: \"50.0000 pt\"\n");
  EXPECT_EQ(TopArt(document("resized.json")), TopArt(document("before.json")));
  const std::vector<json> line = Segments(*Named(document("after.json"), "line"));
  EXPECT_NEAR(Y(line.front()), -50 + 10 * 0.4 * 0.4, 1e-9);
}

TEST_F(BrushToolsInHost, TheBroomMovesWholeGroupsOrEachPathByItsOwnCentre) {
  const auto shift = [&](const std::string& file) {
    const json before = document("before.json"), after = document(file);
    const std::vector<json> was = Segments(*Named(before, "group")), now = Segments(*Named(after, "group"));
    std::vector<double> moved;
    for (std::size_t i = 0; i < was.size(); ++i) moved.push_back(X(now[i]) - X(was[i]));
    return moved;
  };
  // Pressed 15 pt left of the group's centre: the group moves by its centre's weight, as one.
  runTool(kBroom, "select group\nsave before.json\ndrag 280 -40 300 -40\nsave unit.json\nundo\n"
                  "ui click 1027\ndrag 280 -40 300 -40\nsave apart.json\nundo\n"
                  "select g1\ndrag 280 -40 300 -40\nsave partial.json\n");
  for (const double d : shift("unit.json")) EXPECT_NEAR(d, 20 * 0.85 * 0.85, 1e-9);
  const std::vector<double> apart = shift("apart.json");
  EXPECT_NEAR(apart.front(), 20 * 0.65 * 0.65, 1e-9);  // g2, 35 pt away, is listed first
  EXPECT_NEAR(apart.back(), 20 * 0.95 * 0.95, 1e-9);
  // Of a partly selected group only the selected path moves.
  const json partial = document("partial.json"), before = document("before.json");
  EXPECT_EQ(Named(partial, "group")->at("children")[0]["segments"], Named(before, "group")->at("children")[0]["segments"]);
  EXPECT_NE(Named(partial, "group")->at("children")[1]["segments"], Named(before, "group")->at("children")[1]["segments"]);
}

// A path whose centre lies outside the area stays, although part of it lies inside.
TEST_F(BrushToolsInHost, TheBroomLeavesAPathWhoseCentreIsOutsideTheArea) {
  runTool(kBroom, "select path\nsave before.json\ndrag 160 -40 180 -40\nsave after.json\n");
  EXPECT_EQ(TopArt(document("after.json")), TopArt(document("before.json")));
}

// A last step that moves nothing re-arms the broom: no question and no copies, although tracing
// is on; the same drag ending away from the press traces.
TEST_F(BrushToolsInHost, ABroomDragWhoseLastStepMovedNothingMakesNoCopies) {
  runTool(kBroom, std::string("ui click ") + kBroom.traceBox +
                      "\nselect path\nsave before.json\nanswer yes\ndrag 40 -40 60 -40 40 -40\nsave back.json\n"
                      "dump back-host.json\ndrag 40 -40 60 -40\nsave traced.json\n");
  EXPECT_EQ(TopArt(document("back.json")), TopArt(document("before.json")));
  EXPECT_EQ(document("back-host.json")["alerts"].size(), 1u);  // the warning of the trace box only
  EXPECT_EQ(TopArt(document("traced.json")).size(), TopArt(document("before.json")).size() + 4);
}

TEST_F(BrushToolsInHost, TheRoughToolRepeatsItsPatternUntilAShiftDragDrawsANewOne) {
  const std::string drag = "drag 40 -40 60 -20\n";
  runTool(kRough, "select path\n" + drag + "save a.json\nundo\n" + drag + "save b.json\nundo\n" + drag.substr(0, drag.size() - 1) +
                      " shift\nsave c.json\nundo\n" + drag + "save d.json\n");
  EXPECT_EQ(TopArt(document("a.json")), TopArt(document("b.json")));
  EXPECT_NE(TopArt(document("c.json")), TopArt(document("a.json")));
  EXPECT_EQ(TopArt(document("d.json")), TopArt(document("c.json")));
  const json first = document("a.json");
  runTool(kRough, "select path\n" + drag + "save again.json\n");
  EXPECT_EQ(TopArt(document("again.json")), TopArt(first));
  EXPECT_TRUE(AllFinite(TopArt(first)));
}

// Sideways only adds anchors on the outline and moves none: size 4 halves each 60 pt side into
// four equal pieces of 15 pt (at most 72 / 4 = 18). Vertically only moves the existing anchors, as
// corners in the polyline mode.
TEST_F(BrushToolsInHost, RoughSizeAddsAnchorsAndAmountMovesThem) {
  runTool(kRough, "select path\ndrag 40 -40 80 -40\nsave sideways.json\nundo\ndrag 40 -40 40 -10\nsave up.json\n");
  const std::vector<json> sideways = Segments(*Named(document("sideways.json"), "path"));
  EXPECT_EQ(sideways.size(), 16u);
  const auto onGrid = [](double x) { return std::fabs(x / 15 - std::round(x / 15)) < 1e-9; };
  for (const json& s : sideways) {
    const bool onOutline = std::fabs(X(s) - 10) < 1e-9 || std::fabs(X(s) - 70) < 1e-9 ||
                           std::fabs(Y(s) + 10) < 1e-9 || std::fabs(Y(s) + 70) < 1e-9;
    EXPECT_TRUE(onOutline) << s.dump();
    EXPECT_TRUE(onGrid(X(s) - 10) && onGrid(Y(s) + 10)) << s.dump();
  }
  const std::vector<json> up = Segments(*Named(document("up.json"), "path"));
  ASSERT_EQ(up.size(), 4u);
  for (const json& s : up) {
    EXPECT_EQ(s["in"], s["anchor"]);
    EXPECT_EQ(s["out"], s["anchor"]);
  }
  EXPECT_NE(up, Segments(*Named(document("sideways.json"), "path")));
}

TEST_F(BrushToolsInHost, TraceCopiesShowTheDeformationInSteps) {
  const std::string trace = std::string("ui click ") + kCraft.traceBox + "\nselect all\n";
  const auto firstY = [&](const json& art) { return Y(Segments(art).front()); };
  // One way, four steps: the original and copies at a quarter, a half, three quarters and the
  // whole drag, the last on top.
  runTool(kCraft, trace + "answer yes\ndrag 0 -50 0 -40\nsave one-way.json\nundo\nsave undone.json\n", "line.svg");
  const json oneWay = document("one-way.json");
  ASSERT_EQ(TopArt(oneWay).size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(firstY(TopArt(oneWay)[4 - i]), -50 + 4.9 * i / 4, 1e-9) << i;
  EXPECT_EQ(TopArt(document("undone.json")).size(), 1u);
  // A round trip of four steps: seven copies out and back, then the original again.
  runTool(kCraft, trace + std::string("ui choose ") + kCraft.traceList + " 4\nanswer yes\ndrag 0 -50 0 -40\nsave round.json\n",
          "line.svg");
  const json round = document("round.json");
  ASSERT_EQ(TopArt(round).size(), 9u);
  constexpr double kRound[] = {0, 1, 2, 3, 4, 3, 2, 1, 0};
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(firstY(TopArt(round)[8 - i]), -50 + 4.9 * kRound[i] / 4, 1e-9) << i;
  // Answering no keeps the live result; Ctrl gives every copy a new top layer.
  runTool(kCraft, trace + "answer no\ndrag 0 -50 0 -40\nsave no.json\nundo\nanswer yes\ndrag 0 -50 0 -40 ctrl\nsave ctrl.json\n",
          "line.svg");
  ASSERT_EQ(TopArt(document("no.json")).size(), 1u);
  EXPECT_NEAR(firstY(TopArt(document("no.json"))[0]), -50 + 4.9, 1e-9);
  EXPECT_EQ(document("ctrl.json")["layers"].size(), 5u);
  // A click traces nothing and asks nothing.
  runTool(kCraft, trace + "save before.json\ndrag 0 -50 0.5 -50 1\nsave click.json\ndump click-host.json\n", "line.svg");
  EXPECT_EQ(TopArt(document("click.json")), TopArt(document("before.json")));
  EXPECT_EQ(document("click-host.json")["alerts"].size(), 1u);
}

// Following the drag, a sample is taken whenever the cursor passed the interval; the last copy
// shows the drag's end.
TEST_F(BrushToolsInHost, TracingAsTheDragGoesEndsWithTheLiveResult) {
  runTool(kCraft, "select all\ndrag 0 -50 0 -10 8\nsave live.json\n", "line.svg");
  runTool(kCraft,
          std::string("ui click ") + kCraft.traceBox + "\nui choose " + kCraft.traceList +
              " 0\nselect all\nanswer yes\ndrag 0 -50 0 -10 8\nsave traced.json\n",
          "line.svg");
  const json traced = document("traced.json");
  ASSERT_GT(TopArt(traced).size(), 2u);
  EXPECT_EQ(TopArt(traced)[0]["segments"], TopArt(document("live.json"))[0]["segments"]);
}

// A sweep adds its steps up: its copies are made one from the other, and only those where the
// cursor passed the interval stay, with the last one, which is the live result.
TEST_F(BrushToolsInHost, SweepCopiesAddUpAndKeepOnlyTheIntervalsAndTheEnd) {
  runTool(kCraft, "ui click 1041\nselect all\ndrag 0 -50 0 -10 8\nsave live.json\n", "line.svg");
  runTool(kCraft, std::string("ui click 1041\nui click ") + kCraft.traceBox +
                      "\nselect all\nanswer yes\ndrag 0 -50 0 -10 8\nsave traced.json\n",
          "line.svg");
  const json traced = document("traced.json");
  // Samples every 5 pt with an interval of 10 pt: the third and sixth steps passed it.
  ASSERT_EQ(TopArt(traced).size(), 4u);
  EXPECT_EQ(TopArt(traced)[0]["segments"], TopArt(document("live.json"))[0]["segments"]);
  EXPECT_NE(TopArt(traced)[1]["segments"], TopArt(traced)[0]["segments"]);
}

// The rough tool's last trace copy is the live result, with and without "乱数列変更".
TEST_F(BrushToolsInHost, TheLastRoughTraceCopyIsTheLiveResult) {
  runTool(kRough, "select path\ndrag 40 -40 60 -20\nsave live.json\n");
  for (const char* random : {"", "ui click 1270\n"}) {
    SCOPED_TRACE(random);
    runTool(kRough, std::string("ui click ") + kRough.traceBox + "\n" + random +
                        "select path\nanswer yes\ndrag 40 -40 60 -20\nsave traced.json\n");
    const json traced = document("traced.json");
    ASSERT_EQ(TopArt(traced).size(), TopArt(document("live.json")).size() + 4);
    // The copies stand just above the original, the last one on top of them.
    EXPECT_EQ(TopArt(traced)[TopArt(traced).size() - 5]["segments"], Named(document("live.json"), "path")->at("segments"));
  }
}

TEST_F(BrushToolsInHost, ACancelledDragIsTakenBackAndNothingSelectedSaysSo) {
  for (const Tool* tool : kBrushes) {
    SCOPED_TRACE(tool->title);
    runTool(*tool, "select path\nsave before.json\ndrag 40 -40 60 -20 cancel\nsave after.json\n");
    EXPECT_EQ(TopArt(document("after.json")), TopArt(document("before.json")));
    const HostOutcome outcome = run(std::string("open kinds.svg\ntool '") + tool->title + "'\nselect none\ndrag 40 -40 60 -20\n");
    EXPECT_NE(outcome.status, 0);
    EXPECT_NE(outcome.errors.find("'!sel'"), std::string::npos) << outcome.errors;
  }
}

TEST_F(BrushToolsInHost, HostileDragsAndDocumentsLeaveTheDocumentWhole) {
  write("big.svg", kaleidon::testing::BigDocument());
  write("far.svg", R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
  <path id="far" d="M1e308 10 L1.7e308 10 L1.7e308 1.7e308 Z"/>
  <path id="flat" d="M10 50 L90 50"/>
  <path id="dot" d="M40 40 L40 40"/>
</svg>
)svg");
  for (const Tool* tool : kBrushes) {
    SCOPED_TRACE(tool->title);
    runTool(*tool, "select all\nsave before.json\ndrag 200 -200 230 -150 1\nsave after.json\n", "big.svg");
    const json before = document("before.json"), after = document("after.json");
    ASSERT_EQ(TopArt(after).size(), TopArt(before).size());
    EXPECT_FALSE(SameJson(TopArt(after), TopArt(before)));
    EXPECT_TRUE(AllFinite(TopArt(after)));
    for (const char* drag : {"drag 1.7e308 -10 1.7e308 -1.7e308\n", "drag 50 -50 -1.7e308 1.7e308\n",
                             "drag 50 -50 1.7e308 -1.7e308 alt\n", "drag 50 -50 50 -50 5\n",
                             "drag -1.7e308 1.7e308 1.7e308 -1.7e308 ticks=100\n"}) {
      SCOPED_TRACE(drag);
      std::string script;
      for (const char* selection : {"far", "flat", "dot", "all"}) script += std::string("select ") + selection + "\n" + drag;
      runTool(*tool, script + "save hostile.json\nopen hostile.json\nsave again.json\n", "far.svg");
      EXPECT_TRUE(AllFinite(TopArt(document("hostile.json"))));
      EXPECT_EQ(TopArt(document("hostile.json")).size(), 3u);
      EXPECT_EQ(TopArt(document("again.json")), TopArt(document("hostile.json")));
    }
  }
}

// The fields hold their ranges and are kept as the tool's "Last Setting"; the sweep mode locks
// the trace list on following the drag.
TEST_F(BrushToolsInHost, ThePanelsHoldTheirFieldsToTheirRanges) {
  const HostOutcome craft = run("open kinds.svg\ntool '" + std::string(kCraft.title) + "'\nui target '" + kCraft.title +
                                "'\nui type 1047 0\nui key Tab\nui read 1047\nui type 1047 20000\nui key Tab\nui read 1047\n"
                                "ui click 1044\nui choose 1046 3\nui type 1049 2.7\nui key Tab\nui read 1049\n"
                                "ui click 1041\nui read 1046\nui read 1048\n"
                                "tool none\ntool '" + kCraft.title + "'\nui target '" + kCraft.title + "'\n"
                                "ui read 1047\nui read 1046\n");
  ASSERT_EQ(craft.status, 0) << craft.errors;
  EXPECT_EQ(craft.output,
            "1047: \"1.0000 pt\"\n1047: \"16383.0000 pt\"\n1049: \"2\"\n"
            "1046: \"ドラッグにしたがって\" rows 7 selected 0 disabled\n1048: \"10.0000 pt\"\n"
            "1047: \"16383.0000 pt\"\n1046: \"ドラッグにしたがって\" rows 7 selected 0 disabled\n");
  const HostOutcome rough = run("open kinds.svg\ntool '" + std::string(kRough.title) + "'\nui target '" + kRough.title +
                                "'\nui read 1273\nui read 1270\nui click 1269\nui type 1273 0\nui key Tab\nui read 1273\n"
                                "ui read 1270\nui click 1275\nui read 1275\n");
  ASSERT_EQ(rough.status, 0) << rough.errors;
  EXPECT_EQ(rough.output,
            "1273: \"4\" disabled\n1270: \"乱数列変更\" disabled\n1273: \"1\"\n1270: \"乱数列変更\" focus\n"
            "1275: \"曲線\" checked focus\n");
}

// The bundled scenarios write their pictures and panels; the rough one, run twice, draws the same
// art, since the random pattern is the seed's.
TEST_F(BrushToolsInHost, TheBundledScenariosWriteTheirResultsAndPanels) {
  const fs::path examples = fs::path(KALEIDON_SOURCE_DIR) / "examples";
  fs::create_directory_symlink(examples, dir() / "examples");
  fs::create_directory(dir() / "out");
  for (const char* name : {"craft", "broom", "rough"}) {
    SCOPED_TRACE(name);
    const HostOutcome outcome = run(kaleidon::testing::ReadText(examples / (std::string(name) + ".kal")));
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    for (const char* suffix : {".svg", ".png", ".json", "-drag.png", "-panel.png"})
      EXPECT_FALSE(read(fs::path("out") / (name + std::string(suffix))).empty()) << suffix;
    EXPECT_TRUE(AllFinite(document(std::string("out/") + name + ".json")["layers"]));
  }
  const std::string first = read("out/rough.json");
  ASSERT_EQ(run(kaleidon::testing::ReadText(examples / "rough.kal")).status, 0);
  EXPECT_EQ(read("out/rough.json"), first);
}

// With Alt and Shift the craft and rough tools put an anchor on the curve under the press, keeping
// its shape, as one undo step; the broom, anchors, empty places and other presses add none.
constexpr char kCurve[] = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="100">
  <path id="line" d="M30 50 L100 50" fill="none" stroke="#000000"/>
  <path id="curve" d="M200 50 C200 -50 300 -50 300 50" fill="none" stroke="#000000"/>
</svg>
)svg";

TEST_F(BrushToolsInHost, AltShiftPressInsertsAnAnchorOnTheCurveUnderIt) {
  write("curve.svg", kCurve);
  struct Case {
    const Tool* tool;
    const char* press;
    const char* name;   // the path that gains an anchor, or none
    double x, y;        // where the new anchor lies
  };
  const Case cases[] = {
      {&kCraft, "drag 65 -51 65 -51 alt shift", "line", 65, -50},
      {&kRough, "drag 65 -48 66 -40 alt shift", "line", 65, -50},
      {&kCraft, "drag 250 26 250 26 alt shift", "curve", 250, 25},
      {&kBroom, "drag 65 -51 65 -51 alt shift", nullptr, 0, 0},
      {&kCraft, "drag 30 -51 30 -51 alt shift", nullptr, 0, 0},  // an anchor
      {&kCraft, "drag 65 -60 65 -60 alt shift", nullptr, 0, 0},  // beyond the tolerance
      {&kCraft, "drag 65 -51 65 -51 alt", nullptr, 0, 0},        // the Alt resize
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tool->title) + ": " + c.press);
    const std::string undoRedo = c.name != nullptr ? "undo\nsave undone.json\nredo\nsave redone.json\n" : "";
    runTool(*c.tool, std::string("save before.json\n") + c.press + "\nsave after.json\n" + undoRedo, "curve.svg");
    const json before = document("before.json"), after = document("after.json");
    if (c.name != nullptr) {
      EXPECT_EQ(TopArt(document("undone.json")), TopArt(before));
      EXPECT_EQ(TopArt(document("redone.json")), TopArt(after));
    }
    for (const char* name : {"line", "curve"}) {
      const std::vector<json> was = Segments(*Named(before, name)), is = Segments(*Named(after, name));
      if (c.name == nullptr || std::string(c.name) != name) {
        EXPECT_EQ(is, was) << name;
        continue;
      }
      ASSERT_EQ(is.size(), 3u);
      EXPECT_EQ(is[0]["anchor"], was[0]["anchor"]);
      EXPECT_EQ(is[2]["anchor"], was[1]["anchor"]);
      EXPECT_NEAR(X(is[1]), c.x, 1e-6);
      EXPECT_NEAR(Y(is[1]), c.y, 1e-6);
      EXPECT_FALSE(is[1]["corner"].get<bool>());
      if (std::string(name) != "curve") continue;
      // Halving the curve keeps its shape: the handles of de Casteljau's construction at t = 0.5.
      const auto near = [](const json& point, double x, double y) {
        return std::abs(point[0].get<double>() - x) < 1e-6 && std::abs(point[1].get<double>() - y) < 1e-6;
      };
      EXPECT_TRUE(near(is[0]["out"], 200, 0)) << is[0];
      EXPECT_TRUE(near(is[1]["in"], 225, 25)) << is[1];
      EXPECT_TRUE(near(is[1]["out"], 275, 25)) << is[1];
      EXPECT_TRUE(near(is[2]["in"], 300, 0)) << is[2];
    }
  }
}

// With Ctrl a sweep's copies each get a layer; a copy that is not kept takes its layer with it.
TEST_F(BrushToolsInHost, ASweepWithCtrlLeavesNoEmptyLayers) {
  runTool(kCraft, "ui click 1041\nselect all\ndrag 0 -50 0 -10 8\nsave live.json\n", "line.svg");
  runTool(kCraft, std::string("ui click 1041\nui click ") + kCraft.traceBox +
                      "\nselect all\nanswer yes\ndrag 0 -50 0 -10 8 ctrl\nsave traced.json\n",
          "line.svg");
  const json layers = document("traced.json")["layers"];
  // The original's layer and one for each of the three copies kept (as without Ctrl).
  ASSERT_EQ(layers.size(), 4u);
  for (const json& layer : layers) EXPECT_EQ(layer["art"]["children"].size(), 1u) << layer["name"];
  EXPECT_EQ(layers[0]["art"]["children"][0]["segments"], TopArt(document("live.json"))[0]["segments"]);
}

}  // namespace
