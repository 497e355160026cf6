// Preset files as a user of kaleidon-host meets them: the border panel's flyout lists the presets
// of its file, a "Last Setting" that cannot be kept is told with the preset-file alert, a file
// written again keeps its mode, what is no file under a preset file's name is left and named, and
// the folder's lock is waited for a while and refused when it cannot serve.
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/host_script.h"
#include "tests/support/json_text.h"

namespace {

namespace fs = std::filesystem;
using kaleidon::testing::AlertLine;
using kaleidon::testing::HostOutcome;
using kaleidon::testing::ParseJson;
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
  fs::path presetFolder() const { return dir() / "profile" / "KALEIDON6 User Settings"; }
  fs::path presetFile() const { return presetFolder() / "KALEIDON4_PST_Border.txt"; }

  // Every preset file of the folder with its bytes (the lock left out).
  std::map<std::string, std::string> presetFiles() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(presetFolder()))
      if (entry.path().filename() != ".kaleidon.lock" && entry.is_regular_file())
        files[entry.path().filename().string()] = read(entry.path());
    return files;
  }
};

// A scenario that changes the border's "Last Setting": the shadow clicked, and the panel's
// controller gone with the emboss panel.
constexpr char kChangeASetting[] = "new\n"
                                   "menu 'Live ボーダー'\n"
                                   "ui target 'KALEIDON6: Live ボーダー'\n"
                                   "ui click 1589\n"
                                   "menu 'Live エンボス'\n";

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
  const json alerts = ParseJson(read("state.json"))["alerts"];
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

// A preset file only its owner may read stays so when a setting is kept in it, and stays its
// owner's and group's.
TEST_F(PresetFilesInHost, APrivatePresetFileStaysPrivate) {
  const std::string before = read(presetFile());
  fs::permissions(presetFile(), fs::perms::owner_read | fs::perms::owner_write);
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chown(presetFile().c_str(), 65534, 65534), 0);
  }
  const HostOutcome outcome = runWithProfile(kChangeASetting);
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  EXPECT_NE(read(presetFile()), before);
  struct stat status {};
  ASSERT_EQ(stat(presetFile().c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0600u);
  if (root) {
    EXPECT_EQ(status.st_uid, 65534u);
    EXPECT_EQ(status.st_gid, 65534u);
  }
}

// A FIFO or a folder where a preset file belongs is left as it is, and the user is told its name once
// and the preset-file alert once; the other files are kept, and a settings file that is no file stops the run naming it.
TEST_F(PresetFilesInHost, WhatIsNoFileWhereAPresetFileBelongsIsLeftAndNamed) {
  const fs::path prefs = presetFolder() / "KALEIDON6_PST_Prefs.txt";
  fs::remove(presetFile());
  ASSERT_EQ(mkfifo(presetFile().c_str(), 0600), 0);
  fs::remove(prefs);
  fs::create_directory(prefs);
  std::map<std::string, std::string> others = presetFiles();
  const HostOutcome outcome = runWithProfile(std::string(kChangeASetting) + "dump state.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  EXPECT_EQ(fs::status(presetFile()).type(), fs::file_type::fifo);
  EXPECT_TRUE(fs::is_directory(prefs));
  EXPECT_TRUE(presetFiles() == others);
  const json state = ParseJson(read("state.json"));
  std::vector<std::string> texts;
  for (const json& alert : state["alerts"]) texts.push_back(alert["text"]);
  for (const fs::path& file : {presetFile(), prefs}) {
    const std::string told = "KALEIDON6は " + file.string() +
                             " をプリセットファイルとして書き込みませんでした。その名前のものはファイルではない（フォルダ、"
                             "FIFO、デバイスなど）ため、そのままにしてあります。";
    // Told once, though the start-up's copy and the panel's file both met it.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), told), 1) << json(texts).dump(1);
  }
  // The panel's file that cannot be read is told once, though the panel's list and the setting
  // saved as the run ends both fail on it.
  EXPECT_EQ(std::count(texts.begin(), texts.end(), kPresetFileAlert), 1) << json(texts).dump(1);

  const fs::path settings = dir() / "profile" / "Host Preferences.json";
  fs::remove(settings);
  ASSERT_EQ(mkfifo(settings.c_str(), 0600), 0);
  const HostOutcome refused = runWithProfile("new\n");
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.errors, "kaleidon-host: " + settings.string() + ": is not a regular file\n");
  EXPECT_EQ(fs::status(settings).type(), fs::file_type::fifo);
}

