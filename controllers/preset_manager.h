// PresetManager: the one record through which the preset operations of whichever controller shows
// its panel or dialog (the owner) reach that controller's preset file. Created at start-up. The
// preset editor and the import dialog only collect choices; every file operation is here.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/sdk/types.h"
#include "platform/win/types.h"

namespace kaleidon {

class KALEIDON4Ctrlr;

constexpr sdk::ErrorCode kFolderNotChosen = sdk::fourCC("!sGf");
constexpr sdk::ErrorCode kExportFromOlderFormat = sdk::fourCC("!tgt");
constexpr sdk::ErrorCode kUserCancelled = sdk::fourCC("Cncl");
constexpr sdk::ErrorCode kSamePresetFile = sdk::fourCC("spSt");
constexpr sdk::ErrorCode kNoExportFile = sdk::fourCC("!exP");
constexpr sdk::ErrorCode kNoImportFile = sdk::fourCC("!imP");
// A typed preset name that a preset file cannot hold (a control character, or bytes that are no
// text); the user has been told.
constexpr sdk::ErrorCode kPresetNameRefused = sdk::kBadParameter;

constexpr char kNoRoomMessage[] = "これ以上プリセットを追加できません。";
constexpr char kBadNameMessage[] =
    "プリセット名にタブや改行などの制御文字、文字として読めないバイトは使えません。";

struct PresetManager {
  static constexpr int kImportPathSize = 302;

  win::Window editor = nullptr;     // the open preset editor
  KALEIDON4Ctrlr* owner = nullptr;  // whose presets are managed
  char importSource[kImportPathSize] = {};       // UTF-8 path of the preset file chosen for import
  char importDestination[kImportPathSize] = {};  // UTF-8 path of the owner's preset file
  int16_t importCapacity = 0;                    // how many presets the import may still add

  // Reads the user preset names of the owner's file and gives them to the owner's preset menu
  // and/or the open editor's list. A file that cannot be read leaves both without presets and,
  // while presets are usable, shows the preset-file alert. Nothing without an owner or its record.
  void RefreshPresetList(bool ownerMenu = true, bool editorList = false);
  // Moves user preset `from` to position `to`; 0 when they are equal.
  sdk::ErrorCode MovePreset(int from, int to);
  // Asks for a name (proposing `name`) and overwrites user preset `index` with the owner's
  // current settings under it; `name` receives the name stored. 'Cncl' when the user cancels.
  sdk::ErrorCode UpdatePreset(std::string& name, int index);
  // Asks for a name (proposing "Preset #" and count + 1) and appends the owner's current settings
  // as a new user preset; `name` receives the name stored. 'Cncl' when the user cancels.
  sdk::ErrorCode AddPreset(std::string& name, int count);
  // After the user confirms, deletes the listed user presets.
  sdk::ErrorCode DeletePresets(std::span<const int16_t> indexes);
  // Appends the listed user presets to the same-named preset file of a folder the user chooses.
  sdk::ErrorCode ExportPresets(std::span<const int16_t> indexes);
  // Lets the user choose a folder and pick presets of its same-named file in the import dialog.
  // 'Cncl' when the dialog did not end with OK.
  sdk::ErrorCode ImportPresets();
  // Appends the listed presets of the import source to the owner's file (at most the import
  // capacity of them, in the order given).
  sdk::ErrorCode ImportSelected(std::span<const int16_t> indexes);
};

// The name as a list or a menu can show it: a byte that begins no UTF-8 character (a file edited by
// hand) shows as U+FFFD instead of making the row fail.
std::string PresetNameForDisplay(std::string_view name);

// Lets the user choose a preset folder (for an import, or for an export of the file examined last)
// with the host's folder chooser; `folder` receives it ending with a separator. '!sGf' when the
// user cancels; '!tgt' for an export from a file of the older format. Errors but '!sGf' are shown.
sdk::ErrorCode ChoosePresetFolder(std::string& folder, bool import);

}  // namespace kaleidon
