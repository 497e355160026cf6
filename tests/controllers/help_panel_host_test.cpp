// The help panel in the loaded KALEIDON.aip, worked through kaleidon-host: the "?" button and the
// help menu item open their pages, the view's buttons move through the pages, the browser button
// asks before it hands the page to the shell, and a page that is missing is reported.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/host_script.h"
#include "tests/support/json_text.h"

namespace {

namespace fs = std::filesystem;
using kaleidon::testing::AlertLine;
using kaleidon::testing::HostOutcome;
using kaleidon::testing::ParseJson;
using nlohmann::json;

constexpr char kHelpTarget[] = "ui target \"KALEIDON6: ヘルプ\"\n";
constexpr char kBorderHelp[] = "menu \"Live ボーダー\"\nui target \"KALEIDON6: Live ボーダー\"\nui click 1055\n";
constexpr char kBrowserWarning[] =
    "ブラウザ・アプリケーションで KALEIDON6 のヘルプ（ローカルファイル）を開きます。\n"
    "語句の検索や関連ページの並列表示などにご利用ください。";
constexpr char kMissingFile[] = "KALEIDON6に必要なファイルが見つかりません。\nマニュアルに従ってインストールし直してください。";

class HelpInHost : public kaleidon::testing::HostScriptTest {
 protected:
  // `errors`: the lines of the alerts the plug-in shows (AlertLine), printed as they come up.
  HostOutcome runChecked(const std::string& script, const std::string& options = "", const std::string& errors = "") {
    const HostOutcome outcome = run(script, options);
    EXPECT_EQ(outcome.status, 0) << outcome.errors;
    EXPECT_EQ(outcome.errors, errors);
    return outcome;
  }
};

TEST_F(HelpInHost, TheHelpMenuOpensTheIndexAndTheBorderPanelsButtonItsPage) {
  const HostOutcome outcome = runChecked(std::string("new\nmenu ヘルプ\n") + kHelpTarget + "ui read 1960\n" +
                                         kBorderHelp + kHelpTarget + "ui read 1960\ndump host.json\n");
  EXPECT_EQ(outcome.output,
            "1960: \"\" page \"index.html\" title \"KALEIDON6 ヘルプ 目次\"\n"
            "1960: \"\" page \"live_border.html\" title \"Live ボーダー\"\n");
  // The panel starts at the view's size and grows to five times its width and four its height.
  const json host = ParseJson(read("host.json"));
  for (const json& panel : host["panels"]) {
    if (panel["id"] != "__ZvBT_KALEIDON4Help_v46_PrefsPrefix__") continue;
    EXPECT_EQ(panel["title"], "KALEIDON6: ヘルプ");
    EXPECT_EQ(panel["size"], panel["minimumSize"]);
    EXPECT_EQ(panel["maximumSize"][0].get<double>(), 5 * panel["minimumSize"][0].get<double>());
    EXPECT_EQ(panel["maximumSize"][1].get<double>(), 4 * panel["minimumSize"][1].get<double>());
    EXPECT_EQ(panel["flyout"].size(), 1u);
  }
}

TEST_F(HelpInHost, TheViewsButtonsGoToTheIndexBackAndForward) {
  const HostOutcome outcome =
      runChecked(std::string("new\n") + kBorderHelp + kHelpTarget + "ui link 1960 0\nui read 1960\nui click 1921\n" +
                 "ui read 1960\nui click 1922\nui read 1960\nui click 1921\nui click 1770\nui read 1960\n" +
                 "ui click 1922\nui read 1960\nui click 1771\n");
  EXPECT_EQ(outcome.output,
            "1960: \"\" page \"index.html\" title \"KALEIDON6 ヘルプ 目次\"\n"
            "1960: \"\" page \"live_border.html\" title \"Live ボーダー\"\n"
            "1960: \"\" page \"index.html\" title \"KALEIDON6 ヘルプ 目次\"\n"
            "1960: \"\" page \"index.html\" title \"KALEIDON6 ヘルプ 目次\"\n"
            "1960: \"\" page \"index.html\" title \"KALEIDON6 ヘルプ 目次\"\n");
}

// The page scrolls as a browser's does: the wheel three blocks a notch, the keys once the view has
// the focus, never past the last block; the drawing follows, and another page starts at its top.
TEST_F(HelpInHost, ThePageScrollsByTheWheelAndTheKeys) {
  const HostOutcome outcome = runChecked(
      std::string("new\nmenu ヘルプ\n") + kHelpTarget + "ui page 1960\nui render top.png\nui wheel 1960 -2\nui read 1960\n" +
      "ui render scrolled.png\nui wheel 1960 1\nui read 1960\nui click 1960 5 5\nui key Down\nui read 1960\n" +
      "ui key PageDown\nui read 1960\nui key End\nui read 1960\nui wheel 1960 -5\nui read 1960\nui key Home\n" +
      "ui read 1960\nui wheel 1960 -1\nui link 1960 0\nui read 1960\n");
  std::istringstream lines(outcome.output);
  std::string line;
  int blocks = 0;
  std::vector<std::string> reads;
  while (std::getline(lines, line)) {
    if (line.starts_with("1960: ")) reads.push_back(line);
    else if (!line.starts_with("file: ") && !line.starts_with("title: ") && !line.starts_with("link ")) ++blocks;
  }
  const std::string index = "1960: \"\" page \"index.html\" title \"KALEIDON6 ヘルプ 目次\"";
  const std::string last = " scrolled to block " + std::to_string(blocks - 1);
  ASSERT_GT(blocks, 20);
  EXPECT_EQ(reads, (std::vector<std::string>{index + " scrolled to block 6", index + " scrolled to block 3",
                                             index + " scrolled to block 4 focus", index + " scrolled to block 14 focus",
                                             index + last + " focus", index + last + " focus", index + " focus",
                                             "1960: \"\" page \"kaleidon6_features.html\" title \"KALEIDON6 の機能\" focus"}));
  EXPECT_NE(read("top.png"), read("scrolled.png"));
}

TEST_F(HelpInHost, TheBrowserButtonAsksOnceAndHandsTheWholeHelpToTheShell) {
  runChecked(std::string("new\nmenu ヘルプ\n") + kHelpTarget + "answer cancel ok!\nui click 1772\nui click 1772\n" +
                 "ui click 1772\nui click 1772 alt ctrl\ndump host.json\n",
             "", AlertLine("ok/cancel", kBrowserWarning, "cancel") + AlertLine("ok/cancel", kBrowserWarning, "ok"));
  const json host = ParseJson(read("host.json"));
  std::vector<std::string> asked;
  for (const json& alert : host["alerts"]) asked.push_back(alert["answer"]);
  for (const json& alert : host["alerts"]) EXPECT_EQ(alert["text"], kBrowserWarning);
  EXPECT_EQ(asked, (std::vector<std::string>{"cancel", "ok"}));
  // Without a default browser in the registry the page's URL goes to the shell, once per OK.
  ASSERT_EQ(host["shell"].size(), 2u);
  for (const json& request : host["shell"]) {
    EXPECT_EQ(request["verb"], "open");
    EXPECT_TRUE(request["file"].get<std::string>().starts_with("file://"));
    EXPECT_TRUE(request["file"].get<std::string>().ends_with("/KALEIDON6_Help/batchview.html"));
  }
}

TEST_F(HelpInHost, AMissingHelpPageIsReportedAndTheViewKeepsItsPage) {
  // The plug-in installed without its help folder.
  const fs::path bin(KALEIDON_BUILD_BIN);
  fs::create_directories(dir() / "plugin");
  fs::copy_file(bin / "KALEIDON.aip", dir() / "plugin" / "KALEIDON.aip");
  fs::copy(bin / "KALEIDON6_Default_Settings", dir() / "plugin" / "KALEIDON6_Default_Settings");
  const std::string missing = AlertLine("error", kMissingFile);
  const HostOutcome outcome = runChecked(std::string("new\n") + kBorderHelp + kHelpTarget + "ui read 1960\n" +
                                             "ui click 1770\ndump host.json\n",
                                         "--plugin plugin/KALEIDON.aip", missing + missing);
  EXPECT_EQ(outcome.output, "1960: \"\" page \"\" title \"\" not found\n");
  std::vector<std::string> alerts;
  const json host = ParseJson(read("host.json"));
  for (const json& alert : host["alerts"]) alerts.push_back(alert["text"]);
  EXPECT_EQ(alerts, std::vector<std::string>(2, kMissingFile)) << host.dump(1);
}

}  // namespace
