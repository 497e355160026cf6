// The multi-wave tool in the loaded KALEIDON.aip, driven by kaleidon-host as a user drives it:
// drags on a path, a group, a compound path and a clip group, each one undo step; Alt, Shift and
// the style's cursor; the option panel's fields and "初期設定"; the one-cycle and curl traces that
// replace the selection; hostile documents and drags that must leave the document whole.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/host_script.h"

namespace {

using kaleidon::testing::HostOutcome;
using nlohmann::json;

constexpr char kWaveKinds[] = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="120">
  <defs><clipPath id="mask"><rect id="mask-shape" x="310" y="10" width="60" height="60" rx="10"/></clipPath></defs>
  <rect id="path" x="10" y="10" width="60" height="60" fill="#ffff00" stroke="#ff0000" stroke-width="2"/>
  <g id="group" fill="#ffff00" stroke="#ff0000" stroke-width="2">
    <rect id="g1" x="110" y="10" width="30" height="60"/><rect id="g2" x="150" y="10" width="30" height="60"/>
  </g>
  <path id="compound" fill-rule="evenodd" fill="#ffff00" stroke="#ff0000" stroke-width="2"
        d="M210 10 H270 V70 H210 Z M225 25 V55 H255 V25 Z"/>
  <g id="clipped" clip-path="url(#mask)" fill="#ffff00" stroke="#ff0000" stroke-width="2">
    <rect id="c1" x="300" y="0" width="80" height="40"/><rect id="c2" x="300" y="40" width="80" height="40"/>
  </g>
</svg>
)svg";

constexpr char kWaveTool[] = "tool 'KALEIDON6: マルチウェーブ ツール'\n";
constexpr char kWaveTitle[] = "KALEIDON6: マルチウェーブ ツール";
constexpr char kWavePanel[] = "ui target 'KALEIDON6: マルチウェーブ ツール'\n";

class WaveToolInHost : public kaleidon::testing::HostScriptTest {
 protected:
  void SetUp() override {
    HostScriptTest::SetUp();
    if (!HasFatalFailure()) write("kinds.svg", kWaveKinds);
  }
  json document(const std::string& name) const { return json::parse(read(name)); }
  void runWave(const std::string& script, const std::string& file = "kinds.svg") {
    const HostOutcome outcome = run("open " + file + "\n" + kWaveTool + script);
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
  }
};

const json& WaveTopArt(const json& document) { return document["layers"][0]["art"]["children"]; }

const json* WaveNamed(const json& document, const std::string& name) {
  for (const json& art : WaveTopArt(document))
    if (art.value("name", "") == name) return &art;
  return nullptr;
}

void WaveCollect(const json& art, std::vector<json>& out) {
  if (art.contains("segments"))
    for (const json& s : art["segments"]) out.push_back(s);
  if (art.contains("children"))
    for (const json& child : art["children"]) WaveCollect(child, out);
}
std::vector<json> WaveSegmentsOf(const json& art) {
  std::vector<json> out;
  WaveCollect(art, out);
  return out;
}

bool WaveAllFinite(const json& value) {
  if (value.is_number()) return std::isfinite(value.get<double>());
  if (value.is_array() || value.is_object())
    for (const json& item : value)
      if (!WaveAllFinite(item)) return false;
  return !value.is_null();
}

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
    EXPECT_NE(WaveSegmentsOf(*WaveNamed(before, target.name)), WaveSegmentsOf(*WaveNamed(after, target.name)));
    for (const WaveTarget& other : kWaveTargets) {
      if (other.name != target.name) {
        EXPECT_EQ(*WaveNamed(before, other.name), *WaveNamed(after, other.name)) << other.name;
      }
    }
    EXPECT_TRUE(WaveAllFinite(WaveTopArt(after)));
    EXPECT_EQ(document("host.json")["undo"]["undoText"], kWaveTitle);
    EXPECT_EQ(document("host.json")["undo"]["redoText"], kWaveTitle);
    EXPECT_EQ(WaveTopArt(document("undone.json")), WaveTopArt(before));
    EXPECT_EQ(WaveTopArt(document("redone.json")), WaveTopArt(after));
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
  for (const json& s : WaveSegmentsOf(*WaveNamed(document("plain.json"), "path"))) plainX.push_back(s["anchor"][0]);
  for (const json& s : WaveSegmentsOf(*WaveNamed(document("alt.json"), "path"))) altY.push_back(s["anchor"][1]);
  for (const double x : plainX) EXPECT_TRUE(x >= 10 && x <= 70) << x;
  for (const double y : altY) EXPECT_TRUE(y >= -70 && y <= -10) << y;
  EXPECT_GT(*std::max_element(altY.begin(), altY.end()), -71);
  EXPECT_EQ(WaveTopArt(document("shift.json")), WaveTopArt(document("centre.json")));
  EXPECT_NE(WaveTopArt(document("plain.json")), WaveTopArt(document("centre.json")));
}

