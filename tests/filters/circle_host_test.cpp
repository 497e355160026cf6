// The circle filter in the loaded KALEIDON.aip, driven by kaleidon-host as a user drives it: the
// panel's "適用", "解除" and "拡張" on a path, a group, a compound path and a clip group, undo and
// redo, a recorded action replayed, and numbers no panel offers from a replay, a stored live object
// and a preset file kept as the filter defines them.
#include <filesystem>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/filters/filter_host_support.h"

namespace {

namespace fs = std::filesystem;
using kaleidon::testing::ApplyToEach;
using kaleidon::testing::DataOf;
using kaleidon::testing::Generated;
using kaleidon::testing::HoldsNull;
using kaleidon::testing::HostOutcome;
using kaleidon::testing::LiveObjectOf;
using kaleidon::testing::ReadText;
using kaleidon::testing::TopArt;
using kaleidon::testing::kSourceKinds;
using nlohmann::json;

constexpr char kCircleSources[] = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="120">
  <defs><clipPath id="mask"><rect id="mask-shape" x="310" y="10" width="60" height="60"/></clipPath></defs>
  <rect id="path" x="10" y="10" width="10" height="5" fill="#e76f51"/>
  <g id="group" fill="#2a9d8f"><rect id="g1" x="110" y="10" width="10" height="5"/><rect id="g2" x="125" y="10" width="5" height="5"/></g>
  <path id="compound" fill-rule="evenodd" fill="#264653" d="M210 10 H230 V30 H210 Z M215 15 V25 H225 V15 Z"/>
  <g id="clipped" clip-path="url(#mask)" fill="#f4a261"><rect id="c1" x="300" y="0" width="80" height="40"/></g>
</svg>
)svg";

using DataKeys = std::map<std::string, double>;

class CircleInHost : public kaleidon::testing::FilterHostTest {
 protected:
  const char* sources() const override { return kCircleSources; }
};

const std::string kOpenPanel = "menu \"Live サークル\"\nui target \"KALEIDON6: Live サークル\"\n";

