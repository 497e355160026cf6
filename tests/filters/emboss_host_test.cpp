// The emboss filter in the loaded KALEIDON.aip, driven by kaleidon-host as a user drives it: the
// panel from the menu, "適用" on a path, a group, a compound path and a clip group, undo and redo,
// release and expand, a recorded action replayed, values no panel gives from a replay, and the
// bundled scenario (a stored live object's and a preset file's: record_values_host_test.cpp).
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/filters/filter_host_support.h"

namespace {

namespace fs = std::filesystem;
using kaleidon::testing::ApplyToEach;
using kaleidon::testing::DataLine;
using kaleidon::testing::HoldsNull;
using kaleidon::testing::HostOutcome;
using kaleidon::testing::kFilledSources;
using kaleidon::testing::LiveObjectOf;
using kaleidon::testing::ReadText;
using kaleidon::testing::TopArt;
using kaleidon::testing::kSourceKinds;
using nlohmann::json;

constexpr char kOpenEmbossPanel[] = "menu \"Live エンボス\"\nui target \"KALEIDON6: Live エンボス\"\n";

class EmbossInHost : public kaleidon::testing::FilterHostTest {
 protected:
  const char* sources() const override { return kFilledSources; }
};

TEST_F(EmbossInHost, ThePanelsApplyMakesALiveObjectOfEveryKindOfSourceThatUndoAndRedoTakeBackAndGive) {
  const HostOutcome outcome =
      run(ApplyToEach(kOpenEmbossPanel, kSourceKinds) + "save applied.json\ndump host.json\nundo\nsave undone.json\nredo\nsave redone.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const json applied = document("applied.json");
  struct Case {
    const char* name;
    std::size_t plainCopies;  // above the step copies' group
    std::size_t stepCopies;
  };
  // One light and one dark copy of each path, the plain copies above them.
  for (const Case& c : {Case{"path", 1, 2}, Case{"compound", 1, 2}, Case{"group", 2, 4}, Case{"clipped", 3, 6}}) {
    SCOPED_TRACE(c.name);
    const json* live = LiveObjectOf(applied, c.name);
    ASSERT_NE(live, nullptr);
    EXPECT_EQ((*live)["pluginGroup"], "KALEIDON4 Emboss  ver5 ");
    const bool single = c.plainCopies == 1;
    const json& holder = single ? (*live)["result"] : (*live)["result"]["children"][0];
    ASSERT_EQ(holder["children"].size(), c.plainCopies + 1);
    EXPECT_EQ(holder["children"].back()["children"].size(), c.stepCopies);
  }
  EXPECT_EQ(document("host.json")["undo"]["undoText"], "KALEIDON6: Live エンボス");
  EXPECT_EQ(LiveObjectOf(document("undone.json"), "clipped"), nullptr);
  EXPECT_NE(LiveObjectOf(document("undone.json"), "compound"), nullptr);
  const json redone = document("redone.json");
  ASSERT_NE(LiveObjectOf(redone, "clipped"), nullptr);
  EXPECT_EQ((*LiveObjectOf(redone, "clipped"))["result"], (*LiveObjectOf(applied, "clipped"))["result"]);
}

TEST_F(EmbossInHost, ReleaseGivesTheSourceBackAndExpandLeavesTheGeneratedArt) {
  const std::string applied = std::string("open sources.svg\n") + kOpenEmbossPanel +
                              "select path\nnotify selection\nui click 1421\nselect all\nnotify selection\n";
  ASSERT_EQ(run(applied + "ui click 1420\nsave released.json\n").status, 0);
  ASSERT_EQ(run(applied + "ui click 1419\nsave expanded.json\n").status, 0);
  const json released = document("released.json");
  EXPECT_EQ(LiveObjectOf(released, "path"), nullptr);
  EXPECT_EQ(TopArt(released)[3]["name"], "path");
  const json expanded = document("expanded.json");
  EXPECT_EQ(LiveObjectOf(expanded, "path"), nullptr);
  EXPECT_EQ(TopArt(expanded)[3]["type"], "path");
  EXPECT_EQ(TopArt(expanded)[4]["type"], "group");
  EXPECT_EQ(TopArt(expanded)[4]["children"].size(), 2u);
}

// Values that are none end the replay with the plug-in's error; numbers no panel offers are kept as
// the filter defines them (steps below 1 make the plain copy alone, a style outside the list makes
// light and dark copies), but a contrast is held to the range of inks.
TEST_F(EmbossInHost, AReplayKeepsWhatTheFilterDefinesAndRefusesWhatIsNone) {
  struct Case {
    const char* keys;
    const char* offset;
    const char* steps;
    std::size_t copies;  // step copies
  };
  for (const Case& c : {Case{"emSt=1:明部のみ cntr=40#Prc ofst=2#Pxl angl=90#Ang rvrs=1 step=2", "C\t2.000000", "F\t2", 2},
                        Case{"emSt=0 cntr=400#Prc ofst=-4#Pxl angl=720#Ang rvrs=0 step=0", "C\t-4.000000", "F\t0", 0},
                        Case{"emSt=7 cntr=-1e9#Prc ofst=1e9#Pxl angl=-1e9#Ang rvrs=0 step=-1000000000",
                             "C\t1000000000.000000", "F\t-1000000000", 0},
                        Case{"emSt=-2 cntr=40#Prc ofst=2#Pxl angl=90#Ang rvrs=0 step=1", "C\t2.000000", "F\t1", 2}}) {
    SCOPED_TRACE(c.keys);
    const HostOutcome outcome = run(std::string("open sources.svg\nselect path\naction KdN4_Emboss_Action ") +
                                    c.keys + "\nsave replayed.json\n");
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    const json replayed = document("replayed.json");
    EXPECT_EQ(DataLine(replayed, "path", "C"), c.offset);
    EXPECT_EQ(DataLine(replayed, "path", "F"), c.steps);
    const json* live = LiveObjectOf(replayed, "path");
    ASSERT_NE(live, nullptr);
    EXPECT_EQ((*live)["result"]["children"][1]["children"].size(), c.copies);
    EXPECT_FALSE(HoldsNull(replayed));
  }
  for (const char* keys : {"emSt=0 cntr=nan#Prc ofst=2 angl=0#Ang rvrs=0 step=2",
                           "emSt=0 cntr=40#Prc ofst=2 angl=inf#Ang rvrs=0 step=2",
                           "emSt=0 cntr=40#Prc ofst=2 angl=0#Ang rvrs=0"}) {
    SCOPED_TRACE(keys);
    const HostOutcome outcome =
        run(std::string("open sources.svg\nselect path\naction KdN4_Emboss_Action ") + keys + "\nsave out.json\n");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.errors.find("action KdN4_Emboss_Action: the plug-in answered"), std::string::npos)
        << outcome.errors;
    EXPECT_FALSE(fs::exists(dir() / "out.json"));
  }
}

TEST_F(EmbossInHost, TheBundledScenarioWritesTheResultAndThePanel) {
  fs::create_directory_symlink(fs::path(KALEIDON_SOURCE_DIR) / "examples", dir() / "examples");
  fs::create_directory(dir() / "out");
  const HostOutcome outcome = run(ReadText(fs::path(KALEIDON_SOURCE_DIR) / "examples" / "emboss.kal"));
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  for (const char* file : {"emboss.svg", "emboss.png", "emboss.json", "emboss-panel.png"})
    EXPECT_FALSE(read(fs::path("out") / file).empty()) << file;
}

}  // namespace
