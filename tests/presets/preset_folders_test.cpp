// The preset folder under the user profile, the default-settings folder beside the plug-in and the
// preset-file alert, through the host's folders, file path and user suites.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/host/app.h"
#include "platform/host/suites/file_path.h"
#include "platform/host/suites/folders.h"
#include "presets/preset_files.h"
#include "presets/preset_globals.h"
#include "presets/preset_loading.h"
#include "presets/record_table.h"
#include "presets/records.h"
#include "tests/presets/test_support.h"

namespace kaleidon {
namespace {

namespace fs = std::filesystem;

// Checks where preset folders are found or made, how failures reach the user as alerts, and when
// the preset-file alert appears, all through a host app built on two scratch folders. The fixture
// gives the host a profile folder and a plug-in path; each test then prepares or looks up a
// folder, or saves or loads through a call that alerts on failure, and checks the result, the
// files and the alert log. TearDown disposes of the chooser handle the preparation left in the
// globals and resets the host's folders before destroying the app. kPresetFileAlertText is the
// exact text of the preset-file alert.
constexpr char kPresetFileAlertText[] =
    "プリセットファイルが見つからないか壊れている可能性があります。Illustratorを再起動するとプリセットファイルを"
    "初期化できます。\n解決しなければヘルプの「プリセットファイル」のページをお読みください。［KALEIDON6］";

class PresetFolders : public ::testing::Test {
 protected:
  // The plug-in file is placed in plugins_, so the default-settings folder is looked up there.
  void SetUp() override {
    host::HostOptions options;
    options.userProfileDir = profile_.path();
    options.pluginPath = plugins_.path() / "KALEIDON.aip";
    app_ = std::make_unique<host::HostApp>(options);
    test::UseHostSuites();
    *GetPresetGlobals().presetsUsable = 1;
  }
  // The chooser handle stored by PreparePresetFolder is disposed and nulled, host folder overrides
  // are undone and the preset path is cleared before the app that owns the alert log goes.
  void TearDown() override {
    sdk::FilePathHandle& chooser = *GetPresetGlobals().presetChooserFolder;
    if (chooser != nullptr) host::filePathSuiteTable().dispose(chooser);
    chooser = nullptr;
    host::resetHostFolders();
    SetPresetFolderPath("");
    app_.reset();
  }

  const std::vector<host::AlertRecord>& Alerts() const { return app_->alerts().log(); }

