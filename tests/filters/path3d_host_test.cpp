// The live 3D path filter in the loaded KALEIDON.aip, driven by kaleidon-host as a user drives it:
// the panel from the menu, "適用" on a path, a group, a compound path and a clip group, undo and
// redo, release and expand, style changes (rows, presets, selected live objects) and the bundled
// scenario (values no panel gives from a stored live object and a preset file:
// record_values_host_test.cpp).
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/filters/filter_host_support.h"

namespace {

namespace fs = std::filesystem;
using kaleidon::testing::DataLine;
using kaleidon::testing::HoldsNull;
using kaleidon::testing::HostOutcome;
using kaleidon::testing::kFilledSources;
using kaleidon::testing::ReadText;
using kaleidon::testing::TopArt;
using kaleidon::testing::kSourceKinds;
using nlohmann::json;

constexpr char kOpenPath3DPanel[] = "menu \"Live 3Dパス\"\nui target \"KALEIDON6: Live 3Dパス\"\n";
constexpr char kTwist = '1';
constexpr char kSphere = '8';

class Path3DInHost : public kaleidon::testing::FilterHostTest {
 protected:
  const char* sources() const override { return kFilledSources; }
};

// The live object whose wrapper holds the art named `source` first, or null.
const json* Path3DLiveObjectOf(const json& document, const std::string& source) {
  for (const json& art : TopArt(document))
    if (art["type"] == "plugin" && art["edit"]["children"][0]["children"][0]["name"] == source) return &art;
  return nullptr;
}

// Every anchor of the generated paths of a live object.
void CollectAnchors(const json& art, std::vector<std::pair<double, double>>& anchors) {
  if (art.contains("segments"))
    for (const json& segment : art["segments"]) anchors.emplace_back(segment["anchor"][0], segment["anchor"][1]);
  if (art.contains("children"))
    for (const json& child : art["children"]) CollectAnchors(child, anchors);
}

std::string ApplySphereToEach() {
  std::string script = std::string("open sources.svg\n") + kOpenPath3DPanel;
  for (const char* name : kSourceKinds)
    script += std::string("select ") + name + "\nnotify selection\nui choose 1832 " + kSphere + "\nui click 1421\n";
  return script;
}

TEST_F(Path3DInHost, ThePanelsApplyWrapsEveryKindOfSourceInOneLiveObjectThatUndoAndRedoTakeBackAndGive) {
  const HostOutcome outcome = run(ApplySphereToEach() +
                                  "save applied.json\ndump host.json\nundo\nsave undone.json\nredo\nsave redone.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const json applied = document("applied.json");
  for (const char* name : kSourceKinds) {
    SCOPED_TRACE(name);
    const json* live = Path3DLiveObjectOf(applied, name);
    ASSERT_NE(live, nullptr);
    EXPECT_EQ((*live)["pluginGroup"], "KALEIDON4 3DPath  ver5 ");
    EXPECT_EQ(DataLine(*live, "A"), std::string("A\t") + kSphere);
    // The wrapper alone, tagged, in the edit group; the deformed copy of it in the result.
    const json& wrapper = (*live)["edit"]["children"];
    ASSERT_EQ(wrapper.size(), 1u);
    EXPECT_EQ(wrapper[0]["type"], "group");
    std::vector<std::pair<double, double>> source, result;
    CollectAnchors(wrapper[0], source);
    CollectAnchors((*live)["result"], result);
    // The sphere subdivides every edge of the source as it bends it.
    EXPECT_GT(result.size(), source.size());
  }
  EXPECT_FALSE(HoldsNull(applied));
  EXPECT_EQ(document("host.json")["undo"]["undoText"], "KALEIDON6: Live 3Dパス");
  EXPECT_EQ(Path3DLiveObjectOf(document("undone.json"), "clipped"), nullptr);
  EXPECT_NE(Path3DLiveObjectOf(document("undone.json"), "compound"), nullptr);
  const json redone = document("redone.json");
  ASSERT_NE(Path3DLiveObjectOf(redone, "clipped"), nullptr);
  EXPECT_EQ((*Path3DLiveObjectOf(redone, "clipped"))["result"], (*Path3DLiveObjectOf(applied, "clipped"))["result"]);
}

TEST_F(Path3DInHost, OneApplyWrapsTheWholeSelectionAndReleaseTakesTheWrapperApart) {
  const std::string applied = std::string("open sources.svg\n") + kOpenPath3DPanel +
                              "select path compound\nnotify selection\nui click 1421\nsave applied.json\n"
                              "select all\nnotify selection\n";
  ASSERT_EQ(run(applied + "ui click 1420\nsave released.json\n").status, 0);
  ASSERT_EQ(run(applied + "ui click 1419\nsave expanded.json\n").status, 0);
  const json appliedDocument = document("applied.json");
  const json& top = TopArt(appliedDocument);
  ASSERT_EQ(top.size(), 3u);
  EXPECT_EQ(top[0]["edit"]["children"][0]["children"].size(), 2u);
  // Released: the source back where the live object was, without the wrapper.
  const json releasedDocument = document("released.json");
  const json& released = TopArt(releasedDocument);
  ASSERT_EQ(released.size(), 4u);
  EXPECT_EQ(released[0]["name"], "compound");
  EXPECT_EQ(released[1]["name"], "path");
  // Expanded: the deformed art stays, no live object.
  const json expandedDocument = document("expanded.json");
  const json& expanded = TopArt(expandedDocument);
  for (const json& art : expanded) EXPECT_NE(art["type"], "plugin");
}

// A text frame alone is wrapped as a path is; expanding the live object leaves the text as text.
TEST_F(Path3DInHost, ATextFrameIsWrappedAndExpandedAsText) {
  write("text.svg", kaleidon::testing::kTextBesideAPath);
  const HostOutcome outcome = run(std::string("open text.svg\n") + kOpenPath3DPanel +
                                  "select alone\nnotify selection\nui choose 1832 " + kSphere +
                                  "\nui click 1421\nsave applied.json\nselect all\nnotify selection\nui click 1419\n"
                                  "save expanded.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const json applied = document("applied.json");
  const json* live = Path3DLiveObjectOf(applied, "alone");
  ASSERT_NE(live, nullptr);
  EXPECT_EQ((*live)["edit"]["children"][0]["children"][0]["type"], "text");
  const json* shown = kaleidon::testing::Inside((*live)["result"], "alone");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ((*shown)["runs"], (*live)["edit"]["children"][0]["children"][0]["runs"]);
  const json expanded = document("expanded.json");
  for (const json& art : TopArt(expanded)) EXPECT_NE(art["type"], "plugin");
  const json* text = nullptr;
  for (const json& art : TopArt(expanded))
    if (!text) text = kaleidon::testing::Inside(art, "alone");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ((*text)["type"], "text");
}

// Each style keeps its own "Last Setting"; a style change gives each selected live object the new
// style and leaves them as many as they were, in one undo step.
TEST_F(Path3DInHost, AStyleChangeKeepsEachStylesValuesAndEachSelectedLiveObject) {
  fs::create_directories(dir() / "profile");
  const HostOutcome outcome =
      run(std::string("open sources.svg\n") + kOpenPath3DPanel + "ui choose 1832 " + kTwist +
          "\nui type 1441 90\nui key Tab\n"
          "select path\nnotify selection\nui click 1421\nselect group\nnotify selection\nui click 1421\n"
          "select all\nnotify selection\nui choose 1832 " + kSphere + "\nsave sphere.json\n"
          "ui expect 1441 360.000\nui choose 1832 " + kTwist + "\nui expect 1441 90.000\nsave twist.json\n"
          "undo\nsave undone.json\n",
          "--settings profile");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  for (const auto& [file, style] : {std::pair{"sphere.json", kSphere}, std::pair{"twist.json", kTwist}}) {
    SCOPED_TRACE(file);
    const json saved = document(file);
    int live = 0;
    for (const json& art : TopArt(saved)) {
      if (art["type"] != "plugin") continue;
      ++live;
      EXPECT_EQ(DataLine(art, "A"), std::string("A\t") + style);
    }
    EXPECT_EQ(live, 2);
  }
  const json undone = document("undone.json");
  const json* undoneLive = Path3DLiveObjectOf(undone, "group");
  ASSERT_NE(undoneLive, nullptr);
  EXPECT_EQ(DataLine(*undoneLive, "A"), std::string("A\t") + kSphere);
  const std::string twistFile = read(fs::path("profile") / "KALEIDON6 User Settings" / "KALEIDON4_PST_3DTwist.txt");
  EXPECT_NE(twistFile.find("$\tLast Setting\r\nA\t1\r\nC\t90.000000\r\n"), std::string::npos) << twistFile;
}

TEST_F(Path3DInHost, TheRowsFollowTheStyleAndTheFieldsStayInTheirRanges) {
  const HostOutcome outcome =
      run(std::string(kOpenPath3DPanel) +
          "ui choose 1832 0\nui read 1440\nui read 1441\nui read 1439\nui read 1434\nui read 1435\nui read 1466\n"
          "ui choose 1832 4\nui read 1440\nui read 1444\nui read 1443\nui read 1448\nui read 1435\n"
          "ui type 1445 5000\nui key Tab\nui read 1445\nui read 1443\n"
          "ui type 1437 400\nui key Tab\nui read 1437\nui type 1475 -30000\nui key Tab\nui read 1475\n"
          "ui type 1457 -4\nui key Tab\nui read 1457\nui read 1455\n"
          "panel render \"KALEIDON6: Live 3Dパス\" panel.png 1\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  EXPECT_EQ(outcome.output,
            "1440: \"\"\n1441: \"0.000\" disabled\n1439: \"\" position 0 disabled\n"
            "1434: \"変換前(xyz)\" checked disabled\n1435: \"変換後(XYZ)\" disabled\n1466: \"0.000\" disabled\n"
            "1440: \"角度(°):\"\n1444: \"サイクル:\"\n1443: \"\" position 1\n1448: \"\"\n1435: \"変換後(XYZ)\" checked\n"
            "1445: \"4000.000\"\n1443: \"\" position 20 focus\n"
            "1437: \"360.000\"\n1475: \"-20000.000\"\n"
            "1457: \"0.000\"\n1455: \"\" position 0 focus\n");
}

TEST_F(Path3DInHost, TheBundledScenarioWritesTheResultAndThePanel) {
  fs::create_directory_symlink(fs::path(KALEIDON_SOURCE_DIR) / "examples", dir() / "examples");
  fs::create_directory(dir() / "out");
  const HostOutcome outcome = run(ReadText(fs::path(KALEIDON_SOURCE_DIR) / "examples" / "path3d.kal"));
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  for (const char* file : {"path3d.svg", "path3d.png", "path3d.json", "path3d-panel.png"})
    EXPECT_FALSE(read(fs::path("out") / file).empty()) << file;
  const json result = document("out/path3d.json");
  int live = 0;
  for (const json& art : TopArt(result)) live += art["type"] == "plugin" ? 1 : 0;
  EXPECT_EQ(live, 12);
}

}  // namespace
