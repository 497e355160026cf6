// The border filter in the loaded KALEIDON.aip, driven by kaleidon-host as a user drives it: the
// panel from the menu, "適用" on a path, a group, a compound path and a clip group, undo and redo,
// a recorded action replayed, art and stored settings that would overflow or pass the output cap,
// and the bundled border scenario.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/filters/filter_host_support.h"
#include "tests/support/json_text.h"

namespace {

namespace fs = std::filesystem;
using kaleidon::testing::ApplyToEach;
using kaleidon::testing::ArtShape;
using kaleidon::testing::HostOutcome;
using kaleidon::testing::LiveObjectOf;
using kaleidon::testing::ParseJson;
using kaleidon::testing::ReadText;
using kaleidon::testing::kSourceKinds;
using kaleidon::testing::kSquaresBesideASymbol;
using kaleidon::testing::kStrokedSources;
using nlohmann::json;

const fs::path kExamples = fs::path(KALEIDON_SOURCE_DIR) / "examples";

class BorderInHost : public kaleidon::testing::FilterHostTest {
 protected:
  const char* sources() const override { return kStrokedSources; }
};

constexpr char kOpenBorderPanel[] = "menu \"Live ボーダー\"\nui target \"KALEIDON6: Live ボーダー\"\n";

TEST_F(BorderInHost, ThePanelsApplyMakesALiveObjectOfEveryKindOfSource) {
  const HostOutcome outcome = run(ApplyToEach(kOpenBorderPanel, kSourceKinds) + "save applied.json\ndump host.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const json applied = document("applied.json");
  for (const char* name : kSourceKinds) {
    SCOPED_TRACE(name);
    const json* live = LiveObjectOf(applied, name);
    ASSERT_NE(live, nullptr);
    EXPECT_EQ((*live)["pluginGroup"], "KALEIDON4 Border  ver5 ");
    // Medium density for 4 points: four narrowing copies under the copy that shows the fill.
    const json& generated = (*live)["result"]["children"][0]["children"];
    ASSERT_EQ(generated.size(), 5u);
    EXPECT_EQ(generated[4]["type"], std::string(name) == "path" ? "path" : std::string(name) == "compound" ? "compound" : "group");
  }
  EXPECT_EQ(document("host.json")["undo"]["undoText"], "KALEIDON6: Live ボーダー");
}

TEST_F(BorderInHost, UndoTakesTheLastApplyBackAndRedoMakesItAgain) {
  const HostOutcome outcome =
      run(ApplyToEach(kOpenBorderPanel, kSourceKinds) + "save applied.json\nundo\nsave undone.json\nredo\nsave redone.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const json undone = document("undone.json");
  EXPECT_EQ(LiveObjectOf(undone, "clipped"), nullptr);
  EXPECT_NE(LiveObjectOf(undone, "compound"), nullptr);
  const json applied = document("applied.json");
  const json redone = document("redone.json");
  ASSERT_NE(LiveObjectOf(redone, "clipped"), nullptr);
  EXPECT_EQ((*LiveObjectOf(redone, "clipped"))["result"], (*LiveObjectOf(applied, "clipped"))["result"]);
}

TEST_F(BorderInHost, AReplayedActionAppliesItsSettingsToTheSelection) {
  const HostOutcome outcome =
      run("open sources.svg\nselect compound\n"
          "action KdN4_Border_Action styl=1 uCpF=0 atSS=1 brgt=0#Prc brtR=0 stSy=3 step=2 ofst=0#Prc "
          "angl=0#Ang shdF=0\nsave replayed.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const json replayed = document("replayed.json");
  const json* live = LiveObjectOf(replayed, "compound");
  ASSERT_NE(live, nullptr);
  // The inside style: a clip group of the clipping path over the two given steps.
  const json& clipGroup = (*live)["result"]["children"][0];
  EXPECT_EQ(clipGroup["clip"], true);
  EXPECT_EQ(clipGroup["children"][1]["children"].size(), 2u);
}

// A border offset by the whole stroke width of art near the largest number would move it past
// that number: the host refuses the move, the document keeps finite coordinates, and what was
// saved opens again.
TEST_F(BorderInHost, ArtMovedPastTheLargestNumberIsRefusedAndTheSavedFileOpensAgain) {
  write("far.svg", R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
  <path id="far" fill="#ffff00" stroke="#ff0000" stroke-width="1e308" d="M1.5e308 10 L1.6e308 10 L1.6e308 60 Z"/>
</svg>
)svg");
  const HostOutcome outcome =
      run("open far.svg\nselect far\n"
          "action KdN4_Border_Action styl=0 atSS=1 brgt=0#Prc brtR=0 stSy=3 step=2 ofst=100#Prc angl=0#Ang shdF=0\n"
          "save far.json\nopen far.json\nsave again.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const json saved = document("far.json");
  ASSERT_NE(LiveObjectOf(saved, "far"), nullptr);
  EXPECT_EQ(read("far.json").find("null"), std::string::npos);
  EXPECT_EQ(document("again.json"), saved);
}

// Four stars of ten segments: one copy of the group is 45 units of output (segments and art
// objects), so 32767 steps with the shadow, 65535 copies, would pass the cap of two million.
std::string FourStars() {
  constexpr char kStar[] =
      "M150 70 L185.3 151.5 L273.6 159.8 L207.1 218.5 L226.4 305.2 L150 260 L73.6 305.2 L92.9 218.5 L26.4 159.8 "
      "L114.7 151.5 Z";
  std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="1200" height="400">)"
                    R"(<g id="stars" fill="#fcbf49" stroke="#d62828" stroke-width="18">)";
  for (int i = 0; i < 4; ++i)
    svg += "<path transform=\"translate(" + std::to_string(300 * i) + " 0)\" d=\"" + kStar + "\"/>";
  return svg + "</g></svg>\n";
}

constexpr char kOverflowAlert[] =
    "計算途中でオーバーフローが発生しました。設定または選択オブジェクトの全体サイズを変更してみてください。\n!oVf";

// A live object as a saved file holds it, whose record asks for `steps` given steps with the
// shadow on, regenerated when the user applies the panel's settings loaded from it.
TEST_F(BorderInHost, AStoredLiveObjectPastTheOutputCapMakesNothingAndShowsTheOverflowAlert) {
  write("stars.svg", FourStars());
  ASSERT_EQ(run("open stars.svg\nselect stars\n"
                "action KdN4_Border_Action styl=0 atSS=1 brgt=0#Prc brtR=0 stSy=3 step=3 ofst=0#Prc angl=0#Ang "
                "shdF=1 shdw=50#Prc shOf=5#Pxl shAg=45#Ang\nsave stored.json\n")
                .status,
            0);
  const json stored = document("stored.json");
  struct Case {
    const char* steps;
    std::size_t copies;  // in the new group
    bool alert;
  };
  for (const Case& c : {Case{"20", 41, false}, Case{"2147483647", 0, true}}) {
    SCOPED_TRACE(c.steps);
    json changed = stored;
    json& text = changed["layers"][0]["art"]["children"][0]["data"]["text"];
    const std::string record = text;
    const std::size_t at = record.find("D\t3\r\n");
    ASSERT_NE(at, std::string::npos);
    text = record.substr(0, at) + "D\t" + c.steps + record.substr(at + 3);
    write("changed.json", changed.dump());
    const HostOutcome outcome =
        run("open changed.json\nmenu \"Live ボーダー\"\nui target \"KALEIDON6: Live ボーダー\"\n"
            "select all\nnotify selection\nui click 1421\nsave result.json\ndump host.json\n");
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    const json result = document("result.json");
    const json* live = LiveObjectOf(result, "stars");
    ASSERT_NE(live, nullptr);
    EXPECT_EQ((*live)["result"]["children"][0]["children"].size(), c.copies);
    const json alerts = document("host.json")["alerts"];
    if (c.alert) {
      ASSERT_EQ(alerts.size(), 1u);
      EXPECT_EQ(alerts[0]["kind"], "error");
      EXPECT_EQ(alerts[0]["text"], kOverflowAlert);
    } else {
      EXPECT_TRUE(alerts.empty()) << alerts;
    }
  }
}

// A recorded step count past 32 bits is held at their end, as the panel holds a typed one: the
// border asks for more steps than it can make and says so, rather than wrapping round to a
// negative count and drawing a border of no steps.
TEST_F(BorderInHost, AReplayedStepCountPast32BitsIsHeldAtTheirEnd) {
  write("stars.svg", FourStars());
  for (const char* steps : {"2147483648", "99999999999999999999"}) {
    SCOPED_TRACE(steps);
    const HostOutcome outcome = run(
        std::string("open stars.svg\nselect stars\n"
                    "action KdN4_Border_Action styl=0 atSS=1 brgt=0#Prc brtR=0 stSy=3 step=") +
        steps + " ofst=0#Prc angl=0#Ang shdF=1 shdw=50#Prc shOf=5#Pxl shAg=45#Ang\nsave result.json\ndump host.json\n");
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    const json result = document("result.json");
    const json* live = LiveObjectOf(result, "stars");
    ASSERT_NE(live, nullptr);
    EXPECT_NE((*live)["data"]["text"].get<std::string>().find("D\t2147483647\r\n"), std::string::npos) << *live;
    const json alerts = document("host.json")["alerts"];
    ASSERT_EQ(alerts.size(), 1u) << alerts;
    EXPECT_EQ(alerts[0]["text"], kOverflowAlert);
  }
}

// A symbol instance beside a path keeps its place, unchanged, in every copy of an inside border's
// union, as the border copies it without the unite; the path is united.
TEST_F(BorderInHost, UnitingKeepsASymbolInstanceInEveryCopy) {
  write("mixed.svg", kSquaresBesideASymbol);
  const HostOutcome outcome =
      run("open mixed.svg\nselect mixed\naction KdN4_Border_Action styl=1 uCpF=1 atSS=1 brgt=0#Prc brtR=0 stSy=3 "
          "step=2 ofst=0#Prc angl=0#Ang shdF=0\nsave out.json\ndump host.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const json out = document("out.json");
  const json* live = LiveObjectOf(out, "mixed");
  ASSERT_NE(live, nullptr);
  const json& copies = (*live)["result"]["children"][0]["children"][1]["children"];
  ASSERT_EQ(copies.size(), 2u);
  // The union, and beside it the copy of the source's group left with the instance alone.
  for (const json& copy : copies)
    EXPECT_EQ(ArtShape(copy), "group[path/8 group[group[symbol-instance]]]");
  EXPECT_TRUE(document("host.json")["alerts"].empty());
}

TEST_F(BorderInHost, TheBundledScenarioWritesTheResultAndThePanel) {
  fs::create_directory_symlink(kExamples, dir() / "examples");
  fs::create_directory(dir() / "out");
  const HostOutcome outcome = run(ReadText(kExamples / "border.kal"));
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  for (const char* file : {"border.svg", "border.png", "border.json", "border-panel.png"})
    EXPECT_EQ(read(fs::path("out") / file).empty(), false) << file;
  const json result = document("out/border.json");
  for (const char* name : {"star", "pair", "ring", "tiles"}) EXPECT_NE(LiveObjectOf(result, name), nullptr) << name;
}

// The bundled union scenario: every border copy of the united tags keeps the badge instance, and
// every neon copy of the flowers keeps the circle's live effect; the last step is the neon's.
TEST_F(BorderInHost, TheBundledUnionScenarioKeepsTheInstanceAndTheEffectInEveryCopy) {
  fs::create_directory_symlink(kExamples, dir() / "examples");
  fs::create_directory(dir() / "out");
  const HostOutcome outcome = run(ReadText(kExamples / "united.kal") + "dump host.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const json result = document("out/united.json");
  const json* tags = LiveObjectOf(result, "tags");
  ASSERT_NE(tags, nullptr);
  const json& copies = (*tags)["result"]["children"][0]["children"][1]["children"];
  ASSERT_EQ(copies.size(), 6u);
  for (const json& copy : copies) {
    EXPECT_EQ(copy["children"][0]["type"], "path");
    EXPECT_EQ(ArtShape(copy["children"][1]), "group[group[symbol-instance]]");
  }
  const json* flowers = LiveObjectOf(result, "flowers");
  ASSERT_NE(flowers, nullptr);
  const json& glows = (*flowers)["result"]["children"][0]["children"];
  ASSERT_FALSE(glows.empty());
  for (const json& glow : glows) EXPECT_TRUE(glow["children"][1].contains("effects")) << glow.dump().substr(0, 200);
  const json host = document("host.json");
  EXPECT_EQ(host["undo"]["undoText"], "KALEIDON6: Live ネオン");
  EXPECT_TRUE(host["alerts"].empty());
}

// The bundled document of 640 circles: the border goes on the three circles clicked far apart and
// on no other, the lens stays on the block, through the undo and redo at the end.
TEST_F(BorderInHost, TheBundledDocumentOfManyCirclesBordersTheThreeClicked) {
  fs::create_directory_symlink(kExamples, dir() / "examples");
  fs::create_directory(dir() / "out");
  const HostOutcome outcome = run(ReadText(kExamples / "document.kal"));
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const std::string text = read("out/document.json");
  const json result = ParseJson(text);
  for (const char* name : {"first", "middle", "last"}) EXPECT_NE(LiveObjectOf(result, name), nullptr) << name;
  std::size_t live = 0;
  for (std::size_t at = 0; (at = text.find("\"pluginGroup\"", at)) != std::string::npos; ++at) ++live;
  EXPECT_EQ(live, 3u);
  EXPECT_NE(text.find("\"effects\":["), std::string::npos) << "the lens on the block";
}

}  // namespace
