// Fractalize in the loaded KALEIDON.aip, driven by kaleidon-host: the live effect applied and
// edited in its dialog, cancelled, undone and redone, interpolated and scaled, stored values that
// are hostile; the filter from its menu with previews and a new random sequence; the recorded
// action replayed on paths, groups and compound paths, the same seed giving the same art, hostile
// recorded values, and replays that cannot run.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "tests/support/host_script.h"
#include "tests/support/json_text.h"

namespace fractalize_host {

using kaleidon::testing::HostOutcome;
using kaleidon::testing::ParseDocument;
using kaleidon::testing::ParseJson;
using nlohmann::json;

constexpr char kSource[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="300">
<path id="line" d="M 0 100 L 100 100" stroke="black" fill="none"/>
<rect id="square" x="150" y="50" width="100" height="100" stroke="black" fill="none"/>
<g id="group"><path id="inGroup" d="M 0 200 C 50 150 100 250 150 200" stroke="black" fill="none"/></g>
<path id="compound" d="M 200 200 L 300 200 L 300 280 Z M 220 210 L 280 210 L 280 260 Z" stroke="black"/>
<path id="untouched" d="M 0 280 L 100 280" stroke="black" fill="none"/>
</svg>
)";

// Shape 4, one level, density 5, no distortion; `extra` replaces or adds keys.
std::string Replay(const std::map<std::string, std::string>& extra = {}) {
  std::map<std::string, std::string> keys{{"gene", "4"},    {"rvsH", "0"}, {"rvsV", "0"}, {"cnSz", "0"},
                                          {"levl", "1"},    {"dens", "5"}, {"genH", "100#Prc"},
                                          {"skSz", "0#Prc"}, {"shPs", "0#Prc"}, {"unvF", "0"},
                                          {"unev", "0#Prc"}, {"geIn", "1"}, {"uneU", "0"}};
  for (const auto& [key, value] : extra) {
    if (value.empty()) {
      keys.erase(key);
    } else {
      keys[key] = value;
    }
  }
  std::string line = "action KdN4_Fractalize_Action";
  for (const auto& [key, value] : keys) line += " " + key + "=" + value;
  return line + "\n";
}

class FractalizeInHost : public kaleidon::testing::HostScriptTest {
 protected:
  void SetUp() override {
    HostScriptTest::SetUp();
    write("source.svg", kSource);
  }
  HostOutcome runOn(const std::string& selection, const std::string& body) const {
    return run("open source.svg\nselect " + selection + "\n" + body);
  }
  json document(const std::string& file) const { return ParseDocument(read(file)); }