TEST_F(CircleInHost, ThePanelsApplyMakesARingOfEveryKindOfSourceThatUndoesAndRedoes) {
  const HostOutcome outcome = run(ApplyToEach(kOpenPanel, kSourceKinds) +
                                  "save applied.json\ndump host.json\nundo\nsave undone.json\nredo\nsave redone.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const json applied = document("applied.json");
  for (const char* name : kSourceKinds) {
    SCOPED_TRACE(name);
    const json* live = LiveObjectOf(applied, name);
    ASSERT_NE(live, nullptr);
    EXPECT_EQ((*live)["pluginGroup"], "KALEIDON4 Circle  ver5 ");
    // The centre mark on top of twelve copies, each of the source's kind.
    const json& generated = Generated(*live);
    ASSERT_EQ(generated.size(), 13u);
    EXPECT_EQ(generated[0]["type"], "group");
    EXPECT_EQ(generated[12]["type"], (*live)["edit"]["children"][0]["type"]);
  }
  EXPECT_EQ(document("host.json")["undo"]["undoText"], "KALEIDON6: Live サークル");
  const json undone = document("undone.json"), redone = document("redone.json");
  EXPECT_EQ(LiveObjectOf(undone, "clipped"), nullptr);
  EXPECT_NE(LiveObjectOf(undone, "compound"), nullptr);
  ASSERT_NE(LiveObjectOf(redone, "clipped"), nullptr);
  EXPECT_EQ(*LiveObjectOf(redone, "clipped"), *LiveObjectOf(applied, "clipped"));
}

TEST_F(CircleInHost, ReleaseGivesTheSourcesBackAndExpandKeepsTheCopies) {
  const HostOutcome outcome = run(ApplyToEach(kOpenPanel, kSourceKinds) +
                                  "select all\nnotify selection\nui click 1420\nsave released.json\nundo\n"
                                  "select all\nnotify selection\nui click 1419\ndump host.json\nsave expanded.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const json released = document("released.json"), expanded = document("expanded.json");
  ASSERT_EQ(TopArt(released).size(), 4u);
  ASSERT_EQ(TopArt(expanded).size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NE(TopArt(released)[i]["type"], "plugin");
    // The generated group stays: the centre mark and twelve copies.
    EXPECT_EQ(TopArt(expanded)[i]["type"], "group");
    EXPECT_EQ(TopArt(expanded)[i]["children"].size(), 13u);
  }
  EXPECT_EQ(TopArt(released)[3]["name"], "path");
  EXPECT_EQ(document("host.json")["undo"]["undoText"], "拡張");
}

constexpr char kRingKeys[] = "cpNm=6 revF=0 kpAg=1 oInd=4 hOfs=0#Pxl vOfs=0#Pxl crsH=0 ovlR=50#Prc";

TEST_F(CircleInHost, AReplayedActionAppliesItsRingAndItsRandomSection) {
  const HostOutcome outcome =
      run("open sources.svg\nselect path\naction KdN4_Circle_Action " + std::string(kRingKeys) +
          " rnSF=1 pRHF=1 pRrH=30#Prc odRF=1\nsave replayed.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const json replayed = document("replayed.json");
  const json* live = LiveObjectOf(replayed, "path");
  ASSERT_NE(live, nullptr);
  EXPECT_EQ(Generated(*live).size(), 6u);
  const DataKeys data = DataOf(*live);
  const DataKeys expected = {{"A", 6}, {"B", 1}, {"C", 4}, {"F", 0}, {"G", 0.5}, {"X", 1}, {"H", 1}, {"J", 0.3},
                             {"I", 0}, {"T", 1},
                             // Missing amounts of the random section: 10 % and 10 degrees.
                             {"N", 0.1}, {"K", 0.174533}};
  for (const auto& [key, value] : expected) EXPECT_NEAR(data.at(key), value, 1e-6) << key;
}

TEST_F(CircleInHost, AReplayWithoutARingKeyOrWithANumberThatIsNoneAppliesNothing) {
  constexpr char kWithoutRatio[] = "cpNm=6 revF=0 kpAg=1 oInd=4 hOfs=0#Pxl vOfs=0#Pxl crsH=0";
  for (const std::string& keys : {std::string(kWithoutRatio), std::string(kWithoutRatio) + " ovlR=nan#Prc",
                                 std::string("cpNm=6 revF=0 kpAg=1 oInd=9 hOfs=0#Pxl vOfs=0#Pxl crsH=0 ovlR=50#Prc"),
                                 std::string(kRingKeys) + " rnSF=1 pRrV=inf#Prc"}) {
    SCOPED_TRACE(keys);
    const HostOutcome outcome = run("open sources.svg\nselect path\naction KdN4_Circle_Action " + keys +
                                    "\nsave out.json\n");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.errors.find("action KdN4_Circle_Action: the plug-in answered"), std::string::npos)
        << outcome.errors;
    EXPECT_FALSE(fs::exists(dir() / "out.json"));
  }
}

// Numbers no panel offers are kept: a count of 2^31 - 1 asks for more copies than the output cap
// and makes none, with the user told; the panel, opened on the live object, shows the stored
// numbers, and a count typed there makes the ring, finite however far its centre lies. A count
// below 0 makes no copies and the centre mark.
TEST_F(CircleInHost, AReplayKeepsNumbersThePanelWouldNotOffer) {
  const HostOutcome outcome =
      run("open sources.svg\nselect path\naction KdN4_Circle_Action cpNm=2147483647 revF=0 kpAg=0 oInd=3 "
          "hOfs=1e300#Pxl vOfs=-1e9#Pxl crsH=1 ovlR=0#Prc rnSF=1 pRHF=1 pRrH=-5#Prc pRVF=1 pRrV=1e9#Prc\n"
          "save capped.json\ndump host.json\n" +
          kOpenPanel + "select all\nnotify selection\nui expect 1688 2147483647\nui expect 1705 0.000\n"
          "ui expect 1578 1000000000.000\nui type 1688 5\nui key Tab\nsave out.json\n"
          "select compound\naction KdN4_Circle_Action cpNm=-3 revF=0 kpAg=0 oInd=3 hOfs=0#Pxl "
          "vOfs=0#Pxl crsH=1 ovlR=1e9#Prc\nsave other.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  EXPECT_TRUE(Generated(*LiveObjectOf(document("capped.json"), "path")).empty());
  EXPECT_EQ(document("host.json")["alerts"].size(), 1u);
  const json out = document("out.json");
  const json* live = LiveObjectOf(out, "path");
  ASSERT_NE(live, nullptr);
  EXPECT_FALSE(HoldsNull(out));
  const DataKeys data = DataOf(*live);
  const DataKeys expected = {{"A", 5}, {"E", -1e9}, {"G", 0}, {"J", -0.05}, {"K", 17453292.519943}};
  for (const auto& [key, value] : expected) EXPECT_NEAR(data.at(key), value, 1e-6) << key;
  EXPECT_EQ(data.at("D"), 1e300);
  EXPECT_EQ(Generated(*live).size(), 6u);
  const json other = document("other.json");
  ASSERT_NE(LiveObjectOf(other, "compound"), nullptr);
  EXPECT_EQ(DataOf(*LiveObjectOf(other, "compound")).at("A"), -3);
  EXPECT_EQ(DataOf(*LiveObjectOf(other, "compound")).at("G"), 1e7);
  EXPECT_EQ(Generated(*LiveObjectOf(other, "compound")).size(), 1u);  // the centre mark
}

// The panel's settings loaded from a stored live object or a preset file that hold numbers no
// panel gives: it keeps those the filter defines and shows them; a base point off the nine and a
// number that is none keep what the record held before, and what is made is finite.
TEST_F(CircleInHost, AStoredLiveObjectAndAPresetFileKeepWhatTheFilterDefines) {
  constexpr char kHostileRecord[] =
      "A\t0\r\nB\t0\r\nC\t77\r\nD\tnan\r\nE\t-1e308\r\nF\t1\r\nG\t0\r\nH\t1\r\nI\t1\r\nJ\tinf\r\n"
      "K\t-5\r\nX\t1\r\nV\t5\r\n";
  ASSERT_EQ(run("open sources.svg\nselect path\naction KdN4_Circle_Action " + std::string(kRingKeys) +
                "\nsave stored.json\n")
                .status,
            0);
  json stored = document("stored.json");
  for (json& art : stored["layers"][0]["art"]["children"])
    if (art["type"] == "plugin") art["data"]["text"] = std::string("$\t\r\n") + kHostileRecord;
  write("stored.json", stored.dump());
  const std::string checkAndApply = "select all\nnotify selection\nui expect 1688 0\nui expect 1705 0.000\nui click 1421\n";
  HostOutcome outcome = run("open stored.json\n" + kOpenPanel + checkAndApply + "save again.json\nopen again.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const json again = document("again.json");
  EXPECT_FALSE(HoldsNull(again));
  // A choice the filter names no other of and a number that is none keep what the record held before.
  const DataKeys expected = {{"A", 0}, {"C", 3}, {"D", -36}, {"E", -1e308}, {"G", 0}, {"J", 0.1}, {"K", -5}};
  DataKeys data = DataOf(*LiveObjectOf(again, "path"));
  for (const auto& [key, value] : expected) EXPECT_NEAR(data.at(key), value, 1e-6) << key;
  EXPECT_EQ(Generated(*LiveObjectOf(again, "path")).size(), 1u);  // no copies, the centre mark

  // The same record as "Last Setting" of the user's preset file.
  fs::create_directory(dir() / "profile");
  ASSERT_EQ(run(kOpenPanel + "quit\n", "--settings profile").status, 0);
  const fs::path presets = dir() / "profile" / "KALEIDON6 User Settings" / "KALEIDON4_PST_Circle.txt";
  std::string text = read(presets);
  const std::size_t last = text.find("$\tLast Setting\r\n");
  ASSERT_NE(last, std::string::npos);
  const std::size_t end = text.find("$\t", last + 2);
  text = text.substr(0, last) + "$\tLast Setting\r\n" + kHostileRecord + (end == std::string::npos ? "" : text.substr(end));
  write(presets, text);
  outcome = run("open sources.svg\n" + kOpenPanel + "select path\nnotify selection\nui expect 1688 0\n"
                "ui click 1421\nsave preset.json\n",
                "--settings profile");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const json preset = document("preset.json");
  EXPECT_FALSE(HoldsNull(preset));
  data = DataOf(*LiveObjectOf(preset, "path"));
  for (const auto& [key, value] : expected) EXPECT_NEAR(data.at(key), value, 1e-6) << key;
}

TEST_F(CircleInHost, TheBundledScenarioWritesTheResultAndThePanel) {
  fs::create_directory_symlink(fs::path(KALEIDON_SOURCE_DIR) / "examples", dir() / "examples");
  fs::create_directory(dir() / "out");
  const HostOutcome outcome = run(ReadText(fs::path(KALEIDON_SOURCE_DIR) / "examples" / "circle.kal"));
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  for (const char* file : {"circle.svg", "circle.png", "circle.json", "circle-panel.png"})
    EXPECT_FALSE(read(fs::path("out") / file).empty()) << file;
}

}  // namespace
