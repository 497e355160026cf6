// The neon filter in the loaded KALEIDON.aip, driven by kaleidon-host as a user drives it: the
// panel from the menu, "適用" on a path, a group, a compound path and a clip group, undo and redo,
// release and expand, the recorded action and its replay, hostile numbers from a replay and from
// a stored live object, the panel's fields, and the bundled neon scenario.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/filters/filter_host_support.h"

namespace {

namespace fs = std::filesystem;
using kaleidon::testing::ApplyToEach;
using kaleidon::testing::ArtShape;
using kaleidon::testing::DataOf;
using kaleidon::testing::Generated;
using kaleidon::testing::HostOutcome;
using kaleidon::testing::LiveObjectOf;
using kaleidon::testing::ReadText;
using kaleidon::testing::TopArt;
using kaleidon::testing::kSourceKinds;
using kaleidon::testing::kSquaresBesideASymbol;
using nlohmann::json;

constexpr char kNeonSources[] = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="120">
  <defs><clipPath id="mask"><rect id="mask-shape" x="310" y="10" width="60" height="60"/></clipPath></defs>
  <rect id="path" x="10" y="10" width="60" height="60" fill="#ffffff" stroke="#ff0000" stroke-width="10"/>
  <g id="group" fill="#ffff00" stroke="#ff0000" stroke-width="4">
    <rect id="g1" x="110" y="10" width="30" height="60"/><rect id="g2" x="150" y="10" width="30" height="60"/>
  </g>
  <path id="compound" fill-rule="evenodd" fill="#ffff00" stroke="#ff0000" stroke-width="4"
        d="M210 10 H270 V70 H210 Z M225 25 V55 H255 V25 Z"/>
  <g id="clipped" clip-path="url(#mask)" fill="#ffff00" stroke="#ff0000" stroke-width="4">
    <rect id="c1" x="300" y="0" width="80" height="40"/><rect id="c2" x="300" y="40" width="80" height="40"/>
  </g>
  <path id="thin" d="M10 100 H390" fill="none" stroke="#000000" stroke-width="2"/>
</svg>
)svg";

constexpr char kNeonPanel[] = "'KALEIDON6: Live ネオン'";
constexpr char kNeonOverflowAlert[] =
    "計算途中でオーバーフローが発生しました。設定または選択オブジェクトの全体サイズを変更してみてください。\n!oVf";

class NeonInHost : public kaleidon::testing::FilterHostTest {
 protected:
  const char* sources() const override { return kNeonSources; }
  static std::string openPanel() { return "menu 'Live ネオン'\nui target " + std::string(kNeonPanel) + "\n"; }
};