  // The paths of a saved document by name, compound paths' parts under "NAME/i".
  static std::map<std::string, json> Paths(const json& doc) {
    std::map<std::string, json> paths;
    std::function<void(const json&, const std::string&)> walk = [&](const json& art, const std::string& owner) {
      if (art["type"] == "path") {
        std::string name = art["name"];
        if (name.empty()) name = owner + "/" + std::to_string(paths.size());
        paths[name] = art;
      }
      if (art.contains("children")) {
        for (const json& child : art["children"]) walk(child, art.value("name", ""));
      }
    };
    for (const json& layer : doc["layers"]) walk(layer["art"], "");
    return paths;
  }
  static bool AllFinite(const json& path) {
    for (const json& s : path["segments"])
      for (const char* key : {"anchor", "in", "out"})
        for (const json& v : s[key])
          if (!v.is_number() || !std::isfinite(v.get<double>())) return false;
    return true;
  }
};

TEST_F(FractalizeInHost, AReplayFractalizesEverySelectedPathAndUndoRedoGiveItBack) {
  const HostOutcome outcome =
      runOn("line square group compound", "save before.json\n" + Replay() +
                                              "save applied.json\ndump host.json\nundo\nsave undone.json\nredo\n"
                                              "save redone.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  // The undo step is named as the filter's from its menu.
  EXPECT_EQ(ParseJson(read("host.json"))["undo"]["undoText"], "KALEIDON6: フラクタル化 フィルター");
  const auto before = Paths(document("before.json"));
  const auto applied = Paths(document("applied.json"));
  // A 100 pt line: six peaks of 16.667 pt, 13 anchors.
  ASSERT_EQ(applied.at("line")["segments"].size(), 13u);
  EXPECT_NEAR(applied.at("line")["segments"][1]["anchor"][1].get<double>(), -100 + 100.0 / 6 * 0.866025, 1e-3);
  // The square's four sides of 100 pt: 4 x 6 pieces, each a peak, closed.
  EXPECT_EQ(applied.at("square")["segments"].size(), 48u);
  EXPECT_TRUE(applied.at("square")["closed"]);
  EXPECT_GT(applied.at("inGroup")["segments"].size(), 20u);
  for (const auto& [name, path] : applied) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(AllFinite(path));
    if (name == "untouched") {
      EXPECT_EQ(path, before.at(name));
    } else {
      EXPECT_GT(path["segments"].size(), before.at(name)["segments"].size());
    }
  }
  EXPECT_EQ(document("undone.json"), document("before.json"));
  EXPECT_EQ(document("redone.json"), document("applied.json"));
}

TEST_F(FractalizeInHost, TheSameSeedGivesTheSameArt) {
  // Distortion draws random numbers: two runs of one scenario must agree point for point, and the
  // distortion must have moved something.
  const std::string script = Replay({{"unvF", "1"}, {"unev", "40#Prc"}, {"levl", "2"}}) + "save applied.json\n";
  ASSERT_EQ(runOn("line square", script).status, 0);
  const json first = document("applied.json");
  ASSERT_EQ(runOn("line square", script).status, 0);
  EXPECT_EQ(document("applied.json"), first);
  ASSERT_EQ(runOn("line square", Replay({{"levl", "2"}}) + "save plain.json\n").status, 0);
  const auto plain = Paths(document("plain.json"));
  const auto distorted = Paths(first);
  EXPECT_EQ(plain.at("line")["segments"].size(), distorted.at("line")["segments"].size());
  EXPECT_NE(plain.at("line")["segments"], distorted.at("line")["segments"]);
}

// Every recorded value is held as the dialog holds it (the level as its list shows it), so a
// replay draws what the dialog would.
TEST_F(FractalizeInHost, HostileRecordedValuesAreHeldAsTheDialogHoldsThem) {
  struct Case {
    std::map<std::string, std::string> keys;
    std::size_t lineAnchors;  // of the 100 pt line
  };
  const Case cases[] = {
      {{{"levl", "0"}}, 13},                      // one level
      {{{"levl", "-3"}}, 13},
      {{{"dens", "1e9"}}, 401},                   // 144 per inch: 200 pieces of 0.5 pt
      {{{"dens", "0"}}, 3},                       // one piece
      {{{"dens", "-7"}}, 3},
      {{{"gene", "99"}}, 13},                     // shape 1, also three anchors
      {{{"genH", "1e300#Prc"}}, 13},              // 20000 %
      {{{"genH", "1e308#Prc"}, {"levl", "2"}}, 25},  // 20000 % at two levels: 2 x 2 x 6 + 1 points
      {{{"genH", "-1e308#Prc"}, {"levl", "2"}}, 25},
      {{{"skSz", "1e9#Prc"}, {"shPs", "-4#Prc"}}, 19},  // skips of 100 %: 6 solids, 6 skips
      {{{"unvF", "1"}, {"unev", "1e12#Prc"}}, 13},
      {{{"uneU", "5"}}, 13},                      // points, which the geometry does not use
      {{{"uneU", "-1"}}, 13},
  };
  // One process, each case on the document opened afresh.
  std::string script;
  for (std::size_t i = 0; i < std::size(cases); ++i)
    script += "open source.svg\nselect line square\n" + Replay(cases[i].keys) + "save case" + std::to_string(i) +
              ".json\n";
  const HostOutcome outcome = run(script);
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.keys.begin()->first + "=" + c.keys.begin()->second);
    const auto applied = Paths(document("case" + std::to_string(i) + ".json"));
    EXPECT_EQ(applied.at("line")["segments"].size(), c.lineAnchors);
    for (const auto& [name, path] : applied) EXPECT_TRUE(AllFinite(path)) << name;
  }
}

