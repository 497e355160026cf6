// The trail filter in the loaded KALEIDON.aip, driven by kaleidon-host as a user drives it: the
// panel from the menu, "適用" on a path, a group, a compound path and a clip group, undo and redo,
// release and expand, the step positions of each spacing, every target command (with the colour
// picker answered and cancelled), the Shift-linked sizes, the sliders and dials, one regeneration
// for each field changed with live update on, and hostile records from a stored live object and
// from the preset file.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/filters/filter_host_support.h"

namespace {

using kaleidon::testing::ApplyToEach;
using kaleidon::testing::DataLine;
using kaleidon::testing::HoldsNull;
using kaleidon::testing::Generated;
using kaleidon::testing::HostOutcome;
using kaleidon::testing::LiveObjectOf;
using kaleidon::testing::TopArt;
using kaleidon::testing::kSourceKinds;
using nlohmann::json;

constexpr char kTrailPanel[] = "'KALEIDON6: Live トレイル'";

class TrailInHost : public kaleidon::testing::FilterHostTest {
 protected:
  const char* sources() const override { return kaleidon::testing::kStrokedSources; }
  static std::string openPanel() { return "menu 'Live トレイル'\nui target " + std::string(kTrailPanel) + "\n"; }
};

TEST_F(TrailInHost, ThePanelsApplyMakesATrailOfEveryKindOfSourceAndUndoAndRedoGiveItBack) {
  const HostOutcome outcome = run(ApplyToEach(openPanel() + "ui type 1402 5\nui key Tab\n", kSourceKinds) +
                                  "save applied.json\ndump host.json\nundo\nsave undone.json\nredo\nsave redone.json\n"
                                  "select all\nnotify selection\nui click 1420\nsave released.json\n"
                                  "select group\nnotify selection\nui click 1421\nselect all\nnotify selection\n"
                                  "ui click 1419\nsave expanded.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const json applied = document("applied.json");
  for (const char* name : kSourceKinds) {
    SCOPED_TRACE(name);
    const json* live = LiveObjectOf(applied, name);
    ASSERT_NE(live, nullptr);
    EXPECT_EQ((*live)["pluginGroup"], "KALEIDON4 Trail  ver5 ");
    // The centre mark on top, the source's copy, then the five copies below it.
    const json& made = Generated(*live);
    ASSERT_EQ(made.size(), 7u);
    EXPECT_EQ(made[0]["attributes"], json::array({"locked"}));
    for (std::size_t i = 1; i < made.size(); ++i) EXPECT_EQ(made[i]["type"], (*live)["edit"]["children"][0]["type"]);
  }
  EXPECT_EQ(document("host.json")["undo"]["undoText"], "KALEIDON6: Live トレイル");
  EXPECT_EQ(LiveObjectOf(document("undone.json"), "clipped"), nullptr);
  EXPECT_EQ(document("redone.json"), applied);
  // Released: the sources come back as they were; expanded: the trail stays as plain art.
  const json released = document("released.json");
  for (const json& art : TopArt(released)) EXPECT_NE(art["type"], "plugin");
  EXPECT_EQ(TopArt(released).size(), TopArt(document("undone.json")).size());
  const json expanded = document("expanded.json");
  EXPECT_EQ(LiveObjectOf(expanded, "group"), nullptr);
  EXPECT_EQ(TopArt(expanded).size(), TopArt(released).size()) << "the group's trail replaces it";
}

// A group holding text: the square moves in every copy, the text stays at the source's place.
TEST_F(TrailInHost, TextInTheSourceStaysWhereItIsInEveryCopy) {
  write("text.svg", kaleidon::testing::kTextBesideAPath);
  const HostOutcome outcome = run("open text.svg\n" + openPanel() +
                                  "ui type 1402 3\nui key Tab\nselect mixed\nnotify selection\nui click 1421\nsave trail.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const json trail = document("trail.json");
  const json* live = LiveObjectOf(trail, "mixed");
  ASSERT_NE(live, nullptr);
  const json& source = *kaleidon::testing::Inside((*live)["edit"], "label");
  const json& made = Generated(*live);
  ASSERT_EQ(made.size(), 5u);
  for (std::size_t i = 2; i < made.size(); ++i) {
    SCOPED_TRACE(i);
    const json* label = kaleidon::testing::Inside(made[i], "label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ((*label)["type"], "text");
    EXPECT_EQ((*label)["matrix"], source["matrix"]);
    EXPECT_EQ((*label)["runs"], source["runs"]);
    EXPECT_GT(double((*kaleidon::testing::Inside(made[i], "square"))["segments"][0]["anchor"][0]), 10);
  }
}

// Four copies toward a tail 100 to the right: the copies' first anchors move by 100 x the motion
// fraction of each spacing, the last reaching the tail end.
TEST_F(TrailInHost, EachSpacingPlacesTheCopiesAlongTheWay) {
  std::string script = "open sources.svg\n" + openPanel() +
                       "ui type 1402 4\nui key Tab\nui type 1412 0\nui key Tab\nui click 1862\n";
  const char* radios[] = {"1370", "1371", "1372"};
  for (int ease = 0; ease < 3; ++ease)
    script += std::string("select path\nnotify selection\nui click ") + radios[ease] + "\nui click 1421\nsave ease" +
              std::to_string(ease) + ".json\nundo\n";
  const HostOutcome outcome = run(script);
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const double motion[3][4] = {{1 / 16.0, 4 / 16.0, 9 / 16.0, 1}, {0.25, 0.5, 0.75, 1}, {7 / 16.0, 12 / 16.0, 15 / 16.0, 1}};
  for (int ease = 0; ease < 3; ++ease) {
    SCOPED_TRACE(ease);
    const json applied = document("ease" + std::to_string(ease) + ".json");
    const json* live = LiveObjectOf(applied, "path");
    ASSERT_NE(live, nullptr);
    const json& made = Generated(*live);
    ASSERT_EQ(made.size(), 5u);
    const double x0 = made[0]["segments"][0]["anchor"][0];
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(double(made[k + 1]["segments"][0]["anchor"][0]), x0 + 100 * motion[ease][k], 1e-9);
  }
}

TEST_F(TrailInHost, TargetCommandsSetTheTargetsThePickerAnswersAndShiftLinksTheSizes) {
  const std::string apply = "select path\nnotify selection\nui click 1421\n";
  auto save = [](const std::string& name) { return "save " + name + ".json\nundo\n"; };
  const HostOutcome outcome = run(
      "open sources.svg\n" + openPanel() +
      "ui click 1376\nui click 1382\n" + apply + save("white-black") +
      "ui click 1375\nui click 1383\n" + apply + save("own-none") +
      "ui click 1924\n" + apply + save("swapped") + "ui click 1924\n" +
      "select g1\nnotify selection\nui click 1397\n" + apply + save("taken") +
      "picker 0.1 0.2 0.3\nui click 1374 alt\n" + apply + save("picked") +
      "picker --cancel\nui click 1398 alt\n" + apply + save("cancelled") +
      "ui type 1391 40\nui key Shift+Tab\nui type 1395 70\nui key Tab\n" + apply + save("sizes") +
      "ui type 1402 40000\nui key Tab\n" + apply + save("steps") + "dump host.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  struct Case {
    const char* file;
    const char *e, *f, *g, *h;
  };
  const Case cases[] = {
      {"white-black", "E\t2", "F\t2", "G\t5,1.000000,1.000000,1.000000,0.000000", "H\t5,0.000000,0.000000,0.000000,0.000000"},
      {"own-none", "E\t0", "F\t3", "G\t-1,0.000000,0.000000,0.000000,0.000000", "H\t6,0.000000,0.000000,0.000000,0.000000"},
      {"swapped", "E\t3", "F\t0", "G\t6,0.000000,0.000000,0.000000,0.000000", "H\t-1,0.000000,0.000000,0.000000,0.000000"},
      {"taken", "E\t2", "F\t3", "G\t5,1.000000,1.000000,0.000000,0.000000", "H\t6,0.000000,0.000000,0.000000,0.000000"},
      {"picked", "E\t2", "F\t3", "G\t5,0.100000,0.200000,0.300000,0.000000", "H\t6,0.000000,0.000000,0.000000,0.000000"},
      {"cancelled", "E\t2", "F\t3", "G\t5,0.100000,0.200000,0.300000,0.000000", "H\t6,0.000000,0.000000,0.000000,0.000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const json applied = document(std::string(c.file) + ".json");
    EXPECT_EQ(DataLine(applied, "path", "E"), c.e);
    EXPECT_EQ(DataLine(applied, "path", "F"), c.f);
    EXPECT_EQ(DataLine(applied, "path", "G"), c.g);
    EXPECT_EQ(DataLine(applied, "path", "H"), c.h);
  }
  EXPECT_EQ(DataLine(document("sizes.json"), "path", "K"), "K\t0.400000,0.700000");
  EXPECT_EQ(DataLine(document("steps.json"), "path", "C"), "C\t32767");
  const json alerts = document("host.json")["alerts"];
  ASSERT_EQ(alerts.size(), 2u);
  EXPECT_EQ(alerts[0]["kind"], "colour picker");
  EXPECT_EQ(alerts[0]["answer"], "0.1 0.2 0.3");
  EXPECT_EQ(alerts[1]["answer"], "cancel");
}

// As the panel first opens, both targets are white in the colour model of the document, which the
// labels name; in an RGB document a gradient fades to white as solid paint does. A preset file
// that stores its own target colours keeps them in any document.
TEST_F(TrailInHost, TheFirstTargetsAreWhiteInTheDocumentsColourModelAndStoredOnesAreKept) {
  ASSERT_EQ(run("open sources.svg\nsave sources.json\n").status, 0);
  json sources = document("sources.json");
  struct Case {
    const char* model;
    const char* label;
    const char* white;
  };
  const Case cases[] = {{"rgb", "RGB", "5,1.000000,1.000000,1.000000,0.000000"},
                        {"cmyk", "CMYK", "1,0.000000,0.000000,0.000000,0.000000"},
                        {"gray", "K", "0,0.000000,0.000000,0.000000,0.000000"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    sources["colorModel"] = c.model;
    write("model.json", sources.dump());
    const HostOutcome outcome = run("open model.json\n" + openPanel() +
                                    "ui read 1404\nui read 1405\nselect path\nnotify selection\nui click 1421\n"
                                    "save applied.json\n");
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    EXPECT_EQ(outcome.output, std::string("1404: \"") + c.label + "\"\n1405: \"" + c.label + "\"\n");
    const json applied = document("applied.json");
    EXPECT_EQ(DataLine(applied, "path", "G"), std::string("G\t") + c.white);
    EXPECT_EQ(DataLine(applied, "path", "H"), std::string("H\t") + c.white);
  }

  write("gradient.svg", R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100">
  <defs><linearGradient id="dawn"><stop offset="0" stop-color="#ff0000"/><stop offset="1" stop-color="#0000ff"/></linearGradient></defs>
  <rect id="sun" x="10" y="10" width="80" height="40" fill="url(#dawn)"/>
</svg>)svg");
  const HostOutcome faded = run("open gradient.svg\n" + openPanel() +
                                "ui type 1402 2\nui key Tab\nselect sun\nnotify selection\nui click 1421\nsave faded.json\n");
  ASSERT_EQ(faded.status, 0) << faded.errors;
  const json gradients = document("faded.json")["gradients"];
  ASSERT_EQ(gradients.size(), 3u) << "the source's gradient and one for each copy";
  for (const json& stop : gradients[2]["stops"])
    EXPECT_EQ(stop["color"], json({{"kind", "rgb"}, {"red", 1.0}, {"green", 1.0}, {"blue", 1.0}}));

  const std::filesystem::path presets = dir() / "profile" / "KALEIDON6 User Settings";
  std::filesystem::create_directories(presets);
  const std::string record = "A\t1\r\nB\t0.960000\r\nC\t25\r\nE\t2\r\nF\t2\r\nG\t0,0.500000,0.000000,0.000000,0.000000\r\n"
                             "H\t1,0.000000,0.000000,0.000000,0.200000\r\n";
  write(presets / "KALEIDON4_PST_Trail.txt",
        "<KALEIDON4 v4.5 Produced by ORVIK GRAPHICS ENGINEERING Corp. (C)2013>\tKALEIDON4_PST_Trail.txt\r\n"
        "$\tDefault Setting\r\n" + record + "$\tLast Setting\r\n" + record);
  const HostOutcome stored = run("open sources.svg\n" + openPanel() +
                                     "ui read 1404\nui read 1405\nselect path\nnotify selection\nui click 1421\n"
                                     "save stored.json\n",
                                 "--settings profile");
  ASSERT_EQ(stored.status, 0) << stored.errors;
  EXPECT_EQ(stored.output, "1404: \"K\"\n1405: \"CMYK\"\n");
  EXPECT_EQ(DataLine(document("stored.json"), "path", "G"), "G\t0,0.500000,0.000000,0.000000,0.000000");
  EXPECT_EQ(DataLine(document("stored.json"), "path", "H"), "H\t1,0.000000,0.000000,0.000000,0.200000");
}

// Typed numbers move their sliders and dials, clamped to the slider's own range; Shift links the
// sizes and their sliders.
TEST_F(TrailInHost, TheSlidersAndDialsFollowTheirFields) {
  const HostOutcome outcome = run(openPanel() +
                                  "ui type 1389 400\nui key Tab\nui type 1391 -250\nui key Tab\n"
                                  "ui hold Shift\nui type 1395 50\nui key Tab\nui release Shift\n"
                                  "ui type 1406 90\nui key Tab\nui type 1412 -135.4\nui key Tab\n"
                                  "ui type 1408 12.6\nui key Tab\nui type 1414 2000\nui key Tab\n"
                                  "ui expect 1389 400.000\nui expect 1391 50.000\n"
                                  "ui read 1399\nui read 1393\nui read 1394\nui read 1411\nui read 1417\n"
                                  "ui read 1410\nui read 1416\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  EXPECT_EQ(outcome.output,
            "1399: \"\" position 360\n1393: \"\" position 50\n1394: \"\" position 50\n1411: \"\" position 90\n"
            "1417: \"\" position -135\n1410: \"\" position 13\n1416: \"\" position 800 focus\n");
}

// With live update ticked (as the panel opens), each change of a field regenerates the selected trail once: one undo
// takes the document back to what it was before the change.
TEST_F(TrailInHost, EachPanelFieldRegeneratesTheLiveObjectOnce) {
  const char* changes[] = {
      "ui type 1400 50\nui key Tab",   "ui click 1373",
      "ui type 1402 3\nui key Tab",    "ui click 1372",
      "ui click 1368",                 "ui click 1377",
      "ui click 1383",                 "ui click 1924",
      "ui type 1385 50\nui key Tab",   "ui type 1387 40\nui key Tab",
      "ui type 1389 30\nui key Tab",   "ui type 1391 150\nui key Tab",
      "ui type 1395 60\nui key Tab",   "ui type 1406 45\nui key Tab",
      "ui type 1408 20\nui key Tab",   "ui type 1412 10\nui key Tab",
      "ui type 1414 50\nui key Tab",   "ui click 1862",
  };
  std::string script = "open sources.svg\n" + openPanel() +
                       "ui type 1402 4\nui key Tab\nselect path\nnotify selection\nui click 1421\n"
                       "select all\nnotify selection\n";
  for (std::size_t i = 0; i < std::size(changes); ++i) {
    const std::string n = std::to_string(i);
    script += "save before" + n + ".json\n" + changes[i] + "\nsave after" + n + ".json\nundo\nsave undone" + n +
              ".json\nredo\n";
  }
  const HostOutcome outcome = run(script);
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  for (std::size_t i = 0; i < std::size(changes); ++i) {
    SCOPED_TRACE(changes[i]);
    const std::string n = std::to_string(i);
    const json before = document("before" + n + ".json"), after = document("after" + n + ".json");
    EXPECT_TRUE(after != before);
    EXPECT_TRUE(document("undone" + n + ".json") == before);
  }
}

// The record stored on the path's live object holds numbers only.
void ExpectFiniteRecord(const json& document) {
  const json* live = LiveObjectOf(document, "path");
  ASSERT_NE(live, nullptr);
  const std::string text = (*live)["data"]["text"];
  for (const char* word : {"nan", "inf", "NaN", "Inf"}) EXPECT_EQ(text.find(word), std::string::npos) << text;
}

// Records no panel writes: the steps are clamped to 1..32767 and the numbers that are none fall
// back, whether they come from a stored live object or from the preset file's last setting.
TEST_F(TrailInHost, HostileRecordsAreClampedAndDrawOnlyFiniteNumbers) {
  ASSERT_EQ(run("open sources.svg\n" + openPanel() + "select path\nnotify selection\nui click 1421\nsave out.json\n").status, 0);
  const json stored = document("out.json");
  struct Case {
    const char* steps;
    const char* shown;  // a record whose steps are no number is refused: the panel keeps its own
    bool apply;         // 32767 copies are not written out
  };
  const Case cases[] = {{"0", "1", true}, {"-5", "1", true}, {"nan", "25", true}, {"65535", "32767", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    json changed = stored;
    for (json& art : changed["layers"][0]["art"]["children"])
      if (art["type"] == "plugin")
        art["data"]["text"] = std::string("$\t\r\nA\t-3\r\nB\tnan\r\nC\t") + c.steps +
                              "\r\nD\t9\r\nE\t7\r\nF\t-1\r\nI\tinf\r\nJ\tnan\r\nK\tnan,1e308\r\nM\t-inf\r\n"
                              "O\t1e300\r\nP\tnan,nan\r\nQ\t1e308,-1e308\r\nR\tnan\r\n";
    write("stored.json", changed.dump());
    const HostOutcome outcome =
        run("open stored.json\n" + openPanel() + "select all\nnotify selection\nui expect 1402 " + c.shown + "\n" +
            (c.apply ? "ui click 1421\nsave again.json\n" : ""));
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    if (!c.apply) continue;
    const json again = document("again.json");
    EXPECT_FALSE(HoldsNull(again));
    ExpectFiniteRecord(again);
    EXPECT_EQ(DataLine(again, "path", "C"), std::string("C\t") + c.shown);
  }

  const std::filesystem::path presets = dir() / "profile" / "KALEIDON6 User Settings";
  std::filesystem::create_directories(presets);
  write(presets / "KALEIDON4_PST_Trail.txt",
        "<KALEIDON4 v4.5 Produced by ORVIK GRAPHICS ENGINEERING Corp. (C)2013>\tKALEIDON4_PST_Trail.txt\r\n"
        "$\tDefault Setting\r\nC\t25\r\n"
        "$\tLast Setting\r\nA\t-3\r\nB\t-5\r\nC\t70000\r\nD\t9\r\nJ\t1e300\r\nK\t-1e308,1e308\r\nM\t-1e9\r\n"
        "O\t1e300\r\nQ\t1e308,-1e308\r\nR\t-7\r\n");
  const HostOutcome outcome = run("open sources.svg\n" + openPanel() +
                                      "ui expect 1402 32767\nui type 1402 3\nui key Tab\nselect path\nnotify selection\n"
                                      "ui click 1421\nsave preset.json\n",
                                  "--settings profile");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const json preset = document("preset.json");
  EXPECT_FALSE(HoldsNull(preset));
  ExpectFiniteRecord(preset);
  EXPECT_EQ(DataLine(preset, "path", "C"), "C\t3");
}

}  // namespace