// A lock that is a folder, a link or a FIFO stops the run at the line that needed it, naming it;
// nothing in the folder is written without it.
TEST_F(PresetFilesInHost, ALockThatIsNoFileStopsTheRun) {
  const fs::path lock = presetFolder() / ".kaleidon.lock";
  const std::map<std::string, std::string> before = presetFiles();
  write("victim", "untouched");
  struct Case {
    std::string problem;
    std::function<void()> plant;
  };
  const Case cases[] = {
      {"is a folder", [&] { fs::create_directory(lock); }},
      {"is a symbolic link", [&] { fs::create_symlink(dir() / "victim", lock); }},
      {"is not a regular file", [&] { ASSERT_EQ(mkfifo(lock.c_str(), 0600), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    fs::remove(lock);
    c.plant();
    const HostOutcome outcome = runWithProfile(std::string(kChangeASetting) + "save never.json\n");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.errors, "script.kal:1: " + lock.string() + ": " + c.problem +
                                  ", not a lock file of this user's; nothing in its folder was changed\n" +
                                  AlertLine("error", kPresetFileAlert));
    EXPECT_TRUE(presetFiles() == before);
    EXPECT_FALSE(fs::exists(dir() / "never.json"));
  }
  EXPECT_EQ(read("victim"), "untouched");
}

// A run that finds the lock held waits, and past a second says so once, naming the folder; it goes
// on once the lock is let go, and stops after 20 seconds of waiting with nothing changed.
TEST_F(PresetFilesInHost, ARunWaitsForTheLockAWhileAndSaysSo) {
  const fs::path lock = presetFolder() / ".kaleidon.lock";
  // Another process takes the lock and keeps it until the run says it waits (or for a minute, when
  // `untilTold` is false).
  const auto holdLock = [&](bool untilTold) {
    const pid_t holder = fork();
    if (holder == 0) {
      const int fd = open(lock.c_str(), O_RDONLY);
      if (fd < 0 || flock(fd, LOCK_EX) != 0) _exit(1);
      const auto start = std::chrono::steady_clock::now();
      while (std::chrono::steady_clock::now() - start < std::chrono::minutes(1) &&
             !(untilTold && read("errors.txt").find("waiting for") != std::string::npos))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      _exit(0);
    }
    const int fd = open(lock.c_str(), O_RDONLY);
    while (flock(fd, LOCK_EX | LOCK_NB) == 0) {
      flock(fd, LOCK_UN);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    close(fd);
    return holder;
  };
  const std::string waiting = "kaleidon-host: waiting for " + presetFolder().string() + ": another run holds its lock\n";

  pid_t holder = holdLock(true);
  const std::string before = read(presetFile());
  HostOutcome outcome = runWithProfile(kChangeASetting);
  waitpid(holder, nullptr, 0);
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  EXPECT_EQ(outcome.errors, waiting);
  EXPECT_NE(read(presetFile()), before);

  const std::map<std::string, std::string> kept = presetFiles();
  holder = holdLock(false);
  const auto start = std::chrono::steady_clock::now();
  outcome = runWithProfile(kChangeASetting);
  const auto waited = std::chrono::steady_clock::now() - start;
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  EXPECT_EQ(outcome.status, 1);
  // The refusal stops the run; the plug-in tells it in one alert, as the setting it could not save
  // on closing its panel fails, not in one for each change it stops.
  EXPECT_EQ(outcome.errors, waiting + "script.kal:1: " + lock.string() +
                                ": another run held the lock for 20 seconds; nothing in its folder was changed\n" +
                                AlertLine("error", kPresetFileAlert));
  EXPECT_GE(waited, std::chrono::seconds(20));
  EXPECT_TRUE(presetFiles() == kept);
}

}  // namespace
