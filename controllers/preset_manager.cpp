/*
 * Carries out the PresetManager's preset operations on the owner's preset file, plus the helpers
 * they share for asking the host for names, folders and confirmations, checking names and records,
 * and reporting failures. Each operation returns early without an owner or its current record.
 * Otherwise it asks the user through host dialogs, calls the preset-file functions, and turns
 * their errors into messages or alerts before returning the code. Import runs in two steps.
 * ImportPresets checks room and the source, stores both paths and the capacity in the manager's
 * fields, and runs the import dialog. ImportSelected, called later with the chosen rows, reads
 * those fields back.
 */
#include "controllers/preset_manager.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "controllers/controllers.h"
#include "controllers/preset_dialogs.h"
#include "core/alerts.h"
#include "core/host_string.h"
#include "platform/mfc/wnd.h"
#include "platform/win/text.h"
#include "presets/host_message.h"
#include "presets/param_codecs.h"
#include "presets/preset_files.h"
#include "presets/preset_globals.h"
#include "presets/preset_loading.h"
#include "presets/record_table.h"
#include "presets/record_text.h"
#include "presets/text_encoding.h"
#include "suites/host_suites.h"

namespace kaleidon {
namespace {

constexpr char kNameDialogTitle[] = "KALEIDON6";
constexpr char kNameLabel[] = "名前：";
// The host dialog limits the answer in characters, but multibyte characters can still take the
// UTF-8 answer past kMaxNameBytes, so AskPresetName cuts it again in bytes.
constexpr int32_t kMaxNameCharacters = 255;
constexpr size_t kMaxNameBytes = 255;
constexpr char kUpdateMessage[] = "選択中のプリセットを、次の名前と現在の設定で更新します。";
constexpr char kAddMessage[] = "現在の設定を次の名前で保存します。";
constexpr char kDeleteQuestion[] = "選択されているプリセットを削除します。（復元できません！）";
constexpr char kImportPrompt[] =
    "インポート元の 'KALEIDON6 User Settings 2013' または 'KALEIDON6 User Settings' フォルダを選択してください。";
constexpr char kExportPrompt[] = "エクスポート先の 'KALEIDON6 User Settings 2013' フォルダを選択してください。";
constexpr char kImportCapacityMessage[] = "プリセット数が限界を超えますので一部またはすべてインポートできません。";
// The buffer ChoosePresetFolder hands the host; the path is trimmed at its first NUL afterwards.
constexpr size_t kHostPathBytes = 300;  // a chosen folder as UTF-8, with the terminator

// A host string the host handed over, disposed of at the end of its scope.
class ReceivedString {
 public:
  ReceivedString() = default;
  ~ReceivedString() {
    if (handle_ != nullptr) sUnicodeString->dispose(handle_);
  }
  ReceivedString(const ReceivedString&) = delete;
  ReceivedString& operator=(const ReceivedString&) = delete;
  // The host writes the handle it returns here; the destructor disposes of it only when it is
  // non-null.
  sdk::HostStringHandle* Out() { return &handle_; }
  // Asks for the byte length first and allocates one byte more for the terminator getUtf8 writes,
  // then drops that byte. For example, a length of 6 gets a 7-byte buffer that is resized back to
  // 6.
  std::string Text() const {
    int32_t length = 0;
    sdk::check(sUnicodeString->utf8Length(handle_, &length));
    std::string bytes(static_cast<size_t>(length) + 1, '\0');
    sdk::check(sUnicodeString->getUtf8(handle_, bytes.data(), length + 1));
    bytes.resize(static_cast<size_t>(length));
    return bytes;
  }

