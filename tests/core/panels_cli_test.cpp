// The path-generator panel as a user of kaleidon-host meets it: the filter's menu item opens it and
// toggles it, and its flyout and controls answer.
#include <string>

#include "tests/support/host_script.h"

namespace {

using kaleidon::testing::HostOutcome;

// The panel's title, single-quoted so that the script reads it as one argument even though it
// contains a space.
constexpr char kPanel[] = "'KALEIDON6: Live ボーダー'";

using PanelsOnTheCommandLine = kaleidon::testing::HostScriptTest;

TEST_F(PanelsOnTheCommandLine, TheMenuItemOpensAndTogglesThePanel) {
  const std::string panel = kPanel;
  // The menu item toggles the panel: the first choice shows it, the second hides it and the third
  // shows it again, after which it is moved, listed and rendered.
  const HostOutcome outcome = run("new\n"
                              "menu 'Live ボーダー'\n"
                              "panel expect " + panel + " shown\n"
                              "menu 'Live ボーダー'\n"
                              "panel expect " + panel + " hidden\n"
                              "menu 'Live ボーダー'\n"
                              "panel expect " + panel + " shown\n"
                              "panel move " + panel + " 400 300\n"
                              "panel list\n"
                              "panel render " + panel + " panel.png\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  // Positions are relative to where the host puts new panels, (48, 96) on the screen.
  EXPECT_NE(outcome.output.find("__ZvBT_KALEIDON4PG_v46_PrefsPrefix__ \"KALEIDON6: Live ボーダー\" shown at 352 204"),
            std::string::npos)
      << outcome.output;
  // The flyout as printed by the list command: one line per item with its index and either a
  // quoted label or "-" for a separator.
  EXPECT_NE(outcome.output.find("  1: \"初期設定\"\n  2: -\n  3: \"プリセットを編集...\"\n  4: -\n  5: -\n"
                                "  6: \"このプラグインについて...\"\n"),
            std::string::npos)
      << outcome.output;
  // The rendered file must begin with the eight-byte PNG signature.
  EXPECT_EQ(read("panel.png").substr(0, 8), "\x89PNG\r\n\x1a\n");
}

TEST_F(PanelsOnTheCommandLine, TheFlyoutAndTheControlsAnswerTheUser) {
  const std::string panel = kPanel;
  // Chooses a flyout item, targets the panel's controls, reads control 1421, clicks control 1418
  // and reads it, then dumps the host state to a file.
  const HostOutcome outcome = run("new\n"
                              "menu 'Live ボーダー'\n"
                              "panel flyout " + panel + " 初期設定\n"
                              "ui target " + panel + "\n"
                              "ui read 1421\n"
                              "ui click 1418\n"
                              "ui read 1418\n"
                              "dump state.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  // Nothing is selected: Apply waits for art; the live-update box was unticked by the click.
  EXPECT_NE(outcome.output.find("1421: \"適用\" disabled"), std::string::npos) << outcome.output;
  EXPECT_NE(outcome.output.find("1418: \"ライブアップデート\" focus\n"), std::string::npos) << outcome.output;
  const std::string state = read("state.json");
  // The dumped state holds the panel's key, and the number 19000 must appear somewhere in it.
  EXPECT_NE(state.find("\"__ZvBT_KALEIDON4PG_v46_PrefsPrefix__\""), std::string::npos);
  EXPECT_NE(state.find("19000"), std::string::npos);
}

// Each faulty script must exit with status 1 and report its failure as the script name, the line
// number and a message.
TEST_F(PanelsOnTheCommandLine, MistakesStopTheScriptAtTheirLine) {
  struct Case {
    std::string script;
    std::string message;
  };
  const Case cases[] = {
      {"new\npanel show nobody\n", "script.kal:2: no panel \"nobody\""},
      {"new\nmenu 'Live ボーダー'\npanel flyout " + std::string(kPanel) + " nothing\n",
       "script.kal:3: panel \"KALEIDON6: Live ボーダー\" has no flyout item \"nothing\""},
      {"new\nmenu 'Live ボーダー'\nmenu 'Live ボーダー'\npanel expect " + std::string(kPanel) + " shown\n",
       "script.kal:4: panel \"" + std::string("KALEIDON6: Live ボーダー") + "\" is hidden"},
      {"new\npanel spin\n", "script.kal:2: no panel command \"spin\""},
  };
  for (const Case& c : cases) {
    const HostOutcome outcome = run(c.script);
    EXPECT_EQ(outcome.status, 1) << c.script;
    EXPECT_NE(outcome.errors.find(c.message), std::string::npos) << c.script << "\n" << outcome.errors;
  }
}

}  // namespace
