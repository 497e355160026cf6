// The second stage of the initialisation through the loaded plug-in: what triggers it, what waits
// for it, the host version check, the default-settings folder, the required-files alert and the
// offer of the previous version's presets.
#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/win/machine.h"
#include "tests/core/plugin_session.h"

namespace kaleidon::testing {
namespace {

// Complete alert texts in the "kind: text" form that Alerts() builds; they must match byte for
// byte, line breaks included.
constexpr char kWrongVersion[] =
    "warning: KALEIDON6 は、ご利用の Illustrator バージョン用のものではありません。ご確認の上、インストールしなおしてください"
    "。";
constexpr char kRequiredFiles[] = "error: KALEIDON6に必要なファイルが見つかりません。\nマニュアルに従ってインストールし直してください。";
constexpr char kPreviousQuestion[] = "yes/no: 前バージョン KALEIDON5 のプリセット（ユーザ設定）を継続使用しますか？。\n［KALEIDON6］";
constexpr char kCopiedNotice[] =
    "warning: 前バージョンのプリセットフォルダ「KALEIDON5 User Settings」のファイルを、ホームディレクトリの KALEIDON6 "
    "のプリセットフォルダ「KALEIDON6 User Settings」へ複製しました。\n前バージョンのものは残っていますがこのバージョンでは"
    "使用されません。\n［KALEIDON6］";
// What a message answers when its second stage has failed.
constexpr sdk::ErrorCode kStartupFailed = sdk::fourCC("EPN ");

// The file is read in binary mode so line endings stay as written. A file that does not exist
// reads as an empty string.
std::string FileText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The lock file that the preset writer keeps in a folder it writes into is no preset file.
std::size_t FileCount(const fs::path& folder) {
  // A folder that was never created counts as empty instead of making directory_iterator throw.
  if (!fs::exists(folder)) return 0;
  // Only top-level entries are counted, so a subfolder counts as one file.
  return static_cast<std::size_t>(std::count_if(fs::directory_iterator(folder), fs::directory_iterator(),
                                                [](const fs::directory_entry& entry) {
                                                  return entry.path().filename() != ".kaleidon.lock";
                                                }));
}

// One host message and whether it must run the second stage before anything else.
struct Trigger {
  // Used as the SCOPED_TRACE label, and once to pick out the cancelled effect dialog.
  const char* name;
  bool runsSecondStage;
  // The answer the trigger must return. It is the same whether or not the second stage runs.
  sdk::ErrorCode result;
  std::function<sdk::ErrorCode(host::HostApp&)> send;
};

// The tool is found by its registered title, and every other field of the tool message keeps its
// default.
sdk::ErrorCode SendTool(host::HostApp& app, const char* selector, const char* tool) {
  sdk::ToolMessage message;
  message.tool = app.tools().handleNamed(tool);
  return app.send("AI Tool", selector, message);
}

// Interpolation takes three dictionaries, and here both ends and the output share one new, empty
// dictionary. Every other effect message takes a single parameters dictionary.
template <class Message>
sdk::ErrorCode SendEffect(host::HostApp& app, const char* selector) {
  Message message;
  message.effect = app.effects().liveEffectNamed("KALEIDON4");
  if constexpr (std::is_same_v<Message, sdk::LiveEffectInterpolateMessage>) {
    message.first = message.second = message.output = app.effects().newDictionary();
  } else {
    message.parameters = app.effects().newDictionary();
  }
  return app.send("AI Live Effect", selector, message);
}

sdk::ErrorCode SendFilter(host::HostApp& app, const char* selector) {
  sdk::FilterMessage message;
  message.filter = app.effects().filterNamed("ZvBT Fractalize Filter");
  return app.send("AI Filter", selector, message);
}

sdk::ErrorCode SendGroup(host::HostApp& app, const char* selector) {
  sdk::PluginGroupMessage message;
  // The lookup is by exact name, so the double space and the trailing space must match the
  // registered group name.
  message.group = app.pluginGroups().byName("KALEIDON4 Border  ver5 ");
  return app.send("AI Plugin Group", selector, message);
}

// A notification has no answer, so the trigger always reports kNoError.
sdk::ErrorCode Notify(host::HostApp& app, const char* type) {
  app.notify(type);
  return sdk::kNoError;
}

// The first six triggers must run the second stage before anything else; the rest must leave it
// waiting.
const Trigger kTriggers[] = {
    {"menu command", true, 0, [](host::HostApp& app) {
       return app.chooseMenuItem(app.menus().choosableItems("Live ボーダー").front());
     }},
    {"document opened", true, 0, [](host::HostApp& app) { return Notify(app, "AI Document Opened Notifier"); }},
    {"tool selected", true, 0, [](host::HostApp& app) { return SendTool(app, "AI Select", "KALEIDON6: 遠近法ワープ ツール"); }},
    // Nothing is selected: answered to the host without a dialog or an alert.
    {"filter parameters", true, sdk::fourCC("!sel"), [](host::HostApp& app) { return SendFilter(app, "AI Get Parameters"); }},
    // The effect's dialog, cancelled.
    {"effect parameters", true, sdk::kCancelled,
     [](host::HostApp& app) {
       const sdk::ArtHandle art = app.document()->newArt(doc::ArtType::kPath, doc::PaintOrder::kInsideOnTop, nullptr);
       // The trigger expects kCancelled, so control 2 of the effect dialog is the one that cancels
       // it.
       ClickInNextDialog(2);
       return host::applyLiveEffectToArt(app, app.effects().liveEffectNamed("KALEIDON4"), {art});
     }},
    // A replay without its keys ends with the host reader's error.
    {"action replay", true, sdk::kNotFound, [](host::HostApp& app) { return app.playAction("KdN4_Border_Action", {}); }},
    {"rotate tool selected", false, 0,
     [](host::HostApp& app) { return SendTool(app, "AI Select", "KALEIDON6: Live 3D回転 ツール"); }},
    {"tool deselected", false, 0, [](host::HostApp& app) { return SendTool(app, "AI Deselect", "KALEIDON6: レンズ ツール"); }},
    {"tool options", false, 0, [](host::HostApp& app) { return SendTool(app, "AI Edit Options", "KALEIDON6: レンズ ツール"); }},
    {"cursor", false, 0, [](host::HostApp& app) { return SendTool(app, "AI Track Cursor", "KALEIDON6: レンズ ツール"); }},
    {"mouse down", false, 0, [](host::HostApp& app) { return SendTool(app, "AI Mouse Down", "KALEIDON6: レンズ ツール"); }},
    {"mouse drag", false, 0, [](host::HostApp& app) { return SendTool(app, "AI Mouse Drag", "KALEIDON6: レンズ ツール"); }},
    {"mouse up", false, 0, [](host::HostApp& app) { return SendTool(app, "AI Mouse Up", "KALEIDON6: レンズ ツール"); }},
    {"filter", false, 0, [](host::HostApp& app) { return SendFilter(app, "AI Go"); }},
    {"live result", false, 0,
     [](host::HostApp& app) { return SendEffect<sdk::LiveEffectGoMessage>(app, "AI Live Effect Go Live"); }},
    {"interpolation", false, 0, [](host::HostApp& app) {
       return SendEffect<sdk::LiveEffectInterpolateMessage>(app, "AI Live Effect Interpolate Parameters");
     }},
    {"scaling", false, 0,
     [](host::HostApp& app) { return SendEffect<sdk::LiveEffectScaleMessage>(app, "AI Live Effect Scale Parameters"); }},
    {"group edits", false, 0, [](host::HostApp& app) { return SendGroup(app, "AI Notify Edits"); }},
    {"group update", false, 0, [](host::HostApp& app) { return SendGroup(app, "AI Update"); }},
    {"menu update", false, 0, [](host::HostApp& app) { return host::updateMenus(app); }},
    {"selection changed", false, 0, [](host::HostApp& app) { return Notify(app, "AI Art Selection Changed Notifier"); }},
    {"document changed", false, 0, [](host::HostApp& app) { return Notify(app, "AI Document Changed Notifier"); }},
};

class SecondStage : public PluginSession {};

// After Start the profile folder holds no file and the fractalize action is missing. The first
// menu choice copies every default preset and also writes the preferences file, which accounts for
// the +1.
TEST_F(SecondStage, StartupTouchesNoFileAndTheFirstUseSetsThePresetsUp) {
  Start();
  EXPECT_EQ(FileCount(profile.path()), 0u);
  EXPECT_FALSE(FractalizeActionRegistered());

  EXPECT_EQ(ChooseMenu("Live ボーダー"), sdk::kNoError);
  // Every default preset file and the preferences.
  EXPECT_EQ(FileCount(UserPresets()), FileCount(DefaultSettingsFolder()) + 1);
  EXPECT_NE(FileText(UserPresets() / "KALEIDON6_PST_Prefs.txt").find("Last Setting"), std::string::npos);
  EXPECT_TRUE(FractalizeActionRegistered());
  EXPECT_EQ(Alerts(), std::vector<std::string>{});

  // Once it succeeded it does not run again: a preset file removed since stays away while another
  // filter's panel opens.
  const std::size_t blocks = app->blocks().allocatedNames().size();
  fs::remove(UserPresets() / "KALEIDON4_PST_Trail.txt");
  EXPECT_EQ(ChooseMenu("Live ボーダー"), sdk::kNoError);
  EXPECT_FALSE(fs::exists(UserPresets() / "KALEIDON4_PST_Trail.txt"));
  // An unchanged block count shows that the later menu choice allocated nothing more for the
  // stage.
  EXPECT_EQ(app->blocks().allocatedNames().size(), blocks);
}

// Every trigger gets a fresh host on the same profile folder. Removing the presets folder after
// Stop brings the top-level count back to zero for the next trigger.
TEST_F(SecondStage, OnlyTheMessagesThatNeedThePresetsRunIt) {
  for (const Trigger& trigger : kTriggers) {
    SCOPED_TRACE(trigger.name);
    Start();
    EXPECT_EQ(trigger.send(*app), trigger.result);
    EXPECT_EQ(FractalizeActionRegistered(), trigger.runsSecondStage);
    EXPECT_EQ(FileCount(profile.path()) != 0, trigger.runsSecondStage);
    EXPECT_EQ(Alerts(), std::vector<std::string>{});
    // Nothing was applied (a cancelled effect dialog's previews were labelled, then taken back).
    EXPECT_FALSE(app->document()->canUndo());
    // The cancelled effect dialog leaves an undo label from its previews, so only that trigger
    // skips this check.
    if (trigger.name != std::string("effect parameters")) {
      EXPECT_EQ(app->undoText(), "");
    }
    Stop();
    fs::remove_all(UserPresets());
  }
}

// Start uses 31 by default, so 30 and 32 are the host versions one below and one above it.
class WrongHostVersion : public SecondStage, public ::testing::WithParamInterface<int> {};

// The first menu choice shows the version warning once but still completes the stage. Each later
// trigger that runs the stage shows the warning again, and the others add no alert, so the last
// alert is always the warning.
TEST_P(WrongHostVersion, EveryTriggerWarnsAndTheFeaturesWait) {
  Start(GetParam());
  EXPECT_EQ(ChooseMenu("Live ボーダー"), sdk::kNoError);
  EXPECT_EQ(Alerts(), std::vector<std::string>{kWrongVersion});
  // The rest of the stage ran: presets, preferences and the effects are there.
  EXPECT_TRUE(FractalizeActionRegistered());
  EXPECT_EQ(FileCount(UserPresets()), FileCount(DefaultSettingsFolder()) + 1);

  for (const Trigger& trigger : kTriggers) {
    SCOPED_TRACE(trigger.name);
    const std::size_t before = Alerts().size();
    EXPECT_EQ(trigger.send(*app), trigger.result);
    EXPECT_EQ(Alerts().size(), before + (trigger.runsSecondStage ? 1 : 0));
    EXPECT_EQ(Alerts().back(), kWrongVersion);
  }
  // The features wait: nothing was applied.
  EXPECT_EQ(app->undoText(), "");
}

INSTANTIATE_TEST_SUITE_P(Versions, WrongHostVersion, ::testing::Values(30, 32));

// Pointing the host's plug-in folder at an empty folder leaves no default settings to copy. The
// stage still registers the action, shows no alert and writes nothing to the profile.
TEST_F(SecondStage, WithoutTheDefaultSettingsFolderPresetsBecomeUnusableWithoutAnAlert) {
  TemporaryFolder bare;
  host::setHostFolder(sdk::kFolderPlugin, bare.path());
  Start();
  EXPECT_EQ(ChooseMenu("Live ボーダー"), sdk::kNoError);
  EXPECT_TRUE(FractalizeActionRegistered());
  EXPECT_EQ(Alerts(), std::vector<std::string>{});
  // Nothing is copied and no preset file is written.
  EXPECT_EQ(FileCount(profile.path()), 0u);
}

// A second stage that made presets unusable and then failed leaves the next one with the alert.
TEST_F(SecondStage, TheRequiredFilesAlertFollowsAFailedStageWithoutPresets) {
  TemporaryFolder bare;
  host::setHostFolder(sdk::kFolderPlugin, bare.path());
  Start();
  // An action of the same name makes the fractalize action's registration fail.
  host::Actions& actions = app->actions();
  // Registering an action under the same name first makes the plug-in's own registration of it
  // fail.
  ASSERT_EQ(actions.registerAction({"KdN4_Fractalize_Action", "x", 1, 0, nullptr, {}}, actions.newParamType()), 0);

  // The first failed stage answers without an alert. Each stage after it that finds no presets
  // shows the required-files alert, and that includes the document-opened notification, which is
  // also a trigger.
  EXPECT_EQ(ChooseMenu("Live ボーダー"), kStartupFailed);
  EXPECT_EQ(Alerts(), std::vector<std::string>{});
  EXPECT_EQ(ChooseMenu("Live ボーダー"), kStartupFailed);
  EXPECT_EQ(Alerts(), std::vector<std::string>{kRequiredFiles});
  app->notify("AI Document Opened Notifier");
  EXPECT_EQ(Alerts(), (std::vector<std::string>{kRequiredFiles, kRequiredFiles}));
}

// Shift and Alt are held only while the plug-in starts and are released right after. With them
// held, the first stage still fails, but the second choice succeeds without an alert.
TEST_F(SecondStage, ShiftAndAltAtStartupOverrideMissingPresets) {
  TemporaryFolder bare;
  host::setHostFolder(sdk::kFolderPlugin, bare.path());
  win::setKeyDown(win::key::Shift, true);
  win::setKeyDown(win::key::Alt, true);
  Start();
  win::setKeyDown(win::key::Shift, false);
  win::setKeyDown(win::key::Alt, false);
  host::Actions& actions = app->actions();
  ASSERT_EQ(actions.registerAction({"KdN4_Fractalize_Action", "x", 1, 0, nullptr, {}}, actions.newParamType()), 0);

  EXPECT_EQ(ChooseMenu("Live ボーダー"), kStartupFailed);
  EXPECT_EQ(ChooseMenu("Live ボーダー"), sdk::kNoError);
  EXPECT_EQ(Alerts(), std::vector<std::string>{});
}

class PreviousPresets : public SecondStage {
 protected:
  // The previous version's presets in `folder`, its border file marked so that a copy shows.
  static void MakePreviousPresets(const fs::path& folder) {
    fs::create_directories(folder);
    for (const auto& file : fs::directory_iterator(DefaultSettingsFolder())) {
      fs::copy_file(file.path(), folder / file.path().filename());
    }
    // Appends a marker line so that BorderFromPreviousVersion can tell a copied previous file from
    // a default one.
    std::ofstream(folder / "KALEIDON4_PST_Border.txt", std::ios::app | std::ios::binary) << "$\tFromVersion5\r\n";
  }
  bool BorderFromPreviousVersion() const {
    return FileText(UserPresets() / "KALEIDON4_PST_Border.txt").find("FromVersion5") != std::string::npos;
  }
};

// The answer "yes" brings the question and then the copy notice, and the marked border file is
// used. A restart on the same profile does not ask again.
TEST_F(PreviousPresets, AreOfferedOnceAndCopiedOnYes) {
  MakePreviousPresets(profile.path() / "KALEIDON5 User Settings");
  Start();
  app->queueAnswers({"yes"});
  EXPECT_EQ(ChooseMenu("Live ボーダー"), sdk::kNoError);
  // The outer parentheses keep the comma inside the braces from splitting the EXPECT_EQ macro
  // arguments.
  EXPECT_EQ(Alerts(), (std::vector<std::string>{kPreviousQuestion + std::string(), kCopiedNotice}));
  EXPECT_TRUE(BorderFromPreviousVersion());
  // The defaults fill in what the previous version did not have.
  EXPECT_EQ(FileCount(UserPresets()), FileCount(DefaultSettingsFolder()) + 1);

  Stop();
  Start();
  EXPECT_EQ(ChooseMenu("Live ボーダー"), sdk::kNoError);
  EXPECT_EQ(Alerts(), std::vector<std::string>{});
}

// The answer "no" brings only the question. The defaults are copied instead of the marked file,
// and a restart does not ask again.
TEST_F(PreviousPresets, ANoCopiesTheDefaultsAndIsNotAskedAgain) {
  MakePreviousPresets(profile.path() / "KALEIDON5 User Settings");
  Start();
  app->queueAnswers({"no"});
  EXPECT_EQ(ChooseMenu("Live ボーダー"), sdk::kNoError);
  EXPECT_EQ(Alerts(), std::vector<std::string>{kPreviousQuestion});
  EXPECT_FALSE(BorderFromPreviousVersion());
  EXPECT_EQ(FileCount(UserPresets()), FileCount(DefaultSettingsFolder()) + 1);

  Stop();
  Start();
  EXPECT_EQ(ChooseMenu("Live ボーダー"), sdk::kNoError);
  EXPECT_EQ(Alerts(), std::vector<std::string>{});
}

TEST_F(PreviousPresets, AreAlsoFoundInTheHostsSettingsFolder) {
  // Previous presets under AppData/Roaming in the profile folder are found as well.
  MakePreviousPresets(profile.path() / "AppData" / "Roaming" / "KALEIDON5 User Settings");
  Start();
  app->queueAnswers({"yes"});
  EXPECT_EQ(ChooseMenu("Live ボーダー"), sdk::kNoError);
  EXPECT_EQ(Alerts(), (std::vector<std::string>{kPreviousQuestion + std::string(), kCopiedNotice}));
  EXPECT_TRUE(BorderFromPreviousVersion());
}

// With no previous presets, nothing is asked and the border file comes from the defaults.
TEST_F(PreviousPresets, NoneAreNotAskedFor) {
  Start();
  EXPECT_EQ(ChooseMenu("Live ボーダー"), sdk::kNoError);
  EXPECT_EQ(Alerts(), std::vector<std::string>{});
  EXPECT_FALSE(BorderFromPreviousVersion());
}

}  // namespace
}  // namespace kaleidon::testing
