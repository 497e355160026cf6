// kaleidon-host's commands for the user's tools, filter and effects and for the host's
// notifications, run as a user runs them against the built plug-in.
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "tests/support/host_script.h"
#include "tests/support/json_text.h"

namespace {

using kaleidon::testing::HostOutcome;
using kaleidon::testing::ParseJson;

// Each test's scripts run against the built plug-in. Dump parses host.json, which exists only
// after a run whose script ends in a "dump host.json" line, so it is called only after such a run.
class HostCommands : public kaleidon::testing::HostScriptTest {
 protected:
  nlohmann::json Dump() const { return ParseJson(read("host.json")); }
};

TEST_F(HostCommands, DriveTheToolsTheFilterAndTheNotifications) {
  write("line.svg", R"(<svg xmlns="http://www.w3.org/2000/svg"><path id="line" d="M 0 0 L 50 0"/></svg>)");
  // The script opens the one-path document, selects it, sets ruler unit code 2, drags with the
  // lens tool while alt is held, opens that tool's options and then drops the tool. Recording is
  // turned on before the filter line so that the filter is the one recorded action. The path is
  // selected again and a click is queued, both ahead of the filter line.
  const HostOutcome outcome = run("open line.svg\n"
                                  "notify opened\n"
                                  "select line\n"
                                  "units 2\n"
                                  "tool 'KALEIDON6: レンズ ツール'\n"
                                  "drag 0 0 30 -20 3 alt\n"
                                  "tool 'KALEIDON6: レンズ ツール' options\n"
                                  "tool none\n"
                                  "recording on\n"
                                  "menu-update\n"
                                  "notify selection\n"
                                  "notify changed\n"
                                  "select line\n"
                                  "ui queue click 1\n"
                                  "filter 'ZvBT Fractalize Filter'\n"
                                  "dump host.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const nlohmann::json dump = Dump();
  // The undo text is the filter's title, so the filter made the last undo step of the script.
  EXPECT_EQ(dump["undo"]["undoText"], "KALEIDON6: フラクタル化 フィルター");
  // An empty array means that no step of the script raised an alert.
  EXPECT_EQ(dump["alerts"], nlohmann::json::array());
  // The recorded filter is the line that replays it.
  const nlohmann::json& recorded = dump["plugin"]["recordedActions"];
  ASSERT_EQ(recorded.size(), 1u);
  const std::string line = recorded[0];
  // rfind from position 0 can match only at the start, so this checks that the line begins with
  // the action's name and a space.
  EXPECT_EQ(line.rfind("action KdN4_Fractalize_Action ", 0), 0u) << line;
  EXPECT_NE(line.find(" gene="), std::string::npos) << line;
  // The replay script opens and selects the same path itself, so the recorded line runs again on
  // the input it was recorded on.
  const HostOutcome replayed = run("open line.svg\nselect line\n" + line + "\n");
  EXPECT_EQ(replayed.status, 0) << line << "\n" << replayed.errors;
}

TEST_F(HostCommands, ReportWhatCannotBeDone) {
  // Each pair is a script and a fragment of the error it must report. Every script starts with
  // "new", so a document exists and the failure comes from the second line. Unit code 12 is one
  // past the allowed 1..11.
  const std::pair<const char*, const char*> cases[] = {
      {"new\ntool nothing\n", "no tool named \"nothing\""},
      {"new\ndrag 0 0 1 1\n", "no tool of the plug-in is selected"},
      {"new\nfilter nothing\n", "no filter named \"nothing\""},
      {"new\neffect KALEIDON4\n", "nothing is selected"},
      {"new\nnotify nothing\n", "no notification \"nothing\""},
      {"new\nunits 12\n", "UNITS must be a ruler unit code 1..11"},
      {"new\nrecording maybe\n", "recording takes on or off"},
  };
  for (const auto& [script, message] : cases) {
    const HostOutcome outcome = run(script);
    // Each refusal ends the run with status 1. Only the fragment is looked for, so the rest of the
    // error text may change freely.
    EXPECT_EQ(outcome.status, 1) << script;
    EXPECT_NE(outcome.errors.find(message), std::string::npos) << script << outcome.errors;
  }
}

// The effects' dialogs are not built yet: applying an effect ends as cancelled.
TEST_F(HostCommands, AnEffectWhoseDialogIsCancelledStopsTheScript) {
  // KALEIDON_SOURCE_DIR is joined to the string literals around it by adjacent-literal
  // concatenation. The quotes inside the script keep the path one argument.
  const HostOutcome outcome = run("open '" KALEIDON_SOURCE_DIR "/examples/shapes.svg'\nselect all\neffect KALEIDON4\n");
  EXPECT_EQ(outcome.status, 1);
  // The plug-in's 'STOP' answer is reported as a failure of the effect line, and the run stops
  // there with status 1.
  EXPECT_NE(outcome.errors.find("effect \"KALEIDON4\": the plug-in answered 'STOP'"), std::string::npos)
      << outcome.errors;
}

}  // namespace