 private:
  sdk::HostStringHandle handle_ = nullptr;
};

// Yields an empty path when the owner has no current record.
std::string OwnerFilePath(const KALEIDON4Ctrlr& owner) {
  return owner.currentRecord != nullptr ? PresetFilePath(*owner.currentRecord) : std::string();
}

}  // namespace

// A name that converts as a whole is returned unchanged. Otherwise, at each position, prefixes of
// 1 to 4 bytes are tried until one converts and is copied. If none converts, U+FFFD is appended
// and one byte is skipped. For example, with "A\xFFB", "A" is copied, no prefix starting at \xFF
// converts, so U+FFFD is appended, then "B" is copied.
std::string PresetNameForDisplay(std::string_view name) {
  if (win::toUtf16(win::CodePage::Utf8, name)) return std::string(name);
  std::string shown;
  for (size_t i = 0; i < name.size();) {
    size_t n = 1;
    for (; n <= 4 && i + n <= name.size(); ++n) {
      if (win::toUtf16(win::CodePage::Utf8, name.substr(i, n))) break;
    }
    // The inner loop leaves n within 4 and in range only when it broke on a prefix that converted.
    if (n <= 4 && i + n <= name.size()) {
      shown.append(name.substr(i, n));
      i += n;
    } else {
      shown += "\xEF\xBF\xBD";
      ++i;
    }
  }
  return shown;
}

namespace {

// A name a record header can carry: one line of text, with no TAB (which would start a record
// boundary after a "$") and nothing the host had to replace because it was no text.
bool StorableName(std::string_view name) {
  if (!win::toUtf16(win::CodePage::Utf8, name)) return false;
  // A name that already holds U+FFFD is refused too, so the replacement a list shows for a bad
  // byte cannot be stored back as a name.
  if (name.find("\xEF\xBF\xBD") != std::string_view::npos) return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
}

// The host's text-input dialog; the answer as a name of at most 255 bytes that is cut between
// characters. 'Cncl' when the user cancels; a name no preset file can hold is refused with an
// alert.
sdk::ErrorCode AskPresetName(const char* message, const std::string& proposed, std::string& name) {
  const HostString title(kNameDialogTitle);
  const HostString text(message);
  const HostString label(kNameLabel);
  // The proposal goes through the display conversion so the host never receives bytes that are not
  // UTF-8.
  const HostString proposal(PresetNameForDisplay(proposed));
  ReceivedString answer;
  bool ok = false;
  if (const sdk::ErrorCode error = sUser->textInputDialog(title.handle(), text.handle(), label.handle(),
                                                          proposal.handle(), kMaxNameCharacters, answer.Out(), &ok)) {
    return error;
  }
  // The user dismissing the dialog is not an error the host reported, so it is mapped to
  // kUserCancelled for callers.
  if (!ok) return kUserCancelled;
  std::string typed = answer.Text();
  // Cuts the answer to at most kMaxNameBytes without splitting a character, before the storability
  // check.
  typed.resize(Utf8PrefixLength(typed, kMaxNameBytes));
  if (!StorableName(typed)) {
    ShowHostMessage(kBadNameMessage);
    return kPresetNameRefused;
  }
  name = std::move(typed);
  return sdk::kNoError;
}

bool AskOkCancel(const char* question) {
  const HostString text(question);
  bool ok = false;
  // A host error counts as not confirmed, so callers treat it like Cancel.
  return sUser->okCancelQuestion(text.handle(), true, &ok) == sdk::kNoError && ok;
}

// Whether the two paths name one file, however they are spelled.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  const bool same = std::filesystem::equivalent(a, b, error);
  // equivalent fails when either path does not exist, as with an export to a new file. In that
  // case the two spellings are compared as strings.
  return error ? a == b : same;
}

std::string FileMessage(const char* format, std::string_view fileName) {
  std::string text(format);
  for (const std::string_view value : {fileName, std::string_view(kUserPresetFolderName)}) {
    const size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, value);
  }
  return text;
}

// The name on a record's header line.
std::string_view RecordHeaderName(std::string_view record) {
  // Skips the two bytes "$\t" (or the whole record when it is shorter), then stops at the first CR
  // or LF. For example, "$\tWarm\r\n…" gives "Warm". The prefix is skipped without being checked.
  const std::string_view name = record.substr(std::min(record.size(), std::string_view("$\t").size()));
  return name.substr(0, name.find_first_of("\r\n"));
}

void ShowOverLongPreset(std::string_view name) {
  ShowHostMessage("プリセット「" + PresetNameForDisplay(name) + "」は長すぎるため、インポートできません。");
}

// A record of another file that the owner's file must not take: a name that adding a preset
// refuses, or a value beyond the format's limits. The user is told which.
sdk::ErrorCode RefuseForeignRecord(std::string_view record) {
  const std::string_view name = RecordHeaderName(record);
  if (!StorableName(name)) {
    ShowHostMessage(kBadNameMessage);
    return kPresetNameRefused;
  }
  if (!RecordTextWithinLimits(record)) {
    ShowOverLongPreset(name);
    return kPresetLimitExceeded;
  }
  return sdk::kNoError;
}

