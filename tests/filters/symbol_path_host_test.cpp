// The symbol path filter in the loaded KALEIDON.aip, driven by kaleidon-host as a user drives it:
// symbols chosen in the Symbols panel, the panel from the menu, "適用" on a path, a group, a
// compound path and a clip group, undo and redo, release and expand, a symbol redefined, the fade
// colour from the host's colour picker, and the bundled scenario.
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/filters/filter_host_support.h"
#include "tests/support/json_text.h"

namespace {

namespace fs = std::filesystem;
using kaleidon::testing::DataLine;
using kaleidon::testing::DataOf;
using kaleidon::testing::Generated;
using kaleidon::testing::HostOutcome;
using kaleidon::testing::LiveObjectOf;
using kaleidon::testing::ParseJson;
using kaleidon::testing::ReadText;
using kaleidon::testing::TopArt;
using kaleidon::testing::kSourceKinds;
using nlohmann::json;

// The symbols go into the stroked sources' file: a dot 10 points wide and a bar 20 wide.
std::string SymbolSources() {
  std::string text = kaleidon::testing::kStrokedSources;
  text.insert(text.find("<defs>") + 6, R"svg(<symbol id="dot"><circle r="5" fill="#0000ff"/></symbol>
    <symbol id="bar"><rect x="-10" y="-2" width="20" height="4" fill="#00a000"/></symbol>)svg");
  return text;
}

class SymbolPathInHost : public kaleidon::testing::FilterHostTest {
 protected:
  const char* sources() const override {
    static const std::string text = SymbolSources();
    return text.c_str();
  }
  static std::string openPanel() {
    return "menu 'Live シンボル・パス'\nui target 'KALEIDON6: Live シンボル・パス'\nsymbols select dot\n";
  }
  // The instances of a live object, over all its paths (every group but the guide group at the bottom).
  static std::size_t instances(const json& live) {
    std::size_t count = 0;
    const json& groups = live["result"]["children"];
    for (std::size_t i = 0; i + 1 < groups.size(); ++i) count += groups[i]["children"].size();
    return count;
  }
};

TEST_F(SymbolPathInHost, ThePanelsApplyPlacesTheChosenSymbolsAndUndoAndRedoGiveThemBack) {
  const HostOutcome outcome = run(kaleidon::testing::ApplyToEach(openPanel(), kSourceKinds) +
                                  "save applied.json\ndump host.json\nundo\nsave undone.json\nredo\nsave redone.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const json applied = document("applied.json"), undone = document("undone.json"), redone = document("redone.json");
  // The 60-point square's 240-point outline holds 24 dots 10 points apart; the group's two 30 x 60
  // rectangles 18 each.
  const std::map<std::string, std::size_t> expected = {{"path", 24}, {"group", 36}, {"compound", 24 + 12}};
  for (const auto& [name, count] : expected) {
    SCOPED_TRACE(name);
    const json* live = LiveObjectOf(applied, name);
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(instances(*live), count);
    EXPECT_EQ((*live)["dictionary"]["MbrPG_SymbolCount"]["value"], 1) << (*live)["dictionary"].dump();
    for (const json& instance : Generated(*live)) EXPECT_EQ(instance["type"], "symbol-instance");
  }
  EXPECT_EQ(DataLine(applied, "path", "M"), "M\t24");
  EXPECT_EQ(DataLine(applied, "group", "M"), "M\t-1");
  EXPECT_EQ(ParseJson(read("host.json"))["undo"]["undoText"], "KALEIDON6: Live シンボル・パス");
  EXPECT_EQ(LiveObjectOf(undone, "clipped"), nullptr);
  ASSERT_NE(LiveObjectOf(redone, "clipped"), nullptr);
  EXPECT_EQ((*LiveObjectOf(redone, "clipped"))["result"], (*LiveObjectOf(applied, "clipped"))["result"]);
}

TEST_F(SymbolPathInHost, ReleaseGivesTheSourceBackAndExpandLeavesTheInstances) {
  const HostOutcome outcome = run(
      "open sources.svg\n" + openPanel() +
      "select path\nnotify selection\nui click 1421\nselect all\nnotify selection\nui click 1420\nsave released.json\n"
      "select group\nnotify selection\nui click 1421\nselect all\nnotify selection\nui click 1419\nsave expanded.json\n"
      "dump host.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const json released = document("released.json");
  for (const json& art : TopArt(released)) EXPECT_NE(art["type"], "plugin");
  const json expanded = document("expanded.json");
  std::size_t instanceCount = 0;
  const std::function<void(const json&)> count = [&](const json& art) {
    instanceCount += art["type"] == "symbol-instance";
    if (art.contains("children"))
      for (const json& child : art["children"]) count(child);
  };
  for (const json& art : TopArt(expanded)) {
    EXPECT_NE(art["type"], "plugin");
    count(art);
  }
  EXPECT_EQ(instanceCount, 36u);
  EXPECT_EQ(ParseJson(read("host.json"))["undo"]["undoText"], "拡張");
}

// The Symbols panel as the scripts work it, and a symbol redefined: the object that uses it is
// rebuilt though it is not selected.
TEST_F(SymbolPathInHost, ARedefinedSymbolRebuildsTheObjectsThatUseIt) {
  const HostOutcome outcome = run("open sources.svg\nsymbols list\nsymbols select bar dot\nsymbols list\n" +
                                  openPanel() +
                                  "select path\nnotify selection\nui click 1421\nselect none\nnotify selection\n"
                                  "save before.json\nsymbols define dot g1\nsave after.json\nundo\nsave undone.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  EXPECT_EQ(outcome.output, "  dot\n  bar\n* dot\n* bar\n");
  // The dot becomes the 30-point wide rectangle g1: 240 / 30 = 8 instances.
  EXPECT_EQ(instances(*LiveObjectOf(document("before.json"), "path")), 24u);
  EXPECT_EQ(instances(*LiveObjectOf(document("after.json"), "path")), 8u);
  EXPECT_EQ(instances(*LiveObjectOf(document("undone.json"), "path")), 24u);

  const HostOutcome unknown = run("open sources.svg\nsymbols select nothing\n");
  EXPECT_NE(unknown.status, 0);
  EXPECT_NE(unknown.errors.find("no symbol named \"nothing\""), std::string::npos) << unknown.errors;
}

// A click on the fade swatch opens the host's colour picker in the document's model; the picked
// colour becomes the fade colour (the RGB document's white before, as "初期設定" gives it) and its
// kind is shown, a cancelled picker keeps the colour.
TEST_F(SymbolPathInHost, TheFadeSwatchTakesTheColourPickedInTheHostsPicker) {
  const HostOutcome first = run("open sources.svg\n" + openPanel() + "select path\nnotify selection\nui click 1421\n"
                                "save first.json\n");
  ASSERT_EQ(first.status, 0) << first.errors;
  EXPECT_EQ(DataLine(document("first.json"), "path", "F"), "F\t5,1.000000,1.000000,1.000000,0.000000");
  const HostOutcome outcome = run("open sources.svg\n" + openPanel() +
                                  "ui click 1150\nui click 1267\nui read 1203\n"
                                  "picker 0.25 0.5 0.75\nui click 1172\nui read 1203\nselect path\nnotify selection\n"
                                  "ui click 1421\nsave picked.json\nundo\n"
                                  "picker --cancel\nui click 1172\nui click 1421\nsave cancelled.json\ndump host.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const char* picked = "F\t5,0.250000,0.500000,0.750000,0.000000";
  EXPECT_EQ(DataLine(document("picked.json"), "path", "F"), picked);
  EXPECT_EQ(DataLine(document("cancelled.json"), "path", "F"), picked);
  EXPECT_EQ(outcome.output, "1203: \"(RGB)\"\n1203: \"(RGB)\"\n");
  const json alerts = document("host.json")["alerts"];
  ASSERT_EQ(alerts.size(), 2u);
  EXPECT_EQ(alerts[0]["kind"], "colour picker");
  EXPECT_EQ(alerts[0]["answer"], "0.25 0.5 0.75");
  EXPECT_EQ(alerts[1]["answer"], "cancel");
}

// The eight colour sliders as a user moves them with the instances expanded and their fills
// varied: the thumb dragged from the start of the channel, then arrow keys, End or Home. Each move
// shows the slider's position in its value text and keeps it as a hundredth in the live object's
// record, the other amounts staying; a colour mode shows only its sliders. The amounts go to the
// next path the panel is applied to, which records no action.
TEST_F(SymbolPathInHost, EachColourSliderKeepsItsAmountAndShowsItsPosition) {
  struct Move {
    int slider;
    int valueText;
    const char* key;
    int mode;          // the colour mode that shows the slider
    const char* keys;  // pressed after the drag
    int position;
  };
  const Move kMoves[] = {
      {1175, 1209, "Y2", 2, "", 22},
      {1178, 1215, "Z2", 2, "ui key Right\n", 23},
      {1180, 1219, "a2", 2, "ui key End\n", 100},
      {1173, 1205, "b2", 2, "ui key Left\nui key Left\n", 20},
      {1179, 1217, "c2", 1, "ui key End\nui key Left\n", 99},
      {1177, 1213, "d2", 1, "ui key End\nui key Home\nui key Right\n", 1},
      {1174, 1207, "e2", 1, "ui key Right\nui key Right\nui key Right\n", 25},
      {1176, 1211, "f2", 0, "ui key End\n", 100},
  };
  std::string script = "open sources.svg\n" + openPanel() + "select path\nnotify selection\nui click 1421\n" +
                       "ui click 1150\nui click 1107\n";
  std::string expected;
  for (const Move& m : kMoves) {
    const std::string slider = std::to_string(m.slider), text = std::to_string(m.valueText);
    script += "ui choose 1148 " + std::to_string(m.mode) + "\nui drag " + slider + " 4 6 60 6\n" + m.keys;
    script += "ui read " + text + "\nsave " + m.key + ".json\n";
    expected += text + ": \"" + std::to_string(m.position) + "\"\n";
  }
  // Grey shows only its slider.
  script += "ui read 1175\nui read 1179\nui read 1176\n";
  expected += "1175: \"\" position 22 hidden\n1179: \"\" position 99 hidden\n1176: \"\" position 100 focus\n";
  const HostOutcome outcome =
      run(script + "select compound\nnotify selection\nrecording on\nui click 1421\nrecording off\nsave recorded.json\n"
                   "dump host.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  EXPECT_EQ(outcome.output, expected);
  std::map<std::string, double> kept;
  for (const Move& m : kMoves) {
    SCOPED_TRACE(m.key);
    kept[m.key] = m.position / 100.0;
    const json saved = document(std::string(m.key) + ".json");
    const json* live = LiveObjectOf(saved, "path");
    ASSERT_NE(live, nullptr);
    for (const auto& [key, amount] : kept) EXPECT_DOUBLE_EQ(DataOf(*live).at(key), amount) << key;
  }
  const json recorded = document("recorded.json");
  for (const Move& m : kMoves)
    EXPECT_EQ(DataLine(recorded, "compound", m.key), std::string(m.key) + "\t" + std::to_string(m.position / 100.0));
  EXPECT_TRUE(ParseJson(read("host.json"))["plugin"]["recordedActions"].empty());
}

// A symbol is measured with its stroke ("線幅も", on by default), caps as they paint: a 10 pt square
// with a 4 pt stroke is 14 pt wide, and so is a 10 pt dash 4 pt wide with round caps; with butt caps
// the dash is 10 pt wide. Along a 100 pt line without end adjustment the instances are that far apart.
TEST_F(SymbolPathInHost, AStrokedSymbolIsSpacedByItsWidthWithTheStroke) {
  struct Case {
    const char* symbol;
    double spacing;
  };
  const Case cases[] = {
      {R"(<rect x="-5" y="-5" width="10" height="10" fill="#0000ff" stroke="#ff0000" stroke-width="4"/>)", 14},
      {R"(<path d="M-5 0 H5" fill="none" stroke="#ff0000" stroke-width="4"/>)", 10},
      {R"(<path d="M-5 0 H5" fill="none" stroke="#ff0000" stroke-width="4" stroke-linecap="round"/>)", 14},
      {R"(<path d="M-5 0 H5" fill="none" stroke="#ff0000" stroke-width="4" stroke-linecap="square"/>)", 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.symbol);
    write("line.svg", std::string(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="120">
  <defs><symbol id="boxed">)svg") + c.symbol + R"svg(</symbol></defs>
  <path id="line" d="M10 100 H110" fill="none" stroke="#000000"/>
</svg>
)svg");
    const HostOutcome outcome = run("open line.svg\nmenu 'Live シンボル・パス'\nui target 'KALEIDON6: Live シンボル・パス'\n"
                                    "symbols select boxed\nui click 1829\nselect line\nnotify selection\nui click 1421\n"
                                    "save spaced.json\n");
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    const json spaced = document("spaced.json");
    const json* live = LiveObjectOf(spaced, "line");
    ASSERT_NE(live, nullptr);
    const json& placed = Generated(*live);
    ASSERT_EQ(placed.size(), static_cast<std::size_t>(100 / c.spacing) + 1);
    // Each new instance goes on top: the last placed comes first.
    const double last = 10 + c.spacing * static_cast<double>(placed.size() - 1);
    for (std::size_t i = 0; i < placed.size(); ++i)
      EXPECT_NEAR(placed[i]["matrix"][4].get<double>(), last - c.spacing * static_cast<double>(i), 1e-9) << i;
  }
}

// With the instances expanded, a symbol's text is placed as its glyphs' outlines.
TEST_F(SymbolPathInHost, ExpandedInstancesPlaceASymbolsTextAsOutlines) {
  write("word.svg", R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="120">
  <defs><symbol id="word"><text x="-10" y="5" font-family="DejaVu Sans" font-size="10" fill="#0000ff">ab</text></symbol></defs>
  <path id="line" d="M10 100 H110" fill="none" stroke="#000000"/>
</svg>
)svg");
  const HostOutcome outcome = run("open word.svg\nmenu 'Live シンボル・パス'\nui target 'KALEIDON6: Live シンボル・パス'\n"
                                  "symbols select word\nui click 1150\nselect line\nnotify selection\nui click 1421\n"
                                  "save placed.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const json placed = document("placed.json");
  const json* live = LiveObjectOf(placed, "line");
  ASSERT_NE(live, nullptr);
  ASSERT_GT(Generated(*live).size(), 1u);
  for (const json& copy : Generated(*live))
    EXPECT_EQ(kaleidon::testing::ArtShape(copy), "group[group[compound[path/8 path/20 path/8 path/13]]]");
}

TEST_F(SymbolPathInHost, TheBundledScenarioWritesTheResultAndThePanel) {
  const fs::path examples = fs::path(KALEIDON_SOURCE_DIR) / "examples";
  fs::create_directory_symlink(examples, dir() / "examples");
  fs::create_directory(dir() / "out");
  const HostOutcome outcome = run(ReadText(examples / "symbol_path.kal"));
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  for (const char* file : {"symbol_path.svg", "symbol_path.png", "symbol_path.json", "symbol_path-panel.png"})
    EXPECT_FALSE(read(fs::path("out") / file).empty()) << file;
}

}  // namespace
