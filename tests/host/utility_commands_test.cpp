// kaleidon-host as a user meets the view's guides and the menu command that opens the panel of the
// selected live object, offering first to convert a live object of the previous format.
#include <cstring>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/host_script.h"
#include "tests/support/json_text.h"

namespace {

using kaleidon::testing::HostOutcome;
using kaleidon::testing::ParseJson;

// The single quotes are part of the constant, so it drops into a script line as one quoted word,
// as the menu names in these scripts are quoted.
constexpr char kBorderPanel[] = "'KALEIDON6: Live ボーダー'";
// A 100 by 100 document with one red square whose id, "square", is the name that `select square`
// uses in the scripts below.
constexpr char kSquare[] =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
    "<rect id=\"square\" x=\"10\" y=\"10\" width=\"40\" height=\"40\" fill=\"#ff0000\"/></svg>\n";

using UtilityCommands = kaleidon::testing::HostScriptTest;

// Guides begin shown and follow each hide and show; a second `new` starts shown again although
// they were hidden just before, so the setting is held per document and not carried from one
// document to the next.
TEST_F(UtilityCommands, TheGuidesAreShownUntilTheUserHidesThem) {
  const HostOutcome outcome = run("new\n"
                                  "guides expect shown\n"
                                  "guides hide\n"
                                  "guides expect hidden\n"
                                  "guides show\n"
                                  "guides expect shown\n"
                                  "guides hide\n"
                                  "new\n"
                                  "guides expect shown\n"
                                  "dump host.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  // The dump comes after all the toggles, so an empty undo text shows that none of them was
  // recorded as an undo step.
  EXPECT_EQ(ParseJson(read("host.json"))["undo"]["undoText"], "") << "a view setting, no undo step";
}

TEST_F(UtilityCommands, MistakenGuidesCommandsStopTheScriptAtTheirLine) {
  struct Case {
    std::string script;
    std::string message;
  };
  const Case cases[] = {
      {"guides show\n", "script.kal:1: no document is open"},
      {"new\nguides hide\nguides expect shown\n", "script.kal:3: the guides are hidden"},
      {"new\nguides blink\n", "script.kal:2: no guides command \"blink\""},
      {"new\nguides show now\n", "script.kal:2: usage: guides show"},
      {"new\nguides expect seen\n", "script.kal:2: usage: guides expect shown|hidden"},
  };
  for (const Case& c : cases) {
    const HostOutcome outcome = run(c.script);
    // Every case must end the run with status 1, not merely report a problem and go on.
    EXPECT_EQ(outcome.status, 1) << c.script;
    // A substring search, because the error output may hold more than the one message.
    EXPECT_NE(outcome.errors.find(c.message), std::string::npos) << c.script << "\n" << outcome.errors;
  }
}

// The first steps are the same that, in the conversion test below, leave a live border object in
// the saved file; then the edit command opens nothing with nothing selected, opens the panel with
// everything selected, and leaves it shown when given again.
TEST_F(UtilityCommands, TheSelectedLiveObjectsPanelOpensFromTheMenu) {
  write("square.svg", kSquare);
  const std::string panel = kBorderPanel;
  const HostOutcome outcome = run("open square.svg\n"
                                  "menu 'Live ボーダー'\n"
                                  "ui target " + panel + "\n"
                                  "select square\n"
                                  "notify selection\n"
                                  "ui click 1421\n"
                                  "menu 'Live ボーダー'\n"
                                  "panel expect " + panel + " hidden\n"
                                  "select none\n"
                                  "menu '選択Liveオブジェクトの編集'\n"
                                  "panel expect " + panel + " hidden\n"
                                  "select all\n"
                                  "menu '選択Liveオブジェクトの編集'\n"
                                  "panel expect " + panel + " shown\n"
                                  "menu '選択Liveオブジェクトの編集'\n"
                                  "panel expect " + panel + " shown\n"
                                  "dump host.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  // No alert at all: a live object of the current format opens in its panel without the conversion
  // question.
  EXPECT_EQ(ParseJson(read("host.json"))["alerts"], nlohmann::json::array());
}

// The two spaces and the trailing space are part of the text searched for, so a match needs them
// exactly.
constexpr char kCurrentGroup[] = "\"KALEIDON4 Border  ver5 \"";
constexpr char kPreviousGroup[] = "\"KALEIDON4 Border  ver4.5 for Win AICS6\"";

// A live border object of the previous format, as a document saved by the previous version holds it.
std::string WithPreviousFormatGroup(std::string saved) {
  // Only the first occurrence is replaced.
  const std::size_t at = saved.find(kCurrentGroup);
  EXPECT_NE(at, std::string::npos) << saved;
  // When the group is absent, the failure is recorded above and the text is returned as it came,
  // so the test goes on and fails again at its own checks.
  return at == std::string::npos ? saved : saved.replace(at, std::strlen(kCurrentGroup), kPreviousGroup);
}

TEST_F(UtilityCommands, ALiveObjectOfThePreviousFormatIsConvertedWhenTheUserAgrees) {
  write("square.svg", kSquare);
  // This run only builds the input: it makes a live border on the square and saves it with the
  // current-format group, and the test cannot go on if it fails.
  ASSERT_EQ(run("open square.svg\nselect square\nmenu 'Live ボーダー'\nui target " + std::string(kBorderPanel) +
                "\nnotify selection\nui click 1421\nsave live.json\n")
                .status,
            0);
  // The saved text is rewritten so that the second run opens a document holding the previous
  // format.
  write("old.json", WithPreviousFormatGroup(read("live.json")));

  const std::string panel = kBorderPanel;
  // Each `answer` comes before the menu command that asks, giving its reply: no first, then yes,
  // with a save after each so both outcomes can be read back.
  const HostOutcome outcome = run("open old.json\n"
                                  "select all\n"
                                  "answer no\n"
                                  "menu '選択Liveオブジェクトの編集'\n"
                                  "save declined.json\n"
                                  "answer yes\n"
                                  "menu '選択Liveオブジェクトの編集'\n"
                                  "panel expect " + panel + " shown\n"
                                  "save converted.json\n"
                                  "dump host.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  // Declining leaves the previous-format group in the document.
  EXPECT_NE(read("declined.json").find(kPreviousGroup), std::string::npos) << "declined: kept";
  // Agreeing replaces it: the previous group text is gone and the current one is present.
  EXPECT_EQ(read("converted.json").find(kPreviousGroup), std::string::npos);
  EXPECT_NE(read("converted.json").find(kCurrentGroup), std::string::npos);
  const nlohmann::json alerts = ParseJson(read("host.json"))["alerts"];
  // Two alerts, one for each time the edit command met the old object, whichever answer was given.
  ASSERT_EQ(alerts.size(), 2u) << alerts.dump();
  for (const auto& alert : alerts) EXPECT_NE(alert.dump().find("KALEIDON6用にコンバートします"), std::string::npos);
}

}  // namespace