// Zero-fills first and copies at most kImportPathSize − 1 bytes, so the field always ends in NUL.
// ImportPresets rejects longer paths before calling this, so no path is cut here.
void CopyPath(char (&field)[PresetManager::kImportPathSize], const std::string& path) {
  std::memset(field, 0, sizeof field);
  std::memcpy(field, path.data(), std::min(path.size(), sizeof field - 1));
}

}  // namespace

// Returns early when neither target is asked for.
void PresetManager::RefreshPresetList(bool ownerMenu, bool editorList) {
  if (owner == nullptr || owner->currentRecord == nullptr || (!ownerMenu && !editorList)) return;
  std::vector<std::string> names;
  if (ReadPresetNames(*owner->currentRecord, names) != sdk::kNoError) {
    // Without usable presets (no default settings, or overridden at start-up) there is no file to
    // miss, and the user has been told at start-up where there was something to tell.
    if (*GetPresetGlobals().presetsUsable != 0) ShowPresetFileAlert(OwnerFilePath(*owner));
    names.clear();
  }
  // Names are converted once, before either target receives them, so the menu and the editor show
  // the same text.
  for (std::string& name : names) name = PresetNameForDisplay(name);
  if (editorList && editor != nullptr) {
    // Only a window that MFC knows permanently as a PresetDialogController receives the list; any
    // other handle is ignored.
    if (auto* dialog = dynamic_cast<PresetDialogController*>(mfc::CWnd::FromHandlePermanent(editor))) {
      dialog->FillList(names);
    }
  }
  if (ownerMenu) owner->RebuildPresetMenu(names);
}

// Equal positions return 0 without touching the file. Any file error shows the alert for the
// owner's path and is returned.
sdk::ErrorCode PresetManager::MovePreset(int from, int to) {
  if (owner == nullptr || from == to) return sdk::kNoError;
  const sdk::ErrorCode error = MovePresetRecord(OwnerFilePath(*owner), to, from);
  if (error != sdk::kNoError) ShowPresetFileAlert(OwnerFilePath(*owner));
  return error;
}

sdk::ErrorCode PresetManager::UpdatePreset(std::string& name, int index) {
  if (owner == nullptr || owner->currentRecord == nullptr) return sdk::kNoError;
  std::string typed;
  if (const sdk::ErrorCode error = AskPresetName(kUpdateMessage, name, typed)) return error;
  SetPresetName(*owner->currentRecord, typed);
  // The typed name is already set on the record when saving. If the save fails, `name` keeps the
  // old value, but the record keeps the typed one.
  const sdk::ErrorCode error = SavePreset(*owner->currentRecord, static_cast<PresetIndex>(index));
  if (error != sdk::kNoError) {
    ShowPresetFileAlert(OwnerFilePath(*owner));
    return error;
  }
  name = typed;
  return sdk::kNoError;
}

sdk::ErrorCode PresetManager::AddPreset(std::string& name, int count) {
  if (owner == nullptr || owner->currentRecord == nullptr) return sdk::kNoError;
  // The lists show kMaxUserPresets presets: one more could be neither seen nor deleted.
  if (count >= kMaxUserPresets) {
    ShowHostMessage(kNoRoomMessage);
    return kPresetLimitExceeded;
  }
  std::string typed;
  // For example, a count of 3 proposes "Preset #4".
  if (const sdk::ErrorCode error = AskPresetName(kAddMessage, "Preset #" + std::to_string(count + 1), typed)) {
    return error;
  }
  ParamsHeader& record = *owner->currentRecord;
  SetPresetName(record, typed);
  std::string text;
  // A record that cannot be encoded gives kPresetInvalid, which is reported with the preset-file
  // alert like any other file error except a full file.
  sdk::ErrorCode error = EncodeParams(text, record) ? AppendToPresetFile(OwnerFilePath(*owner), text) : kPresetInvalid;
  if (error == kPresetLimitExceeded) {
    ShowHostMessage(kNoRoomMessage);
  } else if (error != sdk::kNoError) {
    ShowPresetFileAlert(OwnerFilePath(*owner));
  } else {
    name = typed;
  }
  return error;
}