// A replay that cannot run, or whose values draw on none of the selected paths, ends with the
// filter's error rather than success.
TEST_F(FractalizeInHost, FailedReplaysSayWhy) {
  write("long.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="300">
<path id="long" d="M 0 100 L 20000 100" stroke="black" fill="none"/>
</svg>
)");
  struct Case {
    const char* what;
    std::string file;
    std::string selection;
    std::string replay;
    const char* answer;
  };
  const Case cases[] = {
      {"nothing selected", "source.svg", "none", Replay(), "'!sel'"},
      // 13 pieces of the 100 pt line, shape 9 at level 5: 5^5 x 13 + 1 points.
      {"too many points", "source.svg", "line", Replay({{"gene", "9"}, {"levl", "5"}, {"dens", "10"}}), "'SEGM'"},
      // Held at 14 levels: 2^14 x 6 + 1 points.
      {"a level past the list", "source.svg", "line", Replay({{"levl", "99"}}), "'SEGM'"},
      // 40,000 pieces of 0.5 pt do not fit a path: nothing is drawn.
      {"too many pieces", "long.svg", "long", Replay({{"dens", "144"}}), "'SEGM'"},
      {"a required key missing", "source.svg", "line", Replay({{"levl", ""}}), "the plug-in answered"},
      {"a height that is no number", "source.svg", "line", Replay({{"genH", "nan#Prc"}}), "'PARM'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const HostOutcome outcome = run("open " + c.file + "\nselect " + c.selection + "\n" + c.replay);
    EXPECT_NE(outcome.status, 0);
    EXPECT_NE(outcome.errors.find(c.answer), std::string::npos) << outcome.errors;
  }
}

// The live result of a saved art, or null.
const json* LiveResult(const json& doc, const std::string& name) {
  const json* found = nullptr;
  std::function<void(const json&)> walk = [&](const json& art) {
    if (art.value("name", "") == name && art.contains("liveResult")) found = &art;
    if (art.contains("children"))
      for (const json& child : art["children"]) walk(child);
  };
  for (const json& layer : doc["layers"]) walk(layer["art"]);
  return found != nullptr ? &(*found)["liveResult"] : nullptr;
}

const json& Parameters(const json& doc, const std::string& name) {
  static const json kNone;
  const json* found = nullptr;
  std::function<void(const json&)> walk = [&](const json& art) {
    if (art.value("name", "") == name && art.contains("effects")) found = &art["effects"][0]["parameters"];
    if (art.contains("children"))
      for (const json& child : art["children"]) walk(child);
  };
  for (const json& layer : doc["layers"]) walk(layer["art"]);
  return found != nullptr ? *found : kNone;
}

constexpr char kApply[] = "effects apply \"フラクタル化...\"\n";

TEST_F(FractalizeInHost, TheLiveEffectFromItsDialogUndoRedoAndCancel) {
  const HostOutcome outcome = runOn(
      "line",
      "save before.json\n"
      // Cancel leaves the art without an effect.
      "ui queue choose 1425 2\nui queue click 2\n" + std::string(kApply) +
          "save cancelled.json\n"
          // Level 2, density typed past its range, reverseV off for shape 4, OK.
          "ui queue choose 1422 3\nui queue read 1825\nui queue choose 1425 1\nui queue type 1426 200\n"
          "ui queue key Tab\nui queue expect 1426 144.000\nui queue type 1914 -5\nui queue key Tab\n"
          "ui queue expect 1914 0.000\nui queue type 1423 abc\nui queue key Tab\nui queue expect 1423 0.000\n"
          "ui queue type 1423 99\nui queue key Tab\nui queue click 1424 0 20\nui queue expect 1423 98.000\n"
          "ui queue render dialog.png\nui queue click 1\n" +
          kApply + "save applied.json\ndump host.json\nundo\nsave undone.json\nredo\nsave redone.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  EXPECT_NE(outcome.output.find("1825: \"垂直軸反転\" disabled"), std::string::npos) << outcome.output;
  EXPECT_EQ(document("cancelled.json"), document("before.json"));
  const json applied = document("applied.json");
  const json& parameters = Parameters(applied, "line");
  EXPECT_EQ(parameters["generator"]["value"], 4);
  EXPECT_EQ(parameters["level"]["value"], 2);
  EXPECT_EQ(parameters["density"]["value"], 144.0);
  EXPECT_EQ(parameters["genHeight"]["value"], 98.0);
  const json* result = LiveResult(applied, "line");
  ASSERT_NE(result, nullptr);
  // 200 pieces of 0.5 pt, each replaced twice by a two-piece peak.
  EXPECT_EQ((*result)["segments"].size(), 801u);
  EXPECT_EQ(document("host.json")["undo"]["undoText"], "KALEIDON6: フラクタル化 効果");
  EXPECT_EQ(document("undone.json"), document("before.json"));
  EXPECT_EQ(document("redone.json"), applied);
  EXPECT_TRUE(std::filesystem::exists(dir() / "dialog.png"));
}

