// The multi-wave tool in the loaded KALEIDON.aip, driven by kaleidon-host as a user drives it:
// drags on a path, a group, a compound path and a clip group, each one undo step; Alt, Shift and
// the style's cursor; the option panel's fields and "初期設定"; the one-cycle and curl traces that
// replace the selection; hostile documents and drags that must leave the document whole.
#include <algorithm>
#include <cmath>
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

constexpr char kWaveTool[] = "tool 'KALEIDON6: マルチウェーブ ツール'\n";
constexpr char kWaveTitle[] = "KALEIDON6: マルチウェーブ ツール";
constexpr char kWavePanel[] = "ui target 'KALEIDON6: マルチウェーブ ツール'\n";

class WaveToolInHost : public kaleidon::testing::ArtHostTest {
 protected:
  WaveToolInHost() : ArtHostTest("kinds.svg", kaleidon::testing::kToolKinds) {}
  void runWave(const std::string& script, const std::string& file = "") { runOpened(kWaveTool + script, file); }
};

struct WaveTarget {
  const char* name;
  const char* drag;  // from the box's centre upwards
};
constexpr WaveTarget kWaveTargets[] = {
    {"path", "drag 40 -40 40 -20\n"},
    {"group", "drag 145 -40 145 -20\n"},
    {"compound", "drag 240 -40 240 -20\n"},
    {"clipped", "drag 340 -40 340 -20\n"},
};

TEST_F(WaveToolInHost, EachDragOnEveryKindOfSelectionIsOneUndoStep) {
  for (const WaveTarget& target : kWaveTargets) {
    SCOPED_TRACE(target.name);
    runWave(std::string("select ") + target.name + "\nsave before.json\n" + target.drag +
            "save after.json\ndump host.json\nundo\nsave undone.json\nredo\nsave redone.json\n");
    const json before = document("before.json"), after = document("after.json");
    EXPECT_NE(Segments(*Named(before, target.name)), Segments(*Named(after, target.name)));
    for (const WaveTarget& other : kWaveTargets) {
      if (other.name != target.name) {
        EXPECT_EQ(*Named(before, other.name), *Named(after, other.name)) << other.name;
      }
    }
    EXPECT_TRUE(AllFinite(TopArt(after)));
    EXPECT_EQ(document("host.json")["undo"]["undoText"], kWaveTitle);
    EXPECT_EQ(document("host.json")["undo"]["redoText"], kWaveTitle);
    EXPECT_EQ(TopArt(document("undone.json")), TopArt(before));
    EXPECT_EQ(TopArt(document("redone.json")), TopArt(after));
  }
}

// A plain drag moves points only up and down and an Alt drag only sideways, each with its cursor;
// Shift holds the wave's origin to the box's centre.
TEST_F(WaveToolInHost, AltTurnsTheWaveAndShiftCentresItsOrigin) {
  runWave("select path\n"
          "drag 20 -40 20 -20\ncursor expect 17010\nsave plain.json\nundo\n"
          "drag 40 -70 60 -70 alt\ncursor expect 17011\nsave alt.json\nundo\n"
          "drag 15 -40 25 -20 shift\nsave shift.json\nundo\ndrag 40 -40 40 -20\nsave centre.json\n");
  std::vector<double> plainX, altY;
  for (const json& s : Segments(*Named(document("plain.json"), "path"))) plainX.push_back(s["anchor"][0]);
  for (const json& s : Segments(*Named(document("alt.json"), "path"))) altY.push_back(s["anchor"][1]);
  for (const double x : plainX) EXPECT_TRUE(x >= 10 && x <= 70) << x;
  for (const double y : altY) EXPECT_TRUE(y >= -70 && y <= -10) << y;
  EXPECT_GT(*std::max_element(altY.begin(), altY.end()), -71);
  EXPECT_EQ(TopArt(document("shift.json")), TopArt(document("centre.json")));
  EXPECT_NE(TopArt(document("plain.json")), TopArt(document("centre.json")));
}