TEST_F(NeonInHost, ThePanelsApplyMakesNeonOfEveryKindOfSourceAndUndoAndRedoGiveItBack) {
  const HostOutcome outcome =
      run(ApplyToEach(openPanel(), kSourceKinds) + "save applied.json\ndump host.json\nundo\nsave undone.json\nredo\nsave redone.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const json applied = document("applied.json");
  // Stroke 10 at medium density: 11 stack copies over 10 glow copies; stroke 4: 5 over 4.
  const std::map<std::string, std::size_t> copies = {{"path", 21}, {"group", 9}, {"compound", 9}, {"clipped", 9}};
  for (const char* name : kSourceKinds) {
    SCOPED_TRACE(name);
    const json* live = LiveObjectOf(applied, name);
    ASSERT_NE(live, nullptr);
    EXPECT_EQ((*live)["pluginGroup"], "KALEIDON4 Neon  ver5 ");
    ASSERT_EQ(Generated(*live).size(), copies.at(name));
    for (const json& copy : Generated(*live)) EXPECT_EQ(copy["type"], (*live)["edit"]["children"][0]["type"]);
  }
  // A clip group's copies keep clipping by its clipping path, which stays unpainted.
  const json& clipCopy = Generated(*LiveObjectOf(applied, "clipped"))[0];
  EXPECT_EQ(clipCopy["clip"], true);
  EXPECT_EQ(clipCopy["children"][0]["style"]["clip"], true);
  EXPECT_EQ(document("host.json")["undo"]["undoText"], "KALEIDON6: Live ネオン");
  EXPECT_EQ(LiveObjectOf(document("undone.json"), "clipped"), nullptr);
  EXPECT_NE(LiveObjectOf(document("undone.json"), "compound"), nullptr);
  EXPECT_EQ(document("redone.json"), applied);
}

// One path of stroke 10, medium density, one track: the stack narrows by 2/21 of the width per copy
// and runs linearly from the red stroke to the white fill; the glow below widens and fades.
TEST_F(NeonInHost, TheStackAndTheGlowHaveTheWidthsTonesAndOpacitiesOfTheRamp) {
  const HostOutcome outcome = run("open sources.svg\n" + openPanel() + "select path\nnotify selection\nui click 1421\nsave out.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const json out = document("out.json");
  const json& copies = Generated(*LiveObjectOf(out, "path"));
  ASSERT_EQ(copies.size(), 21u);
  for (int j = 0; j < 11; ++j) {
    SCOPED_TRACE(j);
    const json& copy = copies[static_cast<std::size_t>(10 - j)];
    EXPECT_EQ(copy["style"]["fillPaint"], false);
    EXPECT_NEAR(copy["style"]["stroke"]["width"].get<double>(), 10 * (1 - 2.0 * j / 21), 1e-9);
    EXPECT_NEAR(copy["style"]["stroke"]["color"]["green"].get<double>(), j / 10.0, 1e-9);
    EXPECT_EQ(copy["style"]["stroke"]["cap"], "round");
    EXPECT_EQ(copy["opacity"], 1.0);
  }
  // The glow, bottom first: width factor 2 - 1/11 and down by 1/11; the stroke colour, fading in.
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    const json& glow = copies[static_cast<std::size_t>(20 - i)];
    EXPECT_NEAR(glow["style"]["stroke"]["width"].get<double>(), 10 * (2 - (i + 1) / 11.0), 1e-9);
    EXPECT_EQ(glow["style"]["stroke"]["color"]["green"], 0.0);
    EXPECT_NEAR(glow["opacity"].get<double>(), 0.05 * (1 + i / 2), 1e-9);
  }
}

TEST_F(NeonInHost, ReleaseGivesTheSourceBackAndExpandKeepsTheCopies) {
  const HostOutcome outcome = run(
      "open sources.svg\n" + openPanel() +
      "select path\nnotify selection\nui click 1421\nselect all\nnotify selection\nui click 1420\nsave released.json\n"
      "select group\nnotify selection\nui click 1421\nselect all\nnotify selection\nui click 1419\nsave expanded.json\n"
      "dump host.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const json released = document("released.json");
  EXPECT_EQ(LiveObjectOf(released, "path"), nullptr);
  bool sourceBack = false;
  for (const json& art : TopArt(released)) sourceBack = sourceBack || art["name"] == "path";
  EXPECT_TRUE(sourceBack);
  const json expanded = document("expanded.json");
  EXPECT_EQ(LiveObjectOf(expanded, "group"), nullptr);
  bool copiesKept = false;
  for (const json& art : TopArt(expanded))
    copiesKept = copiesKept || (art["type"] == "group" && art["children"].size() == 9u);
  EXPECT_TRUE(copiesKept);
  EXPECT_EQ(document("host.json")["undo"]["undoText"], "拡張");
}

// Replayed on the thin line (stroke 2, high density, two tracks) the ramp goes out to the fill
// colour at copy 5 and back to the stroke colour at copy 10.
TEST_F(NeonInHost, AReplayedActionAppliesItsSettingsToTheSelection) {
  const HostOutcome outcome = run(
      "open sources.svg\nselect thin\n"
      "action KdN4_Neon_Action uCpF=0 atSS=1 trck=2 brgt=0#Prc cntr=100#Prc stSy=0 step=自動（高密度） ofst=0#Prc "
      "angl=135#Ang lusF=0 shdF=0\nsave replayed.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const json replayed = document("replayed.json");
  const json* live = LiveObjectOf(replayed, "thin");
  ASSERT_NE(live, nullptr);
  const json& copies = Generated(*live);
  ASSERT_EQ(copies.size(), 11u);
  // Copy j is at index 10 - j; the fill an unfilled black line gets is white.
  EXPECT_EQ(copies[10]["style"]["stroke"]["color"]["red"], 0.0);
  EXPECT_NEAR(copies[5]["style"]["stroke"]["color"]["red"].get<double>(), 1, 1e-9);
  EXPECT_NEAR(copies[0]["style"]["stroke"]["color"]["red"].get<double>(), 0, 1e-9);
  EXPECT_EQ(DataOf(*live).at("A"), 2);
  EXPECT_EQ(DataOf(*live).at("N"), 0);
}

// With the overlaps united the copies are made of the group's union: one compound path of its two
// bars, stroke 4 at medium density giving five copies.
TEST_F(NeonInHost, UnitingTheOverlapsCopiesTheUnionOfTheGroup) {
  const HostOutcome outcome = run(
      "open sources.svg\nselect group\naction KdN4_Neon_Action uCpF=1 trck=1 brgt=0#Prc cntr=100#Prc stSy=1 step=x "
      "ofst=0#Prc angl=0#Ang lusF=0 shdF=0\nsave united.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const json united = document("united.json");
  const json* live = LiveObjectOf(united, "group");
  ASSERT_NE(live, nullptr);
  ASSERT_EQ(Generated(*live).size(), 5u);
  for (const json& copy : Generated(*live)) {
    ASSERT_EQ(copy["children"].size(), 1u);
    EXPECT_EQ(copy["children"][0]["type"], "compound");
    EXPECT_EQ(copy["children"][0]["children"].size(), 2u);
  }
}

// Two equal circles whose centres lie a radius apart (or 20 pt) unite into one outline of eight
// arcs in every copy; circles that only touch stay two.
TEST_F(NeonInHost, EqualCirclesSideBySideUniteInEveryCopy) {
  write("circles.svg", R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="200">
  <g id="radius" fill="#ffff00" stroke="#ff0000" stroke-width="4"><circle cx="40" cy="40" r="30"/><circle cx="70" cy="40" r="30"/></g>
  <g id="twenty" fill="#ffff00" stroke="#ff0000" stroke-width="4"><circle cx="200" cy="40" r="30"/><circle cx="220" cy="40" r="30"/></g>
  <g id="touching" fill="#ffff00" stroke="#ff0000" stroke-width="4"><circle cx="40" cy="140" r="30"/><circle cx="100" cy="140" r="30"/></g>
</svg>
)svg");
  std::string script = "open circles.svg\n";
  for (const char* name : {"radius", "twenty", "touching"})
    script += std::string("select ") + name + "\naction KdN4_Neon_Action uCpF=1 trck=1 brgt=0#Prc cntr=100#Prc stSy=1 "
                                               "step=x ofst=0#Prc angl=0#Ang lusF=0 shdF=0\n";
  const HostOutcome outcome = run(script + "save united.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const json united = document("united.json");
  for (const char* name : {"radius", "twenty", "touching"}) {
    SCOPED_TRACE(name);
    const json* live = LiveObjectOf(united, name);
    ASSERT_NE(live, nullptr);
    ASSERT_EQ(Generated(*live).size(), 5u);
    for (const json& copy : Generated(*live)) {
      ASSERT_EQ(copy["children"].size(), 1u);
      const json& shape = copy["children"][0];
      if (std::string(name) == "touching") {
        ASSERT_EQ(shape["type"], "compound");
        for (const json& circle : shape["children"]) EXPECT_EQ(circle["segments"].size(), 4u);
      } else {
        ASSERT_EQ(shape["type"], "path");
        EXPECT_EQ(shape["segments"].size(), 8u);
      }
    }
  }
}

// An even-odd frame (two squares turning the same way, one compound path) keeps its hole when its
// overlaps are united: every copy is the outer square and the hole turning against it.
TEST_F(NeonInHost, UnitingAnEvenOddFrameKeepsItsHoleInEveryCopy) {
  const HostOutcome outcome = run(
      "open sources.svg\nselect compound\naction KdN4_Neon_Action uCpF=1 trck=1 brgt=0#Prc cntr=100#Prc stSy=1 step=x "
      "ofst=0#Prc angl=0#Ang lusF=0 shdF=0\nsave united.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const json united = document("united.json");
  const json* live = LiveObjectOf(united, "compound");
  ASSERT_NE(live, nullptr);
  ASSERT_EQ(Generated(*live).size(), 5u);
  for (const json& copy : Generated(*live)) {
    ASSERT_EQ(copy["children"].size(), 1u);
    const json& shape = copy["children"][0];
    ASSERT_EQ(shape["type"], "compound");
    ASSERT_EQ(shape["children"].size(), 2u);
    std::vector<double> areas;
    for (const json& path : shape["children"]) {
      const json& segments = path["segments"];
      ASSERT_EQ(segments.size(), 4u);
      double twice = 0;
      for (std::size_t i = 0; i < segments.size(); ++i) {
        const json &a = segments[i]["anchor"], &b = segments[(i + 1) % segments.size()]["anchor"];
        twice += a[0].get<double>() * b[1].get<double>() - b[0].get<double>() * a[1].get<double>();
      }
      areas.push_back(twice / 2);
    }
    std::sort(areas.begin(), areas.end(), [](double a, double b) { return std::fabs(a) > std::fabs(b); });
    EXPECT_NEAR(std::fabs(areas[0]), 3600, 1e-9);
    EXPECT_NEAR(std::fabs(areas[1]), 900, 1e-9);
    EXPECT_LT(areas[0] * areas[1], 0);
  }
}

// With the overlaps united, the copies are counted as copies of the union: 402 copies of 1,000
// nested squares would pass the output cap as the squares (5,001 parts) and are made of their
// outer square; 402 copies of 1,000 squares apart pass it as their union too, and make nothing
// but the overflow alert.
TEST_F(NeonInHost, CopiesAreCountedAsCopiesOfTheUnion) {
  std::string squares = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="20000" height="12000">)svg";
  for (const char* name : {"nest", "apart"}) {
    squares += std::string("<g id=\"") + name + "\" fill=\"#ffff00\" stroke=\"#ff0000\" stroke-width=\"4\">";
    for (int i = 0; i < 1000; ++i) {
      const bool nest = name == std::string("nest");
      const int x = nest ? 5000 - 5 * i : 20 * i, y = nest ? 5000 - 5 * i : 11000, side = nest ? 10 * i + 10 : 10;
      squares += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
                 std::to_string(side) + "\" height=\"" + std::to_string(side) + "\"/>";
    }
    squares += "</g>\n";
  }
  write("squares.svg", squares + "</svg>\n");
  const std::string neon =
      "action KdN4_Neon_Action uCpF=1 brgt=0#Prc cntr=100#Prc ofst=0#Prc angl=0#Ang lusF=0 shdF=0 stSy=3 trck=1 step=402\n";
  const HostOutcome outcome =
      run("open squares.svg\nselect nest\n" + neon + "select apart\n" + neon + "save out.json\ndump host.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const json out = document("out.json");
  const json* made = LiveObjectOf(out, "nest");
  ASSERT_NE(made, nullptr);
  ASSERT_EQ(Generated(*made).size(), 402u);
  for (const json& copy : Generated(*made)) {
    ASSERT_EQ(copy["children"].size(), 1u);
    ASSERT_EQ(copy["children"][0]["type"], "path");
    EXPECT_EQ(copy["children"][0]["segments"].size(), 4u);
  }
  const json* refused = LiveObjectOf(out, "apart");
  ASSERT_NE(refused, nullptr);
  EXPECT_TRUE(Generated(*refused).empty());
  const json alerts = document("host.json")["alerts"];
  ASSERT_EQ(alerts.size(), 1u) << alerts;
  EXPECT_EQ(alerts[0]["text"], kNeonOverflowAlert);
}

// A symbol instance beside a path keeps its place in every copy of the union, unchanged, as the
// neon copies it without the unite; the path is united.
TEST_F(NeonInHost, UnitingKeepsASymbolInstanceInEveryCopy) {
  write("mixed.svg", kSquaresBesideASymbol);
  const HostOutcome outcome = run(
      "open mixed.svg\nselect mixed\naction KdN4_Neon_Action uCpF=1 brgt=0#Prc cntr=100#Prc ofst=0#Prc angl=0#Ang "
      "lusF=0 shdF=0 stSy=3 trck=1 step=3\nsave out.json\ndump host.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const json out = document("out.json");
  const json* live = LiveObjectOf(out, "mixed");
  ASSERT_NE(live, nullptr);
  ASSERT_EQ(Generated(*live).size(), 3u);
  // The union, and beside it the copy of the source's group left with the instance alone.
  for (const json& copy : Generated(*live))
    EXPECT_EQ(ArtShape(copy), "group[path/8 group[group[symbol-instance]]]");
  EXPECT_TRUE(document("host.json")["alerts"].empty());
}

// Neon restyles the paths of each copy and copies text as it is.
TEST_F(NeonInHost, TextInTheSourceIsCopiedUnchanged) {
  write("text.svg", kaleidon::testing::kTextBesideAPath);
  const HostOutcome outcome = run(
      "open text.svg\nselect mixed\naction KdN4_Neon_Action uCpF=0 brgt=0#Prc cntr=100#Prc ofst=0#Prc angl=0#Ang "
      "lusF=0 shdF=0 stSy=3 trck=1 step=3\nsave out.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const json out = document("out.json");
  const json* live = LiveObjectOf(out, "mixed");
  ASSERT_NE(live, nullptr);
  const json& source = *kaleidon::testing::Inside((*live)["edit"], "label");
  ASSERT_EQ(Generated(*live).size(), 3u);
  for (const json& copy : Generated(*live)) {
    const json* label = kaleidon::testing::Inside(copy, "label");
    ASSERT_NE(label, nullptr);
    json kept = *label, original = source;
    kept.erase("attributes");
    original.erase("attributes");
    EXPECT_EQ(kept, original);
  }
}

// Numbers that are none end the replay with the plug-in's error and change nothing; counts are held
// to the panel's ranges, so a replay never empties its live object, and a count of copies past the
// output cap makes nothing and says so.
TEST_F(NeonInHost, AReplayRefusesNumbersThatAreNoneAndBoundsTheWork) {
  for (const char* keys : {"trck=1 brgt=nan#Prc cntr=100#Prc stSy=1 step=x ofst=0#Prc angl=0#Ang shdF=0",
                           "trck=1 brgt=0#Prc cntr=100#Prc stSy=3 step=abc ofst=0#Prc angl=0#Ang shdF=0",
                           "trck=1 brgt=0#Prc cntr=100#Prc stSy=1 step=x ofst=0#Prc angl=0#Ang shdF=1 shdw=inf#Prc "
                           "shRF=0 shOf=1#Pxl shAg=0#Ang",
                           "trck=1 brgt=0#Prc cntr=100#Prc stSy=1 step=x ofst=0#Prc angl=0#Ang"}) {
    SCOPED_TRACE(keys);
    const HostOutcome outcome =
        run(std::string("open sources.svg\nselect path\naction KdN4_Neon_Action ") + keys + "\nsave out.json\n");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.errors.find("action KdN4_Neon_Action: the plug-in answered"), std::string::npos)
        << outcome.errors;
    EXPECT_FALSE(fs::exists(dir() / "out.json"));
  }
  struct Case {
    const char* keys;
    double tracks, steps;
    std::size_t copies;
    bool overflow;
  };
  for (const Case& c : {Case{"trck=0 stSy=3 step=3", 1, 3, 3, false}, Case{"trck=-7 stSy=3 step=-4", 1, 2, 2, false},
                        Case{"trck=65535 stSy=3 step=65535", 32767, 32767, 0, true}}) {
    SCOPED_TRACE(c.keys);
    const HostOutcome outcome =
        run(std::string("open sources.svg\nselect path\naction KdN4_Neon_Action brgt=0#Prc cntr=100#Prc ") + c.keys +
            " ofst=0#Prc angl=0#Ang lusF=0 shdF=0\nsave out.json\ndump host.json\n");
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    const json out = document("out.json");
    const json* live = LiveObjectOf(out, "path");
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(DataOf(*live).at("A"), c.tracks);
    EXPECT_EQ(DataOf(*live).at("E"), c.steps);
    EXPECT_EQ(Generated(*live).size(), c.copies);
    const json alerts = document("host.json")["alerts"];
    if (c.overflow) {
      ASSERT_EQ(alerts.size(), 1u);
      EXPECT_EQ(alerts[0]["text"], kNeonOverflowAlert);
    } else {
      EXPECT_TRUE(alerts.empty()) << alerts;
    }
  }
}

// Every number a replay carries is held as the panel holds what is typed, whatever the other keys
// say: the live object stores the held number and is never empty. One process replays the whole
// table, each case on the document opened afresh.
TEST_F(NeonInHost, EveryReplayedNumberIsHeldAsThePanelHoldsIt) {
  struct Case {
    const char* keys;  // beyond one track of three given steps, glow and shadow off
    const char* key;   // of the record text
    double stored;
    std::size_t copies;
  };
  const Case cases[] = {
      {"step=0", "E", 2, 2},
      {"step=-5", "E", 2, 2},
      {"step=1", "E", 2, 2},
      {"step=2", "E", 2, 2},
      {"trck=0", "A", 1, 3},
      {"trck=-3", "A", 1, 3},
      {"brgt=-500#Prc", "B", -1, 3},
      {"brgt=250#Prc", "B", 1, 3},
      {"cntr=-50#Prc", "C", 0, 3},
      {"cntr=30000#Prc", "C", 200, 3},
      {"ofst=-10#Prc", "F", 0, 3},
      {"ofst=1e9#Prc", "F", 200, 3},
      // A direction is an angle, kept as it is given (radians, as the record text writes them).
      {"angl=270#Ang", "G", 4.712389, 3},
      {"angl=-720#Ang", "G", -12.566371, 3},
      {"shdF=1 shdw=150#Prc shRF=0 shOf=1#Pxl shAg=0#Ang", "I", 1, 6},
      {"shdF=1 shdw=-20#Prc shRF=0 shOf=1#Pxl shAg=0#Ang", "I", 0, 6},
      {"shdF=1 shdw=50#Prc shRF=0 shOf=-3#Pxl shAg=0#Ang", "K", 0, 6},
      {"shdF=1 shdw=50#Prc shRF=0 shOf=1e9#Pxl shAg=0#Ang", "K", 16383, 6},
      {"shdF=1 shdw=50#Prc shRF=0 shOf=1#Pxl shAg=400#Ang", "L", 6.981317, 6},
      // Three steps over the glow's two copies; a glow without contrast makes none.
      {"lusF=1 lusR=-20#Prc lusB=0#Prc lusC=50#Prc", "O", 0, 5},
      {"lusF=1 lusR=50#Prc lusB=300#Prc lusC=50#Prc", "P", 1, 5},
      {"lusF=1 lusR=50#Prc lusB=0#Prc lusC=-1#Prc", "Q", 0, 3},
  };
  std::string script;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    std::map<std::string, std::string> keys{{"trck", "1"},    {"brgt", "0#Prc"}, {"cntr", "100#Prc"},
                                            {"stSy", "3"},    {"step", "3"},     {"ofst", "0#Prc"},
                                            {"angl", "0#Ang"}, {"lusF", "0"},    {"shdF", "0"}};
    for (std::string given = cases[i].keys; !given.empty();) {
      const std::size_t blank = given.find(' ');
      const std::string pair = given.substr(0, blank);
      keys[pair.substr(0, pair.find('='))] = pair.substr(pair.find('=') + 1);
      given = blank == std::string::npos ? "" : given.substr(blank + 1);
    }
    script += "open sources.svg\nselect path\naction KdN4_Neon_Action";
    for (const auto& [key, value] : keys) script += " " + key + "=" + value;
    script += "\nsave case" + std::to_string(i) + ".json\n";
  }
  const HostOutcome outcome = run(script + "dump host.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  EXPECT_TRUE(document("host.json")["alerts"].empty());
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.keys);
    const json replayed = document("case" + std::to_string(i) + ".json");
    const json* live = LiveObjectOf(replayed, "path");
    ASSERT_NE(live, nullptr);
    EXPECT_NEAR(DataOf(*live).at(c.key), c.stored, 1e-6);
    EXPECT_EQ(Generated(*live).size(), c.copies);
  }
}

// A stored neon object whose record holds numbers no panel gives is held to the panel's ranges as a
// replay is: applied again from the panel, it regenerates with finite numbers only.
TEST_F(NeonInHost, AStoredLiveObjectIsHeldToThePanelsRanges) {
  ASSERT_EQ(run("open sources.svg\n" + openPanel() + "select path\nnotify selection\nui click 1421\nsave out.json\n").status, 0);
  json stored = document("out.json");
  for (json& art : stored["layers"][0]["art"]["children"])
    if (art["type"] == "plugin")
      art["data"]["text"] =
          "$\t\r\nA\t-3\r\nB\tnan\r\nC\t1e300\r\nD\t9\r\nE\t1000000000\r\nF\t-inf\r\nN\t0\r\nO\t1e9\r\n";
  write("stored.json", stored.dump());
  const HostOutcome outcome = run("open stored.json\n" + openPanel() +
                                  "select all\nnotify selection\nui expect 1601 1\nui expect 1614 32767\n"
                                  "ui expect 1848 20000.000\nui expect 1609 20000.000\nui click 1421\n"
                                  "save again.json\ndump host.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  EXPECT_EQ(read("again.json").find("null"), std::string::npos);
  const json again = document("again.json");
  const json* live = LiveObjectOf(again, "path");
  ASSERT_NE(live, nullptr);
  const std::map<std::string, double> data = DataOf(*live);
  EXPECT_EQ(data.at("A"), 1);
  EXPECT_EQ(data.at("C"), 200);
  EXPECT_EQ(data.at("D"), 1);
  EXPECT_EQ(data.at("E"), 32767);
  EXPECT_EQ(data.at("O"), 200);
  // Stroke 10 at medium density, the glow off.
  EXPECT_EQ(Generated(*live).size(), 11u);
  EXPECT_TRUE(document("host.json")["alerts"].empty());
}

// The panel's fields as a user types into them; with live update ticked again the selected object
// takes the panel's settings.
TEST_F(NeonInHost, ThePanelsFieldsClampTheirNumbersAndFollowTheirSwitches) {
  const HostOutcome outcome = run(
      "open sources.svg\n" + openPanel() +
      "select path\nnotify selection\nui click 1421\nselect all\nnotify selection\nui click 1418\n"
      "ui type 1601 0\nui key Tab\nui expect 1601 1\nui type 1601 50000\nui key Tab\nui expect 1601 32767\n"
      "ui read 1614\nui choose 1612 3\nui read 1614\nui type 1614 1\nui key Tab\nui expect 1614 2\n"
      "ui type 1614 50000\nui key Tab\nui expect 1614 32767\nui read 1623\nui click 1621\nui read 1623\n"
      "ui type 1601 1\nui key Tab\nui type 1614 3\nui key Tab\nui click 1418\n"
      "ui type 1609 300\nui key Tab\nui expect 1609 300.000\nui read 1833\nui click 1604\nui expect 1600 -100.000\n"
      "ui read 1607\nsave out.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  // The step row and the shadow rows follow their switches; the contrast slider stops at its end.
  EXPECT_EQ(outcome.output,
            "1614: \"3\" disabled\n1614: \"3\"\n1623: \"100.000\" disabled\n1623: \"100.000\"\n"
            "1833: \"\" position 100 focus\n1607: \"\" position -100\n");
  const json out = document("out.json");
  const json* live = LiveObjectOf(out, "path");
  ASSERT_NE(live, nullptr);
  const std::map<std::string, double> data = DataOf(*live);
  EXPECT_EQ(data.at("A"), 1);
  EXPECT_EQ(data.at("B"), -1);
  EXPECT_EQ(data.at("C"), 3);
  EXPECT_EQ(data.at("D"), 3);
  EXPECT_EQ(data.at("H"), 1);
  // One track of three steps, each copy over its shadow, over two glow copies.
  EXPECT_EQ(Generated(*live).size(), 6u + 2u);
}

TEST_F(NeonInHost, TheBundledScenarioWritesTheResultAndThePanel) {
  const fs::path examples = fs::path(KALEIDON_SOURCE_DIR) / "examples";
  fs::create_directory_symlink(examples, dir() / "examples");
  fs::create_directory(dir() / "out");
  const HostOutcome outcome = run(ReadText(examples / "neon.kal"));
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  for (const char* file : {"neon.svg", "neon.png", "neon.json", "neon-panel.png"})
    EXPECT_FALSE(read(fs::path("out") / file).empty()) << file;
}

}  // namespace