  test::ScratchFolder profile_;
  test::ScratchFolder plugins_;
  std::unique_ptr<host::HostApp> app_;
};

// A flag of 1 asks for the folder to be made; on return 1 means no valid Border preset file is
// there yet, and 0 once one is.
TEST_F(PresetFolders, ThePresetFolderIsMadeUnderTheProfile) {
  std::string folder;
  int32_t flag = 1;  // create it
  ASSERT_EQ(PreparePresetFolder(kUserPresetFolderName, folder, flag), sdk::kNoError);
  EXPECT_EQ(folder, profile_.folder() + "KALEIDON6 User Settings/");
  EXPECT_EQ(flag, 1);  // no valid border presets there yet
  EXPECT_TRUE(fs::is_directory(folder));

  test::WriteFile(fs::path(folder) / kBorderPresetFileName, std::string(kCurrentPresetSignature) + "\tb\r\n");
  flag = 1;
  ASSERT_EQ(PreparePresetFolder(kUserPresetFolderName, folder, flag), sdk::kNoError);
  EXPECT_EQ(flag, 0);
  EXPECT_TRUE(Alerts().empty());

  // The chooser starts in the profile folder.
  char chooser[300];
  ASSERT_EQ(host::filePathSuiteTable().getUtf8(*GetPresetGlobals().presetChooserFolder, chooser, sizeof chooser),
            sdk::kNoError);
  EXPECT_EQ(std::string(chooser), profile_.path().string());
}

// With a flag of 0 the folder is not made, and the flag comes back as 1 because no valid preset
// file was found.
TEST_F(PresetFolders, AFolderNotAskedForIsNotMade) {
  std::string folder;
  int32_t flag = 0;
  ASSERT_EQ(PreparePresetFolder("KALEIDON5 User Settings", folder, flag), sdk::kNoError);
  EXPECT_EQ(flag, 1);
  EXPECT_FALSE(fs::exists(folder));
}

TEST_F(PresetFolders, ProblemsWithTheProfileAreShown) {
  std::string folder = "unchanged";
  int32_t flag = 1;
  // An empty profile folder makes preparation fail as invalid with one alert.
  host::setHostFolder(sdk::kFolderUserProfile, "");
  EXPECT_EQ(PreparePresetFolder(kUserPresetFolderName, folder, flag), kPresetInvalid);
  ASSERT_EQ(Alerts().size(), 1u);
  EXPECT_EQ(Alerts()[0].text, "Preset Folder Error: not such environment variable");

  // A profile folder that is a file: the preset folder cannot be made.
  test::WriteFile(profile_.path() / "file", "x");
  host::setHostFolder(sdk::kFolderUserProfile, profile_.path() / "file");
  EXPECT_EQ(PreparePresetFolder(kUserPresetFolderName, folder, flag), kPresetInvalid);
  ASSERT_EQ(Alerts().size(), 2u);
  EXPECT_EQ(Alerts()[1].text, "KALEIDON6は " + profile_.folder() +
                                  "file/KALEIDON6 User Settings/ にプリセット・フォルダを作成することができませんでした。\n"
                                  "[errno:20]");

  // A path too long for the global record is refused, not cut.
  folder = "unchanged";
  // A profile path over 250 characters is refused and folder keeps its old value;
  // SetPresetFolderPath refuses a 300-character path with kPresetLimitExceeded.
  host::setHostFolder(sdk::kFolderUserProfile, profile_.path() / std::string(250, 'x'));
  EXPECT_EQ(PreparePresetFolder(kUserPresetFolderName, folder, flag), kPresetInvalid);
  EXPECT_EQ(folder, "unchanged");
  EXPECT_EQ(SetPresetFolderPath(std::string(300, 'x')), kPresetLimitExceeded);
}

TEST_F(PresetFolders, TheDefaultSettingsFolderLiesBesideThePlugin) {
  std::string folder;
  // Before the folder beside the plug-in exists the lookup reports kPresetsNotInstalled;
  // afterwards it returns the path with a trailing slash, and every file path handle taken is
  // disposed.
  EXPECT_EQ(FindDefaultSettingsFolder(folder), kPresetsNotInstalled);
  fs::create_directory(plugins_.path() / kDefaultSettingsFolderName);
  ASSERT_EQ(FindDefaultSettingsFolder(folder), sdk::kNoError);
  EXPECT_EQ(folder, plugins_.folder() + "KALEIDON6_Default_Settings/");
  EXPECT_EQ(host::filePathsInUse(), 0u);
}

// A "Last Setting" that cannot be written (a full disk, a read-only folder) leaves the file as it
// was and tells the user with the preset-file alert; one saved unchanged needs no write at all.
TEST_F(PresetFolders, ASettingThatCannotBeSavedShowsTheAlert) {
  ASSERT_EQ(SetPresetFolderPath(profile_.folder()), sdk::kNoError);
  PrefsData prefs{};
  SetPresetFileName(prefs.header, kPrefsFileName);
  ASSERT_EQ(CreatePresetFile(prefs.header), sdk::kNoError);
  const fs::path file = profile_.path() / kPrefsFileName;
  const std::string before = test::ReadFile(file);

  // The first save of unchanged values needs no write and shows no alert; after optionB changes,
  // the save fails with exactly one preset-file alert.
  EXPECT_EQ(test::RunOnAFullDisk(before.size() / 2, [&] {
              if (SavePresetOrAlert(prefs.header, kLastSetting) != sdk::kNoError || !Alerts().empty()) return 1;
              prefs.optionB = 1;
              if (SavePresetOrAlert(prefs.header, kLastSetting) != kPresetInvalid) return 2;
              return Alerts().size() == 1 && Alerts()[0].text == kPresetFileAlertText ? 0 : 3;
            }),
            0);
  EXPECT_EQ(test::ReadFile(file), before);
  // No leftover file starting with "." and the preferences file name stays in the folder.
  for (const auto& entry : fs::directory_iterator(profile_.path()))
    EXPECT_FALSE(entry.path().filename().string().starts_with("." + std::string(kPrefsFileName))) << entry.path();
  prefs.optionB = 1;

  fs::permissions(profile_.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec);
  // The file stays owner-writable while the folder is made read-only, so the save fails on the
  // folder alone.
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  fs::permissions(profile_.path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                       fs::perms::others_exec);
  EXPECT_EQ(test::RunWithoutPrivileges([&] {
              const bool failed = SavePresetOrAlert(prefs.header, kLastSetting) == kPresetInvalid;
              return failed && Alerts().size() == 1 && Alerts()[0].text == kPresetFileAlertText ? 0 : 1;
            }),
            0);
  fs::permissions(profile_.path(), fs::perms::owner_all);
  EXPECT_EQ(test::ReadFile(file), before);
}

TEST_F(PresetFolders, APresetFileThatIsGoneShowsTheAlertOnce) {
  ASSERT_EQ(SetPresetFolderPath(profile_.folder()), sdk::kNoError);
  NeonPGParams neon{};
  SetPresetFileName(neon.header, "KALEIDON4_PST_Neon.txt");
  // Loading from a missing Neon file reports kPresetCannotOpen with one alert and leaves the app's
  // context depth at 0.
  EXPECT_EQ(LoadPresetOrAlert(app_->pluginRef(), kDefaultSetting, neon.header), kPresetCannotOpen);
  ASSERT_EQ(Alerts().size(), 1u);
  EXPECT_EQ(Alerts()[0].text, kPresetFileAlertText);
  EXPECT_EQ(app_->contextDepth(), 0);
}

}  // namespace
}  // namespace kaleidon
