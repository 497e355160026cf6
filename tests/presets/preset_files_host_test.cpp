// Preset files as a user of kaleidon-host meets them: the border panel's flyout lists the presets
// of its file, and a "Last Setting" that cannot be kept is told with the preset-file alert.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/host_script.h"

namespace {

namespace fs = std::filesystem;
using kaleidon::testing::HostOutcome;
using kaleidon::testing::ShellQuoted;
using nlohmann::json;

constexpr char kPanel[] = "'KALEIDON6: Live ボーダー'";
constexpr char kPresetFileAlert[] =
    "プリセットファイルが見つからないか壊れている可能性があります。Illustratorを再起動するとプリセットファイルを"
    "初期化できます。\n解決しなければヘルプの「プリセットファイル」のページをお読みください。［KALEIDON6］";
constexpr char kOlderSignature[] = "<KALEIDON4 v4.2 Produced by ORVIK GRAPHICS ENGINEERING Corp. (C)2007>";
constexpr char kCurrentSignature[] = "<KALEIDON4 v4.5 Produced by ORVIK GRAPHICS ENGINEERING Corp. (C)2013>";

// Each test has a user profile folder of its own, filled by a first run.
class PresetFilesInHost : public kaleidon::testing::HostScriptTest {
 protected:
  void SetUp() override {
    HostScriptTest::SetUp();
    if (HasFatalFailure()) return;
    fs::create_directory(dir() / "profile");
    const HostOutcome outcome = runWithProfile("new\nmenu 'Live ボーダー'\n");
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    ASSERT_TRUE(fs::exists(presetFile()));
  }

  HostOutcome runWithProfile(const std::string& script) const {
    return run(script, "--settings " + ShellQuoted((dir() / "profile").string()));
  }
  fs::path presetFile() const { return dir() / "profile" / "KALEIDON6 User Settings" / "KALEIDON4_PST_Border.txt"; }
};

TEST_F(PresetFilesInHost, ASettingThatCannotBeKeptIsTold) {
  // A file larger than the disk has room for: rewriting it fails as on a full disk.
  std::string padded = read(presetFile());
  const std::string last = padded.substr(padded.find("$\tLast Setting\r\n"));
  const std::string fields = last.substr(last.find("\r\n") + 2);
  for (int i = 0; padded.size() < (std::size_t{3} << 20); ++i)
    padded += "$\tpad " + std::to_string(i) + "\r\n" + fields + "Z\t" + std::string(30000, '0') + "\r\n";
  write(presetFile(), padded);
  const std::string before = read(presetFile());
  launcher_ = "trap '' XFSZ; ulimit -f 2048; ";
  const HostOutcome outcome = runWithProfile("new\n"
                                             "menu 'Live ボーダー'\n"
                                             "ui target " + std::string(kPanel) + "\n"
                                             "ui click 1589\n"  // the shadow: a setting to keep
                                             "menu 'Live エンボス'\n"  // the border's controller goes
                                             "dump state.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const json alerts = json::parse(read("state.json"))["alerts"];
  ASSERT_EQ(alerts.size(), 1u) << alerts.dump();
  EXPECT_EQ(alerts[0]["text"], kPresetFileAlert);
  EXPECT_EQ(read(presetFile()), before);
}

// A file of the older format whose one name holds bytes of no character, beside a name of 60,000
// characters: every name is listed, the damaged one as far as it converts, and the file is written
// in the current format when the panel's controller keeps its "Last Setting".
TEST_F(PresetFilesInHost, AnOlderFileWithADamagedNameListsEveryPreset) {
  const std::string current = read(presetFile());
  const size_t last = current.find("$\tLast Setting\r\n");
  ASSERT_NE(last, std::string::npos);
  const std::string fields = current.substr(last + 16);
  const std::string header = current.substr(0, current.find("$\t"));
  // In the platform code page: "テスト", "テ" 0x81 " スト" (0x81 begins no character there), "ﾊﾝｶｸ".
  const std::string names[] = {"\x83\x65\x83\x58\x83\x67", "\x83\x65\x81\x20\x83\x58\x83\x67",
                               "\xCA\xDD\xB6\xB8"};
  std::string longName;
  for (int i = 0; i < 30000; ++i) longName += "a\x83\x41";  // "aア"
  std::string older = kOlderSignature + header.substr(69) + current.substr(header.size());
  for (const std::string& name : names) older += "$\t" + name + "\r\n" + fields;
  older += "$\t" + longName + "\r\n" + fields;
  write(presetFile(), older);

  // The flyout as listed: a converted name is cut at 510 bytes, a name of the current format at
  // 1530, each between whole characters.
  const auto listed = [](int pairs) {
    std::string items = "  4: -\n  7: \"テスト\"\n  8: \"テ\uFFFD スト\"\n  9: \"ﾊﾝｶｸ\"\n  10: \"";
    for (int i = 0; i < pairs; ++i) items += "aア";
    return items + "a\"\n  5: -\n";
  };
  const std::string script = "new\nmenu 'Live ボーダー'\npanel list\n";
  HostOutcome outcome = runWithProfile(script);
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  EXPECT_NE(outcome.output.find(listed(127)), std::string::npos) << outcome.output;
  EXPECT_EQ(read(presetFile()).substr(0, 69), kCurrentSignature);

  outcome = runWithProfile(script);
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  EXPECT_NE(outcome.output.find(listed(382)), std::string::npos) << outcome.output;
}

}  // namespace
