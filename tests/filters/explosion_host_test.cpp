// The explosion, galaxy and generation filters in the loaded KALEIDON.aip, driven by kaleidon-host
// as a user drives them: recorded actions replayed with their seeds give the same art on every
// run, hostile actions and stored live objects are kept as the filters define them or refused,
// with bounded work and nothing that is not a number, and the bundled scenarios write their
// pictures and panels.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/filters/filter_host_support.h"
#include "tests/support/json_text.h"

namespace scatter_host {

namespace fs = std::filesystem;
using kaleidon::testing::DataOf;
using kaleidon::testing::Generated;
using kaleidon::testing::HostOutcome;
using kaleidon::testing::LiveObjectOf;
using kaleidon::testing::ParseJson;
using kaleidon::testing::ReadText;
using kaleidon::testing::kSourceKinds;
using nlohmann::json;

const fs::path kExamples = fs::path(KALEIDON_SOURCE_DIR) / "examples";

constexpr char kSources[] = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="120">
  <defs><clipPath id="mask"><rect id="mask-shape" x="310" y="10" width="60" height="60" rx="10"/></clipPath></defs>
  <rect id="path" x="10" y="10" width="20" height="20" fill="#ffff00"/>
  <g id="group" fill="#ffff00"><rect id="g1" x="110" y="10" width="10" height="20"/><rect id="g2" x="125" y="10" width="10" height="20"/></g>
  <path id="compound" fill-rule="evenodd" fill="#ffff00" d="M210 10 H230 V30 H210 Z M215 15 V25 H225 V15 Z"/>
  <g id="clipped" clip-path="url(#mask)" fill="#ffff00"><rect id="c1" x="300" y="0" width="80" height="40"/></g>
</svg>
)svg";

constexpr char kOverflowAlert[] =
    "計算途中でオーバーフローが発生しました。設定または選択オブジェクトの全体サイズを変更してみてください。\n!oVf";

class ScatterInHost : public kaleidon::testing::FilterHostTest {
 protected:
  const char* sources() const override { return kSources; }
};

struct Replay {
  const char* name;
  std::string action;  // without its seed
};

const std::vector<Replay> kSeededReplays = {
    {"explosion", "action KdN4_Explosion_Action cpNm=30 rAng=360#Ang kpAg=0 rdus=20#Pxl rRng=80#Pxl crsH=1 stKd=0 "
                  "pers=50#Prc trpS=2 opaq=10#Prc"},
    {"galaxy", "action KdN4_Galaxy_Action cpNm=3 rAng=60#Ang sgNm=5 segR=40#Ang sAng=120#Ang sAgR=30#Ang kpAg=0 "
               "mnRd=20#Pxl nRdR=10#Pxl crsH=1 mxRd=60#Pxl xRdR=15#Pxl pers=20#Prc rSiz=50#Prc styl=1"},
};

std::string ReplayOnEach(const std::string& action) {
  std::string script = "open sources.svg\n";
  for (const char* name : kSourceKinds) script += std::string("select ") + name + "\n" + action + "\n";
  return script + "save out.json\n";
}

// The same record and seed give the same art, byte for byte, on every run; another seed other art.
TEST_F(ScatterInHost, AReplayedSeedRepeatsItsArtOnEveryRun) {
  for (const Replay& replay : kSeededReplays) {
    SCOPED_TRACE(replay.name);
    std::vector<std::string> runs;
    for (const char* seed : {"seed=99", "seed=99", "seed=100"}) {
      const HostOutcome outcome = run(ReplayOnEach(replay.action + " " + seed));
      ASSERT_EQ(outcome.status, 0) << outcome.errors;
      runs.push_back(read("out.json"));
    }
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_NE(runs[0], runs[2]);
    const json made = ParseJson(runs[0]);
    for (const char* name : kSourceKinds) EXPECT_NE(LiveObjectOf(made, name), nullptr) << name;
  }
}