sdk::ErrorCode PresetManager::DeletePresets(std::span<const int16_t> indexes) {
  if (owner == nullptr) return sdk::kNoError;
  // The confirmation comes first; cancelling or a host error leaves the file untouched.
  if (!AskOkCancel(kDeleteQuestion)) return kUserCancelled;
  const std::vector<int> listed(indexes.begin(), indexes.end());
  const sdk::ErrorCode error = RewritePresetFile(OwnerFilePath(*owner), std::nullopt, listed);
  if (error != sdk::kNoError) ShowPresetFileAlert(OwnerFilePath(*owner));
  return error;
}

sdk::ErrorCode PresetManager::ExportPresets(std::span<const int16_t> indexes) {
  if (owner == nullptr || owner->currentRecord == nullptr) return sdk::kNoError;
  const std::string_view fileName = PresetFileNameOf(*owner->currentRecord);
  // An owner whose record names no preset file exports nothing and reports success.
  if (fileName.empty()) return sdk::kNoError;
  std::string folder;
  if (const sdk::ErrorCode error = ChoosePresetFolder(folder, false)) return error;
  const std::string source = OwnerFilePath(*owner);
  const std::string destination = folder + std::string(fileName);
  sdk::ErrorCode result = sdk::kNoError;
  for (const int16_t index : indexes) {
    // Writing into the source file itself is refused before the first append. With no indexes,
    // nothing is checked or written after the folder is chosen.
    if (SameFile(source, destination)) {
      result = kSamePresetFile;
      break;
    }
    std::string text;
    const sdk::ErrorCode read = ReadPresetRecord(source, text, index);
    // Missing records and empty records are skipped, and the remaining indexes are still exported.
    if (read == kPresetNoSuchRecord) continue;
    if (read != sdk::kNoError) {
      result = read;
      break;
    }
    if (text.empty()) continue;
    const sdk::ErrorCode appended = AppendToPresetFile(destination, text);
    if (appended != sdk::kNoError) {
      // Every append failure except a full destination is reported as the destination folder
      // lacking the preset file.
      result = appended == kPresetLimitExceeded ? kPresetLimitExceeded : kNoExportFile;
      break;
    }
  }
  if (result == kNoExportFile) {
    ShowHostMessage(FileMessage("エクスポート先としてプリセットファイル %s を含むフォルダ（ %s など）を選択してください。", fileName));
  } else if (result == kPresetLimitExceeded) {
    ShowHostMessage(kNoRoomMessage);
  } else if (result != sdk::kNoError && result != kUserCancelled) {
    ShowErrorAlert(result);
  }
  return result;
}

sdk::ErrorCode PresetManager::ImportPresets() {
  if (owner == nullptr || owner->currentRecord == nullptr) return sdk::kNoError;
  const std::string_view fileName = PresetFileNameOf(*owner->currentRecord);
  if (fileName.empty()) return sdk::kNoError;
  const std::string destination = OwnerFilePath(*owner);
  std::vector<std::string> names;
  // An unreadable owner file ends the import without a message here.
  if (const sdk::ErrorCode error = ReadPresetNames(destination, names)) return error;
  // One limit for adding and importing: the presets the lists can show.
  const int room = kMaxUserPresets - static_cast<int>(names.size());
  if (room <= 0) {
    ShowHostMessage(kNoRoomMessage);
    return kPresetLimitExceeded;
  }
  std::string folder;
  if (const sdk::ErrorCode error = ChoosePresetFolder(folder, true)) return error;
  const std::string source = folder + std::string(fileName);
  if (ValidatePresetFile(source) != sdk::kNoError) {
    ShowHostMessage(FileMessage("インポート元としてプリセットファイル %s を含むフォルダ（ %s など）を選択してください。", fileName));
    return kNoImportFile;
  }
  if (SameFile(source, destination)) {
    ShowErrorAlert(kSamePresetFile);
    return kSamePresetFile;
  }
  // Both paths must fit the fixed fields with their terminators, because ImportSelected reads them
  // back from there.
  if (source.size() >= kImportPathSize || destination.size() >= kImportPathSize) {
    ShowErrorAlert(kPresetLimitExceeded);
    return kPresetLimitExceeded;
  }
  CopyPath(importSource, source);
  CopyPath(importDestination, destination);
  importCapacity = static_cast<int16_t>(room);
  int32_t result = -1;
  ImportPresetDialog dialog(*this, result);
  // The dialog leaves result at -1 when it did not run; that and Cancel both return
  // kUserCancelled.
  return result == 0 ? sdk::kNoError : kUserCancelled;
}

