/*
 * Second start-up stage, run from LateInitialize. It prepares the user's preset folder, checks the
 * host version and installed presets, and offers to copy the previous version's presets. It then
 * copies any missing default presets, loads or recreates the preferences file, and creates the
 * effect controllers. The steps run in that order, and any non-zero result or exception ends with
 * kStartupFailed. A wrong host version only warns and answers 0, so the later steps still run.
 * Module state is shared through gGlobals, the host suite pointers and the preset-folder path.
 */
#include "plugin/second_stage.h"

#include <cstring>
#include <string>

#include "core/globals.h"
#include "core/host_string.h"
#include "suites/host_suites.h"
#include "plugin/kaleidon4_plugin.h"
#include "effects/fractalize_ctrlr.h"
#include "presets/preset_files.h"
#include "presets/preset_loading.h"
#include "presets/record_table.h"

namespace kaleidon {
namespace {

constexpr char kWrongVersionAlert[] =
    "KALEIDON6 は、ご利用の Illustrator バージョン用のものではありません。ご確認の上、インストールしなおしてください。";
constexpr char kRequiredFilesAlert[] =
    "KALEIDON6に必要なファイルが見つかりません。\nマニュアルに従ってインストールし直してください。";
constexpr char kUsePreviousPresetsQuestion[] =
    "前バージョン KALEIDON5 のプリセット（ユーザ設定）を継続使用しますか？。\n［KALEIDON6］";
constexpr char kPreviousPresetsCopiedNotice[] =
    "前バージョンのプリセットフォルダ「KALEIDON5 User Settings」のファイルを、ホームディレクトリの KALEIDON6 "
    "のプリセットフォルダ「KALEIDON6 User Settings」へ複製しました。\n前バージョンのものは残っていますがこのバージョンでは"
    "使用されません。\n［KALEIDON6］";
constexpr char kPreviousPresetFolderName[] = "KALEIDON5 User Settings";
constexpr char kActionTokenName[] = "actionToken";

// The text is wrapped in a HostString only for the duration of the call; the alert's own result is
// ignored.
void ShowAlert(sdk::ErrorCode (*alert)(sdk::HostStringHandle), const char* text) {
  const HostString message(text);
  alert(message.handle());
}

// Clears the preset folder and sets it to the user's folder, prepared without making it.
sdk::ErrorCode PrepareUserPresetFolder() {
  SetPresetFolderPath("");
  std::string folder;
  int32_t create = 0;
  if (const sdk::ErrorCode error = PreparePresetFolder(kUserPresetFolderName, folder, create)) return error;
  return SetPresetFolderPath(folder);
}

bool HoldsValidPresets(const std::string& folder) {
  // A folder counts as holding presets when its border preset file validates; no other file is
  // checked.
  return ValidatePresetFile(folder + kBorderPresetFileName) == sdk::kNoError;
}

// The folder of the previous version's presets: under the user profile, else under the host's
// settings folder of the user; empty when neither holds valid presets.
std::string PreviousPresetFolder() {
  std::string folder;
  int32_t create = 0;
  // The profile folder is taken only when preparation succeeds and leaves `create` at 0. Otherwise
  // the host's user-settings folder is tried.
  if (PreparePresetFolder(kPreviousPresetFolderName, folder, create) == sdk::kNoError && create == 0) return folder;
  sdk::FilePathHandle settings = nullptr;
  if (sFolders->findFolder(sdk::kFolderUserSettings, &settings) != sdk::kNoError) return {};
  char path[1024];
  const sdk::ErrorCode error = sFilePath->getUtf8(settings, path, sizeof path);
  // The host path object is disposed right after its text is read, before the error check, so it
  // is released on both outcomes.
  sFilePath->dispose(settings);
  if (error != sdk::kNoError) return {};
  folder = path;
  // A separator is added only when missing; for example "…/Settings" becomes "…/Settings/KALEIDON5
  // User Settings/".
  if (folder.empty() || folder.back() != '/') folder += '/';
  folder += std::string(kPreviousPresetFolderName) + '/';
  return HoldsValidPresets(folder) ? folder : std::string();
}

}  // namespace

sdk::ErrorCode CheckInstallation() {
  // A different host major version warns and answers success, so start-up continues with
  // `initialised` cleared.
  if (gGlobals->hostMajorVersion != kSupportedHostMajor) {
    ShowAlert(sUser->warningAlert, kWrongVersionAlert);
    gGlobals->initialised = 0;
    return sdk::kNoError;
  }
  // `startupOverride` lets start-up pass even when the preset files are unusable.
  if (gGlobals->presetsUsable == 0 && gGlobals->startupOverride == 0) {
    ShowAlert(sUser->errorAlert, kRequiredFilesAlert);
    gGlobals->initialised = 0;
    return kPresetsNotInstalled;
  }
  // sdk::check throws on failure; inside LateInitialize the catch-all turns that into
  // kStartupFailed.
  sdk::check(PrepareUserPresetFolder());
  gGlobals->initialised = 1;
  return sdk::kNoError;
}

sdk::ErrorCode MigratePresets() {
  std::string defaults;
  // Without the default-settings folder, presets are marked unusable and nothing is copied. This
  // is still not an error.
  if (FindDefaultSettingsFolder(defaults) != sdk::kNoError) {
    gGlobals->presetsUsable = 0;
    return sdk::kNoError;
  }
  std::string user;
  int32_t userHasNoPresets = 1;  // asks for the folder to be made
  if (const sdk::ErrorCode error = PreparePresetFolder(kUserPresetFolderName, user, userHasNoPresets)) return error;
  // Migration is offered only when the user's folder had no presets of this version, and only if a
  // previous folder with valid presets exists.
  if (userHasNoPresets != 0) {
    const std::string previous = PreviousPresetFolder();
    if (!previous.empty()) {
      const HostString question(kUsePreviousPresetsQuestion);
      bool yes = false;
      // The notice appears only after a yes and a successful copy. A refusal or failed copy leaves
      // the folder to be filled by the defaults below.
      if (sUser->yesNoQuestion(question.handle(), &yes) == sdk::kNoError && yes &&
          CopyPresetFiles(previous, user, PresetCopyMode::kSkipInvalidSources) == sdk::kNoError) {
        ShowAlert(sUser->warningAlert, kPreviousPresetsCopiedNotice);
      }
    }
  }
  // A default file that is missing or invalid makes presets unusable; that is no error here.
  CopyPresetFiles(defaults, user, PresetCopyMode::kStopAtInvalidSource);
  return sdk::kNoError;
}

sdk::ErrorCode KALEIDON4Plugin::LateInitialize() {
  try {
    // Short-circuit order matters: installation is checked only after the folder is prepared, and
    // migration only after the check answers 0.
    if (PrepareUserPresetFolder() != sdk::kNoError || CheckInstallation() != sdk::kNoError ||
        MigratePresets() != sdk::kNoError) {
      return sdk::kStartupFailed;
    }
    // The preferences; a file that cannot be read is written anew with the options off.
    SetPresetFileName(prefs->header, kPrefsFileName);
    if (LoadPreset(prefs->header, kLastSetting) != sdk::kNoError) {
      prefs->optionA = prefs->optionB = prefs->optionC = 0;
      SetPresetFileName(prefs->header, kPrefsFileName);
      CreatePresetFile(prefs->header);
    }
    for (int16_t index = 0; index < kEffectCount; ++index) {
      // Controllers that already exist are kept, so a repeated call only fills empty slots.
      if (effectCtrlrs[index] != nullptr) continue;
      effectCtrlrs[index] = CreateEffectCtrlr(static_cast<EffectIndex>(index), presetManager.get(), *globals).release();
      // Only the fractalize controller gets the action token, and only when none is held yet.
      if (index != kEffectFractalize || actionToken != nullptr) continue;
      // A one-byte host block serves as the marker handed to the fractalize controller; failing to
      // allocate it aborts start-up.
      if (sBlocks->allocateBlock(1, kActionTokenName, &actionToken) != sdk::kNoError) return sdk::kStartupFailed;
      auto& fractalize = static_cast<FractalizeEffectCtrlr&>(*effectCtrlrs[index]);
      fractalize.actionMarker = actionToken;
      if (FractalizeRegisterAction(fractalize, self) != sdk::kNoError) return sdk::kStartupFailed;
    }
    // The effect dialog is marked closed only after every controller is in place.
    globals->effectDialogOpen = 0;
    return sdk::kNoError;
  } catch (...) {
    return sdk::kStartupFailed;
  }
}

}  // namespace kaleidon