// A member's dialog inside a group with fractalize of its own: OK is decided by the member's own
// preview, whatever the group's result made after it; a lone path decides the same way.
TEST_F(FractalizeInHost, AMembersDialogEndsByItsOwnPreviewNotItsGroups) {
  write("nested.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="300">
<g id="A"><path id="B1" d="M 0 100 L 200 100" stroke="black" fill="none"/></g>
<path id="lone" d="M 0 200 L 200 200" stroke="black" fill="none"/>
</svg>
)");
  struct Case {
    const char* what;
    const char* art;
    int groupLevel;   // of A; 0: no effect on A
    int editedLevel;  // chosen in the member's dialog
    int keptLevel;
  };
  const Case cases[] = {
      // The member's 833 anchors are fine; the group's level 6 over them passes the anchor cap.
      {"a member made finer than its group can take", "B1", 6, 6, 6},
      // The member's own preview fails; the group's over the member as it was does not.
      {"a member's preview that fails", "B1", 6, 14, 1},
      {"a lone path's preview that fails", "lone", 0, 14, 1},
  };
  // Shape 4 at the level given, from its dialog.
  const auto apply = [](const std::string& art, int level) {
    return "select " + art + "\nui queue choose 1422 3\nui queue choose 1425 " + std::to_string(level - 1) +
           "\nui queue click 1\n" + kApply;
  };
  std::string script;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    script += "open nested.svg\n" + apply(c.art, 1);
    if (c.groupLevel != 0) script += apply("A", c.groupLevel);
    script += "ui queue choose 1425 " + std::to_string(c.editedLevel - 1) + "\nui queue click 1\neffects edit " +
              c.art + "\nsave case" + std::to_string(i) + ".json\n";
  }
  const HostOutcome outcome = run(script);
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    const json saved = document("case" + std::to_string(i) + ".json");
    EXPECT_EQ(Parameters(saved, c.art)["level"]["value"], c.keptLevel);
    if (c.groupLevel != 0) {
      EXPECT_EQ(Parameters(saved, "A")["level"]["value"], c.groupLevel);
    }
  }
}

TEST_F(FractalizeInHost, EveryGeneratorShowsItsOwnPicture) {
  std::string script;
  for (int row : {0, 1, 5, 12, 13}) script += "ui queue choose 1422 " + std::to_string(row) + "\nui queue read 1422\n";
  const HostOutcome outcome = runOn("line", script + "ui queue click 2\n" + kApply);
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  // The combo is 22 pixels high: pictures of 33 x 22, black their see-through colour.
  for (const char* shown : {"\"直角二等辺三角形\" rows 14 selected 0 picture 1925 33x22",
                            "\"直角三角形１\" rows 14 selected 1 picture 1926 33x22",
                            "\"正三角形３\" rows 14 selected 5 picture 1930 33x22",
                            "\"逆正三角形\" rows 14 selected 12 picture 1937 33x22",
                            "\"半円\" rows 14 selected 13 picture 1938 33x22"})
    EXPECT_NE(outcome.output.find(shown), std::string::npos) << shown << "\n" << outcome.output;
}

