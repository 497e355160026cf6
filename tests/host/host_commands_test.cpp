// kaleidon-host's commands for the user's tools, filter and effects and for the host's
// notifications, run as a user runs them against the built plug-in.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

const fs::path kHost = fs::path(KALEIDON_BUILD_BIN) / "kaleidon-host";

class HostCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "kaleidon-host-commands-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the script in the test's folder; answers the exit status and keeps what it wrote to stderr.
  int Run(const std::string& script) {
    std::ofstream(dir_ / "script.kal", std::ios::binary) << script;
    const std::string command =
        "cd '" + dir_.string() + "' && '" + kHost.string() + "' script.kal 2> errors.txt > /dev/null";
    const int raw = std::system(command.c_str());
    std::ifstream in(dir_ / "errors.txt");
    std::ostringstream text;
    text << in.rdbuf();
    errors_ = text.str();
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  nlohmann::json Dump() { return nlohmann::json::parse(std::ifstream(dir_ / "host.json")); }

  fs::path dir_;
  std::string errors_;
};

TEST_F(HostCommands, DriveTheToolsTheFilterAndTheNotifications) {
  ASSERT_EQ(Run("new\n"
                "notify opened\n"
                "units 2\n"
                "tool 'KALEIDON6: レンズ ツール'\n"
                "drag 0 0 30 -20 3 alt\n"
                "tool 'KALEIDON6: レンズ ツール' options\n"
                "tool none\n"
                "recording on\n"
                "menu-update\n"
                "notify selection\n"
                "notify changed\n"
                "filter 'ZvBT Fractalize Filter'\n"
                "dump host.json\n"),
            0)
      << errors_;
  const nlohmann::json dump = Dump();
  EXPECT_EQ(dump["undo"]["undoText"], "KALEIDON6: フラクタル化 フィルター");
  EXPECT_EQ(dump["alerts"], nlohmann::json::array());
}

TEST_F(HostCommands, ReportWhatCannotBeDone) {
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
    EXPECT_EQ(Run(script), 1) << script;
    EXPECT_NE(errors_.find(message), std::string::npos) << script << errors_;
  }
}

// The effects' dialogs are not built yet: applying an effect ends as cancelled.
TEST_F(HostCommands, AnEffectWhoseDialogIsCancelledStopsTheScript) {
  EXPECT_EQ(Run("open '" KALEIDON_SOURCE_DIR "/examples/shapes.svg'\nselect all\neffect KALEIDON4\n"), 1);
  EXPECT_NE(errors_.find("effect \"KALEIDON4\": the plug-in answered 'STOP'"), std::string::npos) << errors_;
}

}  // namespace