sdk::ErrorCode PresetManager::ImportSelected(std::span<const int16_t> indexes) {
  // A negative capacity counts as 0. For example, a capacity of 2 with 5 chosen rows shows the
  // capacity message and imports the first 2.
  if (indexes.size() > static_cast<size_t>(std::max<int16_t>(importCapacity, 0))) {
    ShowHostMessage(kImportCapacityMessage);
    indexes = indexes.first(static_cast<size_t>(std::max<int16_t>(importCapacity, 0)));
  }
  const std::string source(importSource, strnlen(importSource, kImportPathSize));
  const std::string destination(importDestination, strnlen(importDestination, kImportPathSize));
  for (const int16_t index : indexes) {
    // The source's records come as UTF-8 whatever its format; the destination stays UTF-8.
    std::string text;
    const sdk::ErrorCode read = ReadPresetRecord(source, text, index);
    // A missing or empty record stops the whole import and returns 0, unlike the export, which
    // skips such records.
    if (read == kPresetNoSuchRecord || (read == sdk::kNoError && text.empty())) break;
    if (read == kPresetLimitExceeded) {
      // Too large to be read as a record: its name comes from the list the user chose from.
      std::vector<std::string> names;
      // The result of this read is not checked; an index past the names shows an empty name.
      ReadPresetNames(source, names);
      ShowOverLongPreset(static_cast<size_t>(index) < names.size() ? names[static_cast<size_t>(index)] : "");
      return read;
    }
    if (read == sdk::kNoError) {
      if (const sdk::ErrorCode refused = RefuseForeignRecord(text)) return refused;
    }
    // A read error other than the cases handled above is returned through the alert path, where
    // the alert names the source file rather than the destination.
    const sdk::ErrorCode error = read != sdk::kNoError ? read : AppendToPresetFile(destination, text);
    if (error != sdk::kNoError) {
      // A part of the choice stays out of the file: the user must know.
      if (error == kPresetLimitExceeded) {
        ShowHostMessage(kNoRoomMessage);
      } else {
        ShowPresetFileAlert(read != sdk::kNoError ? source : destination);
      }
      return error;
    }
  }
  return sdk::kNoError;
}

sdk::ErrorCode ChoosePresetFolder(std::string& folder, bool import) {
  sdk::FilePathHandle& start = *GetPresetGlobals().presetChooserFolder;
  // The starting folder is kept in the preset globals. On first use it is looked up as the user
  // profile folder, and a failed lookup leaves it null.
  if (start == nullptr && sFolders->findFolder(sdk::kFolderUserProfile, &start) != sdk::kNoError) start = nullptr;
  if (start == nullptr) {
    ShowErrorAlert(kPresetCannotOpen);
    return kPresetCannotOpen;
  }
  const HostString prompt(import ? kImportPrompt : kExportPrompt);
  bool ok = false;
  sdk::ErrorCode error = sUser->chooseFolder(prompt.handle(), start, &ok);
  // Cancelling returns kFolderNotChosen with no alert; every other error below is shown before it
  // is returned.
  if (error == sdk::kNoError && !ok) return kFolderNotChosen;
  std::string path(kHostPathBytes, '\0');
  if (error == sdk::kNoError) error = sFilePath->getUtf8(start, path.data(), static_cast<int32_t>(path.size()));
  // An export is refused when the preset file examined last is not UTF-8.
  if (error == sdk::kNoError && !import && *GetPresetGlobals().presetFileEncoding != sdk::kEncodingUtf8) {
    error = kExportFromOlderFormat;
  }
  if (error != sdk::kNoError) {
    ShowErrorAlert(error);
    return error;
  }
  // Trims the buffer to the text before its first NUL, then makes sure the folder ends in '/' so a
  // file name can be appended directly.
  path.resize(std::strlen(path.c_str()));
  if (!path.empty() && path.back() != '/') path += '/';
  folder = std::move(path);
  return sdk::kNoError;
}

}  // namespace kaleidon