TEST_F(FractalizeInHost, EditInterpolateAndScale) {
  const HostOutcome outcome = runOn(
      "line",
      "ui queue type 1423 100\nui queue key Tab\nui queue click 1\n" + std::string(kApply) +
          "select untouched\nui queue type 1423 50\nui queue key Tab\nui queue click 1\n" + kApply +
          "effects interpolate line untouched 0.25 blend\n"
          // Edited again: shape 1 with the level kept.
          "ui queue choose 1422 0\nui queue click 1\neffects edit line\n"
          "effects scale untouched 2\nsave edited.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const json edited = document("edited.json");
  EXPECT_EQ(Parameters(edited, "line")["generator"]["value"], 1);
  EXPECT_DOUBLE_EQ(Parameters(edited, "blend")["genHeight"]["value"].get<double>(), 62.5);
  EXPECT_DOUBLE_EQ(Parameters(edited, "untouched")["density"]["value"].get<double>(), 2.5);
  ASSERT_NE(LiveResult(edited, "line"), nullptr);
  EXPECT_EQ((*LiveResult(edited, "line"))["segments"].size(), 13u);
}

// A group scaled with its effects scales its members' effects too: the member's density follows
// its size, so the scaled group shows the scaled picture (before, the density stayed and the fractal
// kept half its pieces).
TEST_F(FractalizeInHost, ScalingAGroupScalesItsMembersEffects) {
  const HostOutcome outcome = runOn("inGroup", "ui queue click 1\n" + std::string(kApply) +
                                                   "save before.json\neffects scale group 0.5\nsave scaled.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const json before = document("before.json"), scaled = document("scaled.json");
  EXPECT_DOUBLE_EQ(Parameters(scaled, "inGroup")["density"]["value"].get<double>(),
                   2 * Parameters(before, "inGroup")["density"]["value"].get<double>());
  ASSERT_NE(LiveResult(before, "inGroup"), nullptr);
  ASSERT_NE(LiveResult(scaled, "inGroup"), nullptr);
  EXPECT_EQ((*LiveResult(scaled, "inGroup"))["segments"].size(), (*LiveResult(before, "inGroup"))["segments"].size());
}

TEST_F(FractalizeInHost, HostileStoredValuesAreHeldToTheDialogsRanges) {
  struct Case {
    std::string change;
    std::size_t anchors;  // of the line's live result
  };
  const Case cases[] = {
      {"effects set line 0 level integer 99\n", 2},  // 14 levels: too many points, the line as it was
      {"effects set line 0 level integer -2\n", 13},
      {"effects set line 0 density real 1e9\n", 401},
      {"effects set line 0 density real -5\n", 3},
      {"effects set line 0 generator integer 40\n", 13},
      {"effects set line 0 genHeight real 1e300\n", 13},
      {"effects set line 0 uneven_f boolean true\neffects set line 0 uneven real 1e12\n", 13},
      {"effects set line 0 gapSpaceRatio real 1e9\n", 19},
      {"effects set line 0 level string many\n", 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    const HostOutcome outcome = runOn("line", "ui queue click 1\n" + std::string(kApply) + c.change + "save set.json\n");
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    const json set = document("set.json");
    const json* result = LiveResult(set, "line");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ((*result)["segments"].size(), c.anchors);
    EXPECT_TRUE(AllFinite(*result));
  }
  // An instance of the older generation: distortion from its amount, and one warning only.
  const HostOutcome older = runOn(
      "line square", "ui queue click 1\n" + std::string(kApply) +
                         "effects set line 0 uneven real 30\neffects erase line 0 uneven_f\n"
                         "effects set square 0 uneven real 10\neffects erase square 0 uneven_f\n"
                         "dump host.json\nsave older.json\n");
  ASSERT_EQ(older.status, 0) << older.errors;
  int warnings = 0;
  const json host = document("host.json");
  for (const json& alert : host["alerts"])
    if (alert["kind"] == "warning") ++warnings;
  EXPECT_EQ(warnings, 1);
  // Distortion moves every point, the line's first one too.
  const json olderDoc = document("older.json");
  ASSERT_NE(LiveResult(olderDoc, "line"), nullptr);
  EXPECT_NE((*LiveResult(olderDoc, "line"))["segments"][0]["anchor"], json::array({0.0, -100.0}));
}

TEST_F(FractalizeInHost, TheFilterFromItsMenuAppliesTheLastPreview) {
  const std::string distort = "ui queue click 1918\nui queue type 1428 40\nui queue key Tab\n";
  const std::string filter = "filter \"ZvBT Fractalize Filter\"\n";
  // A preview on, a new random sequence, OK; run twice: the same art, and not the art of the seed
  // the dialog started with.
  // The preview is on when the dialog opens.
  const std::string script = distort + "ui queue expect 1432 プレビュー\nui queue click 1431\nui queue render dialog.png\n"
                             "ui queue click 1\n" + filter + "save filtered.json\ndump host.json\n";
  ASSERT_EQ(runOn("line", script).status, 0);
  const json first = document("filtered.json");
  EXPECT_EQ(document("host.json")["undo"]["undoText"], "KALEIDON6: フラクタル化 フィルター");
  ASSERT_EQ(runOn("line", script).status, 0);
  EXPECT_EQ(document("filtered.json"), first);
  ASSERT_EQ(runOn("line", distort + "ui queue click 1\n" + filter + "save kept.json\n").status, 0);
  const auto kept = Paths(document("kept.json"));
  const auto renewed = Paths(first);
  EXPECT_EQ(kept.at("line")["segments"].size(), 13u);
  EXPECT_NE(kept.at("line")["segments"], renewed.at("line")["segments"]);
  // Cancel leaves the paths and the run goes on; nothing selected is answered without a dialog.
  const HostOutcome cancelled =
      runOn("line", "ui queue click 2\n" + filter + "save cancelled.json\n");
  EXPECT_EQ(cancelled.status, 0);
  EXPECT_EQ(cancelled.errors, "");
  EXPECT_EQ(Paths(document("cancelled.json")).at("line")["segments"].size(), 2u);
  const HostOutcome none = runOn("none", filter);
  EXPECT_NE(none.errors.find("'!sel'"), std::string::npos) << none.errors;
}

// Width and height from a PNG file's header.
std::pair<uint32_t, uint32_t> PngSize(const std::string& bytes) {
  if (bytes.size() < 24) return {0, 0};
  const auto be32 = [&](std::size_t at) {
    uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  return {be32(16), be32(20)};
}

// The frame every effect dialog shares, on the fractalize dialog: "?" widens it to the help view
// and narrows it back to the size it opened at; the edge toggle switches the view's edges and the
// dialog leaves them as they were; a live preview draws an outline view painted; the generator
// instance box and the help view each answer to their own id.
TEST_F(FractalizeInHost, TheDialogsHelpPaneEdgeToggleAndPreviewViewAndItsOwnIds) {
  const HostOutcome outcome = runOn(
      "line",
      "view outline\n"
      "ui queue render narrow.png\nui queue read 1947\nui queue click 1947\nui queue read 1947\n"
      "ui queue click 1055\nui queue read 1960\nui queue render wide.png\nui queue click 1055\n"
      "ui queue render again.png\nui queue read 1923\nui queue click 1923\nui queue read 1923\nui queue click 1\n" +
          std::string(kApply) + "view expect preview\nview expect edges shown\nsave applied.json\n"
          // Hidden edges stay hidden after the dialog showed them; a filter leaves an outline view.
          "view edges hide\nview outline\nui queue read 1947\nui queue click 1947\nui queue click 1\n"
          "filter \"ZvBT Fractalize Filter\"\nview expect edges hidden\nview expect outline\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  EXPECT_EQ(outcome.output,
            "1947: \"境界線を隠す\"\n1947: \"境界線を表示\" focus\n"
            "1960: \"\" page \"effect_fractalize.html\" title \"フラクタル化（効果）\"\n"
            "1923: \"ジェネレータ・インスタンスに作用する\" checked\n1923: \"ジェネレータ・インスタンスに作用する\" focus\n"
            "1947: \"境界線を表示\"\n");
  EXPECT_EQ(Parameters(document("applied.json"), "line")["unevenGen_f"]["value"], false);
  const auto narrow = PngSize(read("narrow.png")), wide = PngSize(read("wide.png"));
  EXPECT_GT(wide.first, narrow.first + 200);
  EXPECT_EQ(wide.second, narrow.second);
  EXPECT_EQ(PngSize(read("again.png")), narrow);
}

// The dialog opens where it was left, unless that place is off the screen (1920 x 1040): then, as
// when it was never left anywhere, in the middle of the screen.
TEST_F(FractalizeInHost, TheDialogOpensWhereItWasLeftOrInTheMiddleOfTheScreen) {
  struct Case {
    const char* stored;  // the location in the host's preferences, or none
    std::string opened;
  };
  const std::string middle = "[595,328]";  // the 729 x 384 dialog centred
  const Case cases[] = {{nullptr, middle},   {"[100,900]", "[100,900]"}, {"[1191,0]", "[1191,0]"},
                        {"[1192,10]", middle}, {"[10,1041]", middle},     {"[-1,10]", middle},
                        {"[10,-1]", middle}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored != nullptr ? c.stored : "none");
    std::filesystem::remove_all(dir() / "s");
    std::filesystem::create_directories(dir() / "s");
    if (c.stored != nullptr)
      write("s/Host Preferences.json",
            std::string(R"({"__ZvBT_KALEIDON4Fractalize_v46_PrefsPrefix__": {"Location": )") + c.stored + "}}");
    const HostOutcome outcome =
        run("open source.svg\nselect line\nui queue click 2\n" + std::string(kApply) + "dump host.json\n", "--settings s");
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    EXPECT_EQ(document("host.json")["preferences"]["__ZvBT_KALEIDON4Fractalize_v46_PrefsPrefix__"]["Location"].dump(),
              c.opened);
  }
}

}  // namespace fractalize_host