// "１サイクルを" with 3 steps makes four copies a quarter period apart each and deletes the selected
// art; the curl's copies (follow-drag) start at the press, where the curl has already compressed
// the path.
TEST_F(WaveToolInHost, TheOneCycleAndCurlTracesReplaceTheSelection) {
  runWave(std::string(kWavePanel) + "ui click 1320\nui choose 1321 1\nui type 1324 3\nui key Tab\n"
                                    "select path\nsave before.json\nanswer yes\ndrag 40 -40 40 -25\nsave cycle.json\n"
                                    "undo\nsave undone.json\n");
  const json before = document("before.json"), cycle = document("cycle.json");
  const json& art = WaveTopArt(cycle);
  ASSERT_EQ(art.size(), WaveTopArt(before).size() - 1 + 4);
  // The copies (duplicates keep the name) each at another phase, none the unchanged square.
  std::vector<json> copies;
  for (const json& a : art)
    if (a.value("name", "") == "path") copies.push_back(a["segments"]);
  ASSERT_EQ(copies.size(), 4u);
  for (std::size_t i = 0; i + 1 < copies.size(); ++i) EXPECT_NE(copies[i], copies[i + 1]);
  for (const json& copy : copies) EXPECT_NE(copy, (*WaveNamed(before, "path"))["segments"]);
  EXPECT_EQ(WaveTopArt(document("undone.json")), WaveTopArt(before));

  runWave(std::string(kWavePanel) + "ui click 1319\nui click 1320\nui choose 1321 0\nui type 1323 5\nui key Tab\n"
                                    "select path\nsave before.json\nanswer yes\ndrag 40 -40 40 -30 60 -20 80 -10 4\n"
                                    "save curl.json\n");
  const json curl = document("curl.json");
  int curlCopies = 0;
  for (const json& a : WaveTopArt(curl)) {
    if (a.value("name", "") != "path") continue;
    ++curlCopies;
    EXPECT_NE(WaveSegmentsOf(a), WaveSegmentsOf(*WaveNamed(before, "path")));
    EXPECT_TRUE(WaveAllFinite(a));
  }
  EXPECT_GE(curlCopies, 2);
  EXPECT_EQ(WaveTopArt(curl).size(), WaveTopArt(document("before.json")).size() - 1 + curlCopies);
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
  std::string big = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"400\" height=\"400\">\n<path id=\"long\" d=\"M0 0";
  for (int i = 1; i < 32000; ++i) big += " L" + std::to_string(i % 400) + " " + std::to_string((i * 7) % 300);
  big += "\"/>\n";
  for (int p = 0; p < 50; ++p) {
    big += "<path d=\"M" + std::to_string(p * 8) + " 0";
    for (int i = 1; i < 2000; ++i) big += " L" + std::to_string(p * 8 + i % 9) + " " + std::to_string(i % 350);
    big += "\"/>\n";
  }
  write("big.svg", big + "</svg>\n");
  runWave(std::string(kWavePanel) + "ui type 1322 4000\nui key Tab\nselect all\nsave before.json\n"
                                    "drag 200 -200 200 -150 1\nsave after.json\n", "big.svg");
  const json before = document("before.json"), after = document("after.json");
  ASSERT_EQ(WaveTopArt(after).size(), WaveTopArt(before).size());
  EXPECT_EQ(*WaveNamed(after, "long"), *WaveNamed(before, "long"));
  EXPECT_TRUE(WaveAllFinite(WaveTopArt(after)));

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
      EXPECT_TRUE(WaveAllFinite(WaveTopArt(document("hostile.json"))));
      EXPECT_EQ(WaveTopArt(document("hostile.json")).size(), 3u);
    }
  }
}

TEST_F(WaveToolInHost, ADragWithNothingSelectedSaysSo) {
  const HostOutcome outcome = run(std::string("open kinds.svg\n") + kWaveTool + "select none\ndrag 40 -40 40 -20\n");
  EXPECT_NE(outcome.status, 0);
  EXPECT_NE(outcome.errors.find("'!sel'"), std::string::npos) << outcome.errors;
}

}  // namespace