// Actions whose numbers lie beyond what the panels allow: counts and lengths are kept as the
// filters define them, numbers that are none are refused, and a billion copies pass the output cap
// and say so without being made.
TEST_F(ScatterInHost, HostileActionsAreKeptOrRefusedWithBoundedWork) {
  struct Case {
    const char* what;
    std::string action;
    const char* refusal;  // the code a refused replay ends the run with; null when it runs
    // Art in the live object's new group; none for a chain that runs out of numbers on its way.
    std::optional<std::size_t> generated;
    bool overflowAlert;
  };
  const std::vector<Case> cases = {
      {"a billion explosion copies", "action KdN4_Explosion_Action cpNm=1000000000 rAng=0#Ang kpAg=0 rdus=1e9#Pxl "
                                     "rRng=-1e9#Pxl crsH=0 stKd=1 pers=1e9#Prc trpS=0 opaq=50#Prc seed=1",
       nullptr, 0, true},
      {"no explosion copies", "action KdN4_Explosion_Action cpNm=0 rAng=0#Ang kpAg=0 rdus=0#Pxl rRng=0#Pxl crsH=0 "
                              "stKd=1 pers=0#Prc seed=-1",
       nullptr, 1, false},
      {"an explosion radius that is no number", "action KdN4_Explosion_Action cpNm=3 rAng=0#Ang kpAg=0 rdus=nan#Pxl "
                                                "rRng=0#Pxl crsH=0 stKd=1 pers=100#Prc trpS=0 opaq=0#Prc seed=1",
       "'PARM'", 0, false},
      {"a galaxy of a billion copies", "action KdN4_Galaxy_Action cpNm=32767 rAng=0#Ang sgNm=40000 segR=0#Ang "
                                       "sAng=0#Ang sAgR=0#Ang kpAg=0 mnRd=0#Pxl nRdR=0#Pxl crsH=0 mxRd=0#Pxl "
                                       "xRdR=0#Pxl pers=100#Prc rSiz=0#Prc styl=0 seed=5",
       nullptr, 0, true},
      {"a galaxy without its seed", "action KdN4_Galaxy_Action cpNm=2 rAng=0#Ang sgNm=2 segR=0#Ang sAng=0#Ang "
                                    "sAgR=0#Ang kpAg=0 mnRd=0#Pxl nRdR=0#Pxl crsH=0 mxRd=0#Pxl xRdR=0#Pxl pers=100#Prc "
                                    "rSiz=0#Prc styl=0",
       "'!FND'", 0, false},
      {"a generation growing 200 times at each step", "action KdN4_Generation_Action cpyN=32767 mvSt=1 move=1e9#Pxl "
                                                      "sizR=20000#Prc angl=0#Ang rotR=1e9#Ang styl=0",
       nullptr, std::nullopt, false},
      {"a generation of no copies", "action KdN4_Generation_Action cpyN=-5 mvSt=0 move=100#Prc sizR=100#Prc "
                                    "angl=0#Ang rotR=0#Ang styl=0",
       nullptr, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const HostOutcome outcome = run("open sources.svg\nselect path\n" + c.action + "\nsave out.json\ndump host.json\n");
    if (c.refusal != nullptr) {
      EXPECT_NE(outcome.status, 0);
      EXPECT_NE(outcome.errors.find(c.refusal), std::string::npos) << outcome.errors;
      continue;
    }
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    const std::string saved = read("out.json");
    EXPECT_EQ(saved.find("null"), std::string::npos);
    const json made = ParseJson(saved);
    const json* live = LiveObjectOf(made, "path");
    ASSERT_NE(live, nullptr);
    // A chain that runs out of numbers ends there: some copies, never more than asked for.
    if (c.generated) {
      EXPECT_EQ(Generated(*live).size(), *c.generated);
    } else {
      EXPECT_GT(Generated(*live).size(), 1u);
      EXPECT_LE(Generated(*live).size(), 32767u);
    }
    const json alerts = document("host.json")["alerts"];
    ASSERT_EQ(alerts.size(), c.overflowAlert ? 1u : 0u);
    if (c.overflowAlert) {
      EXPECT_EQ(alerts[0]["text"], kOverflowAlert);
    }
  }
}

// A live object as a saved file holds it, its record text changed, brought into the panel by
// selecting it and applied again: a count below 1 leaves the copy in place, one past the output
// cap makes nothing, a number that is none keeps what the record held.
TEST_F(ScatterInHost, AStoredLiveObjectsRecordIsUsedAsItsFilterDefines) {
  write("one.svg", R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
  <rect id="path" x="10" y="10" width="20" height="20" fill="#ffff00"/>
</svg>
)svg");
  ASSERT_EQ(run("open one.svg\nselect path\naction KdN4_Explosion_Action cpNm=4 rAng=0#Ang kpAg=0 rdus=20#Pxl "
                "rRng=10#Pxl crsH=0 stKd=1 pers=100#Prc trpS=0 opaq=100#Prc seed=3\nsave stored.json\n")
                .status,
            0);
  const json stored = document("stored.json");
  struct Case {
    const char* from;
    const char* to;
    std::size_t generated;
  };
  for (const Case& c : {Case{"A\t4", "A\t-12", 1}, Case{"A\t4", "A\t99999999", 0}, Case{"D\t20.000000", "D\tnan", 4},
                        Case{"J\t3", "J\tzz", 4}}) {
    SCOPED_TRACE(c.to);
    json changed = stored;
    json* live = nullptr;
    for (json& art : changed["layers"][0]["art"]["children"])
      if (art["type"] == "plugin") live = &art;
    ASSERT_NE(live, nullptr);
    json& text = (*live)["data"]["text"];
    std::string record = text;
    const std::size_t at = record.find(c.from);
    ASSERT_NE(at, std::string::npos);
    record.replace(at, std::string(c.from).size(), c.to);
    text = record;
    write("changed.json", changed.dump());
    const HostOutcome outcome =
        run("open changed.json\nmenu \"Live エクスプロージョン\"\nui target \"KALEIDON6: Live エクスプロージョン\"\n"
            "select all\nnotify selection\nui click 1421\nsave result.json\n");
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    const std::string saved = read("result.json");
    EXPECT_EQ(saved.find("null"), std::string::npos);
    const json made = ParseJson(saved);
    const json* regenerated = LiveObjectOf(made, "path");
    ASSERT_NE(regenerated, nullptr);
    EXPECT_EQ(Generated(*regenerated).size(), c.generated);
  }
}

// A user preset of the galaxy's preset file with a count past the panel's range, no elements and a
// tip size that is no number, chosen from the panel's flyout with a live object selected: branches
// of no elements make the centre mark alone.
TEST_F(ScatterInHost, AHostilePresetIsAppliedAsTheFilterDefines) {
  fs::create_directory(dir() / "profile");
  const std::string profile = "--settings " + kaleidon::testing::ShellQuoted((dir() / "profile").string());
  ASSERT_EQ(run("new\nmenu 'Live ギャラクシー'\n", profile).status, 0);
  const fs::path presets = dir() / "profile" / "KALEIDON6 User Settings" / "KALEIDON4_PST_Galaxy.txt";
  ASSERT_TRUE(fs::exists(presets));
  write(presets, read(presets) + "$\tHostile\r\nA\t99999\r\nD\t0\r\nN\tnan\r\nQ\t12\r\n");
  const HostOutcome outcome = run(
      "open sources.svg\nmenu 'Live ギャラクシー'\nui target 'KALEIDON6: Live ギャラクシー'\nselect path\n"
      "notify selection\nui click 1421\nselect all\nnotify selection\n"
      "panel flyout 'KALEIDON6: Live ギャラクシー' Hostile\nsave out.json\ndump host.json\n",
      profile);
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const std::string saved = read("out.json");
  EXPECT_EQ(saved.find("null"), std::string::npos);
  const json made = ParseJson(saved);
  const json* live = LiveObjectOf(made, "path");
  ASSERT_NE(live, nullptr);
  EXPECT_EQ(Generated(*live).size(), 1u);
  EXPECT_EQ(DataOf(*live).at("A"), 99999);
  EXPECT_TRUE(document("host.json")["alerts"].empty());
}

TEST_F(ScatterInHost, TheBundledScenariosWriteTheirResultsAndPanels) {
  fs::create_directory_symlink(kExamples, dir() / "examples");
  fs::create_directory(dir() / "out");
  struct Scenario {
    const char* name;
    std::vector<const char*> sources;
  };
  for (const Scenario& s : {Scenario{"explosion", {"spark", "dots", "ring", "confetti"}},
                            Scenario{"galaxy", {"drop", "stars", "ring", "nebula"}},
                            Scenario{"generation", {"square", "leaf", "frame", "tiles"}}}) {
    SCOPED_TRACE(s.name);
    const HostOutcome outcome = run(ReadText(kExamples / (std::string(s.name) + ".kal")));
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    for (const char* suffix : {".svg", ".png", ".json", "-panel.png"})
      EXPECT_FALSE(read(fs::path("out") / (std::string(s.name) + suffix)).empty()) << suffix;
    const json result = document(std::string("out/") + s.name + ".json");
    for (const char* source : s.sources) EXPECT_NE(LiveObjectOf(result, source), nullptr) << source;
  }
}

}  // namespace scatter_host
