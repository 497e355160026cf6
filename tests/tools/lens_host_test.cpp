// The lens tool in the loaded KALEIDON.aip, driven by kaleidon-host as a user drives it: drags on
// a path, a group, a compound path and a clip group, each one undo step with the lens outline gone
// at the release; a lens moved on puts back what it left; neutral amounts; the Alt (+Shift) resize
// and the size it leaves in the panel; trace copies at the lens's hops and with stepped amounts;
// the tone lens per group or per path; the option panel's fields and rows; hostile documents and
// drags.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/tools/tool_host_support.h"

namespace {

using kaleidon::testing::AllFinite;
using kaleidon::testing::HostOutcome;
using kaleidon::testing::CountNamed;
using kaleidon::testing::Named;
using kaleidon::testing::SameJson;
using kaleidon::testing::TopArt;
using nlohmann::json;

constexpr char kLensTool[] = "tool 'KALEIDON6: レンズ ツール'\n";
constexpr char kLensTitle[] = "KALEIDON6: レンズ ツール";
constexpr char kLensPanel[] = "ui target 'KALEIDON6: レンズ ツール'\n";

class LensToolInHost : public kaleidon::testing::ArtHostTest {
 protected:
  LensToolInHost() : ArtHostTest("kinds.svg", kaleidon::testing::kToolKinds) {}
  void runLens(const std::string& script, const std::string& file = "") { runOpened(kLensTool + script, file); }
};

// The centre of a path's anchors.
std::pair<double, double> AnchorCentre(const json& path) {
  double x = 0, y = 0;
  for (const json& s : path["segments"]) {
    x += s["anchor"][0].get<double>();
    y += s["anchor"][1].get<double>();
  }
  const double n = static_cast<double>(path["segments"].size());
  return {x / n, y / n};
}

struct LensTarget {
  const char* name;
  const char* drag;  // the lens over the art's centre, its right-bottom corner 50 pt right and down
};
constexpr LensTarget kLensTargets[] = {
    {"path", "drag 80 -80 90 -90\n"},
    {"group", "drag 185 -80 195 -90\n"},
    {"compound", "drag 280 -80 290 -90\n"},
    {"clipped", "drag 380 -80 390 -90\n"},
};

TEST_F(LensToolInHost, EachDragOnEveryKindOfSelectionIsOneUndoStepWithoutItsOutline) {
  for (const LensTarget& target : kLensTargets) {
    SCOPED_TRACE(target.name);
    runLens(std::string("select ") + target.name + "\nsave before.json\n" + target.drag +
            "save after.json\ndump host.json\nundo\nsave undone.json\nredo\nsave redone.json\n");
    const json before = document("before.json"), after = document("after.json");
    ASSERT_EQ(TopArt(after).size(), TopArt(before).size());
    EXPECT_NE(*Named(before, target.name), *Named(after, target.name));
    for (const LensTarget& other : kLensTargets) {
      if (other.name != target.name) {
        EXPECT_EQ(*Named(before, other.name), *Named(after, other.name)) << other.name;
      }
    }
    EXPECT_TRUE(AllFinite(TopArt(after)));
    const json host = document("host.json");
    EXPECT_EQ(host["undo"]["undoText"], kLensTitle);
    EXPECT_EQ(host["undo"]["redoText"], kLensTitle);
    EXPECT_EQ(TopArt(document("undone.json")), TopArt(before));
    EXPECT_EQ(TopArt(document("redone.json")), TopArt(after));
  }
}

// Every step starts from the art as it was at the press: a lens dragged over the path and on to the
// group leaves the path exactly as it was and the group as a drag straight to the group leaves it.
TEST_F(LensToolInHost, ALensMovedOnPutsBackWhatItLeft) {
  runLens("select all\nsave before.json\ndrag 185 -80 195 -90\nsave direct.json\nundo\n"
          "drag 80 -80 90 -90 190 -85 195 -90\nsave passing.json\n");
  const json before = document("before.json"), direct = document("direct.json"), passing = document("passing.json");
  EXPECT_EQ(*Named(passing, "path"), *Named(before, "path"));
  EXPECT_NE(*Named(passing, "group"), *Named(before, "group"));
  EXPECT_EQ(TopArt(passing), TopArt(direct));
}

// A drag with a neutral amount (thickness 0, magnification 100 %, twirl 0) changes nothing and,
// with trace on, asks nothing and copies nothing; the cursor is the lens's.
TEST_F(LensToolInHost, NeutralAmountsAndClicksLeaveTheArtAsItWas) {
  runLens(std::string(kLensPanel) + "ui click 1067\nselect path\nsave before.json\n"
                                    "ui type 1071 0\nui key Tab\ndrag 80 -80 90 -90\ncursor expect 16057\nsave thin.json\n"
                                    "ui click 1063\nui type 1072 100\nui key Tab\ndrag 80 -80 90 -90\nsave one.json\n"
                                    "ui click 1064\nui type 1077 0\nui key Tab\ndrag 80 -80 90 -90\nsave still.json\n"
                                    "dump host.json\n");
  const json before = document("before.json");
  for (const char* name : {"thin.json", "one.json", "still.json"})
    EXPECT_TRUE(TopArt(document(name)) == TopArt(before)) << name;
  EXPECT_EQ(document("host.json")["alerts"].size(), 1u);  // the trace warning only
}

// Alt resizes the lens from the press point as its centre: twice the offset on each axis, with
// Shift a circle of twice the larger offset, held to 1..16383 pt; the panel shows the new size
// after the release.
TEST_F(LensToolInHost, AltResizesTheLensAndThePanelShowsTheSize) {
  const HostOutcome outcome = run(std::string("open kinds.svg\n") + kLensTool + kLensPanel + "select path\n"
                                  "drag 40 -40 70 -50 alt\nui read 1069\nui read 1070\n"
                                  "drag 40 -40 50 -70 alt shift\nui read 1069\nui read 1070\n"
                                  "drag 40 -40 40.2 -40.1 alt\nui read 1069\nui read 1070\n"
                                  "drag 0 0 9000 -20000 alt\nui read 1069\nui read 1070\n"
                                  "save after.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  EXPECT_EQ(outcome.output,
            "1069: \"60.0000 pt\"\n1070: \"20.0000 pt\"\n"
            "1069: \"60.0000 pt\"\n1070: \"60.0000 pt\"\n"
            "1069: \"1.0000 pt\"\n1070: \"1.0000 pt\"\n"
            "1069: \"16383.0000 pt\"\n1070: \"16383.0000 pt\"\n");
  EXPECT_TRUE(AllFinite(TopArt(document("after.json"))));
}

// Trace mode 0: one copy per sample after the first plus one at the release point; the step modes:
// copies at the last lens position with the amount stepped from neutral, a round trip coming back
// to a plain copy.
TEST_F(LensToolInHost, TraceCopiesFollowTheLensOrStepTheAmount) {
  const std::string trace = std::string(kLensPanel) + "ui click 1067\n";
  runLens(trace + "ui choose 1068 0\nselect path\nsave before.json\nanswer yes\ndrag 60 -60 90 -60 120 -60 1\n"
                  "save hops.json\n");
  const json before = document("before.json"), hops = document("hops.json");
  EXPECT_EQ(CountNamed(hops, "path"), 3);
  EXPECT_EQ(TopArt(hops).back(), *Named(before, "path"));

  runLens(trace + "ui click 1063\nselect path\nanswer yes\ndrag 80 -80 90 -90\nsave oneway.json\n"
                  "undo\nui click 1067\ndrag 80 -80 90 -90\nsave plain.json\n");
  const json oneWayDocument = document("oneway.json"), plain = document("plain.json");
  const json& oneWay = TopArt(oneWayDocument);
  ASSERT_EQ(oneWay.size(), 3u + 1u + 4u);
  // Above the original (last), magnifications 1.25, 1.5, 1.75 and 2 about the same lens: the top
  // one is the drag's own result, each differs from the next.
  EXPECT_TRUE(oneWay[7] == *Named(before, "path"));
  EXPECT_TRUE(oneWay[3]["segments"] == (*Named(plain, "path"))["segments"]);
  for (int i = 3; i < 7; ++i) EXPECT_TRUE(oneWay[i] != oneWay[i + 1]) << i;

  runLens(trace + "ui click 1063\nui choose 1068 4\nselect path\nanswer yes\ndrag 80 -80 90 -90\nsave round.json\n");
  const json roundDocument = document("round.json");
  const json& round = TopArt(roundDocument);
  ASSERT_EQ(round.size(), 3u + 1u + 8u);
  // Out at 1.25 .. 2 and back, ending with a plain copy of the original on top.
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(round[3 + i] == round[11 - i]) << i;
  EXPECT_TRUE(round[6] != round[7]);
}

// The tone lens over a group of two squares: with "グループ単位" both shrink about the group's
// centre, so they move together; without it each shrinks about its own centre.
TEST_F(LensToolInHost, TheToneLensScalesPerGroupOrPerPath) {
  const std::string tone = std::string(kLensPanel) + "ui click 1065\nselect group\n";
  runLens(tone + "save before.json\ndrag 195 -90 195 -90 1\nsave pergroup.json\n");
  runLens(tone + "ui click 1066\ndrag 195 -90 195 -90 1\nsave perpath.json\n");
  const json before = document("before.json"), perGroup = document("pergroup.json"), perPath = document("perpath.json");
  const json& was = (*Named(before, "group"))["children"];
  const json& grouped = (*Named(perGroup, "group"))["children"];
  const json& alone = (*Named(perPath, "group"))["children"];
  ASSERT_EQ(was.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_NE(grouped[i], was[i]);
    EXPECT_NE(alone[i], was[i]);
    // Per path: each square keeps its centre; per group: both move towards the group's centre.
    EXPECT_NEAR(AnchorCentre(alone[i]).first, AnchorCentre(was[i]).first, 1e-9);
    EXPECT_LT(std::fabs(AnchorCentre(grouped[i]).first - 145), std::fabs(AnchorCentre(was[i]).first - 145));
  }
}

// The fields hold their ranges and each lens type shows only its own rows.
TEST_F(LensToolInHost, ThePanelHoldsItsFieldsAndShowsTheRowsOfTheLensType) {
  const HostOutcome outcome = run(std::string("open kinds.svg\n") + kLensTool + kLensPanel +
                                  "ui type 1071 150\nui key Tab\nui read 1071\n"
                                  "ui type 1071 -250\nui key Tab\nui read 1071\n"
                                  "ui click 1063\nui type 1072 50\nui key Tab\nui read 1072\nui read 1071\n"
                                  "ui click 1064\nui type 1078 0\nui key Tab\nui read 1078\nui read 1095\n"
                                  "ui type 1077 99999\nui key Tab\nui read 1077\n"
                                  "ui click 1065\nui read 1073\nui read 1074\nui read 1066\nui read 1077\n"
                                  "ui type 1073 -4\nui key Tab\nui read 1073\n"
                                  "ui click 1067\nui choose 1068 2\nui type 1076 0.5\nui key Tab\nui read 1076\nui read 1075\n"
                                  "ui type 1069 1e9\nui key Tab\nui read 1069\n"
                                  "tool none\n" + kLensTool + kLensPanel + "ui read 1095\nui read 1069\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  EXPECT_EQ(outcome.output,
            "1071: \"100.000\"\n1071: \"-100.000\"\n"
            "1072: \"100.000\"\n1071: \"-100.000\" hidden\n"
            "1078: \"1\"\n1095: \"旋回レンズ\"\n"
            "1077: \"36000.000\"\n"
            "1073: \"10.000\"\n1074: \"10.000\"\n1066: \"グループ単位\" checked\n1077: \"36000.000\" hidden\n"
            "1073: \"0.000\"\n"
            "1076: \"1\"\n1075: \"10.0000 pt\" hidden\n"
            "1069: \"16383.0000 pt\"\n"
            "1095: \"トーンレンズ\"\n1069: \"16383.0000 pt\"\n");
}

TEST_F(LensToolInHost, HostileDragsAndDocumentsLeaveTheDocumentWhole) {
  write("big.svg", kaleidon::testing::BigDocument());
  runLens(std::string(kLensPanel) + "ui click 1064\nui type 1069 400\nui key Tab\n"
                                    "ui type 1070 400\nui key Tab\nselect all\nsave before.json\n"
                                    "drag 380 -380 400 -400 1\nsave after.json\n", "big.svg");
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
  for (const char* type : {"1062", "1063", "1064", "1065"}) {
    for (const char* drag : {"drag 1.7e308 -10 1.7e308 -1.7e308\n", "drag 1.7e308 -10 -1.7e308 1.7e308 alt\n",
                             "drag -1.7e308 1.7e308 1.7e308 -1.7e308 alt shift\n", "drag 60 -60 50 -50\n"}) {
      SCOPED_TRACE(std::string(type) + " " + drag);
      std::string script = std::string(kLensPanel) + "ui click " + type + "\n";
      for (const char* selection : {"far", "flat", "dot", "all"}) script += std::string("select ") + selection + "\n" + drag;
      runLens(script + "save hostile.json\n", "far.svg");
      EXPECT_TRUE(AllFinite(TopArt(document("hostile.json"))));
      EXPECT_EQ(TopArt(document("hostile.json")).size(), 3u);
    }
  }
}

TEST_F(LensToolInHost, ADragWithNothingSelectedSaysSo) {
  const HostOutcome outcome = run(std::string("open kinds.svg\n") + kLensTool + "select none\ndrag 80 -80 90 -90\n");
  EXPECT_NE(outcome.status, 0);
  EXPECT_NE(outcome.errors.find("'!sel'"), std::string::npos) << outcome.errors;
}

}  // namespace