// "１サイクルを" with 3 steps makes four copies a quarter period apart each and deletes the selected
// art; the curl's copies (follow-drag) start at the press, where the curl has already compressed
// the path.
TEST_F(WaveToolInHost, TheOneCycleAndCurlTracesReplaceTheSelection) {
  runWave(std::string(kWavePanel) + "ui click 1320\nui choose 1321 1\nui type 1324 3\nui key Tab\n"
                                    "select path\nsave before.json\nanswer yes\ndrag 40 -40 40 -25\nsave cycle.json\n"
                                    "undo\nsave undone.json\n");
  const json before = document("before.json"), cycle = document("cycle.json");
  const json& art = TopArt(cycle);
  ASSERT_EQ(art.size(), TopArt(before).size() - 1 + 4);
  // The copies (duplicates keep the name) each at another phase, none the unchanged square.
  std::vector<json> copies;
  for (const json& a : art)
    if (a.value("name", "") == "path") copies.push_back(a["segments"]);
  ASSERT_EQ(copies.size(), 4u);
  for (std::size_t i = 0; i + 1 < copies.size(); ++i) EXPECT_NE(copies[i], copies[i + 1]);
  for (const json& copy : copies) EXPECT_NE(copy, (*Named(before, "path"))["segments"]);
  EXPECT_EQ(TopArt(document("undone.json")), TopArt(before));

  runWave(std::string(kWavePanel) + "ui click 1319\nui click 1320\nui choose 1321 0\nui type 1323 5\nui key Tab\n"
                                    "select path\nsave before.json\nanswer yes\ndrag 40 -40 40 -30 60 -20 80 -10 4\n"
                                    "save curl.json\n");
  const json curl = document("curl.json");
  int curlCopies = 0;
  for (const json& a : TopArt(curl)) {
    if (a.value("name", "") != "path") continue;
    ++curlCopies;
    EXPECT_NE(Segments(a), Segments(*Named(before, "path")));
    EXPECT_TRUE(AllFinite(a));
  }
  EXPECT_GE(curlCopies, 2);
  EXPECT_EQ(TopArt(curl).size(), TopArt(document("before.json")).size() - 1 + curlCopies);
}

// The fields hold their ranges; "１サイクルを" shows the steps row; "初期設定" keeps the style.
TEST_F(WaveToolInHost, ThePanelHoldsItsFieldsAndTheDefaultSettingKeepsTheStyle) {
  const HostOutcome outcome = run(std::string("open kinds.svg\n") + kWaveTool + kWavePanel +
                                  "ui type 1322 0\nui key Tab\nui read 1322\n"
                                  "ui type 1322 -5\nui key Tab\nui read 1322\n"
                                  "ui type 1322 5000\nui key Tab\nui read 1322\n"
                                  "ui click 1320\nui choose 1321 0\nui read 1323\nui read 1324\n"
                                  "ui choose 1321 1\nui read 1323\nui read 1324\n"
                                  "ui click 1318\n"
                                  "panel flyout 'KALEIDON6: マルチウェーブ ツール' 初期設定\nui read 1322\n"
                                  "select path\nanswer no\ndrag 40 -40 40 -20\ncursor expect 17040\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  EXPECT_EQ(outcome.output,
            "1322: \"0.100\"\n1322: \"0.100\"\n1322: \"4000.000\"\n"
            "1323: \"10.0000 pt\"\n1324: \"4\" hidden\n"
            "1323: \"10.0000 pt\" hidden\n1324: \"4\"\n"
            "1322: \"1.000\"\n");
}

TEST_F(WaveToolInHost, HostileDragsAndDocumentsLeaveTheDocumentWhole) {
  write("big.svg", kaleidon::testing::BigDocument());
  runWave(std::string(kWavePanel) + "ui type 1322 4000\nui key Tab\nselect all\nsave before.json\n"
                                    "drag 200 -200 200 -150 1\nsave after.json\n", "big.svg");
  const json before = document("before.json"), after = document("after.json");
  ASSERT_EQ(TopArt(after).size(), TopArt(before).size());
  EXPECT_TRUE(SameJson(*Named(after, "long"), *Named(before, "long")));
  EXPECT_TRUE(AllFinite(TopArt(after)));

  write("far.svg", R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
  <path id="far" d="M1e308 10 L1.7e308 10 L1.7e308 1.7e308 Z"/>
  <path id="flat" d="M10 50 L90 50"/>
  <path id="dot" d="M40 40 L40 40"/>
</svg>
)svg");
  for (const char* style : {"1315", "1318", "1319"}) {
    for (const char* drag : {"drag 1.7e308 -10 1.7e308 -1.7e308\n", "drag 1.7e308 -10 1.7e308 1.7e308 alt\n",
                             "drag -1.7e308 1.7e308 1.7e308 -1.7e308 ticks=100\n"}) {
      SCOPED_TRACE(std::string(style) + " " + drag);
      std::string script = std::string(kWavePanel) + "ui click " + style + "\nui type 1322 4000\nui key Tab\n";
      for (const char* selection : {"far", "flat", "dot", "all"}) script += std::string("select ") + selection + "\n" + drag;
      runWave(script + "save hostile.json\n", "far.svg");
      EXPECT_TRUE(AllFinite(TopArt(document("hostile.json"))));
      EXPECT_EQ(TopArt(document("hostile.json")).size(), 3u);
    }
  }
}

TEST_F(WaveToolInHost, ADragWithNothingSelectedSaysSo) {
  const HostOutcome outcome = run(std::string("open kinds.svg\n") + kWaveTool + "select none\ndrag 40 -40 40 -20\n");
  EXPECT_NE(outcome.status, 0);
  EXPECT_NE(outcome.errors.find("'!sel'"), std::string::npos) << outcome.errors;
}

}  // namespace
