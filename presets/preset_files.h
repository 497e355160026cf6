// Preset files: one text file per feature in the user's preset folder.
//
//   [EF BB BF]                    optional byte order mark, accepted and kept, never added
//   <69-byte signature> TAB <file name> CR LF
//   record 0 "Default Setting", record 1 "Last Setting", record 2.. the user presets
//
// A record runs from one "$" TAB pair to the next. The current signature marks UTF-8 text; the
// older one marks text in the platform encoding, which is read as such and converted to UTF-8
// whenever the file is written, so that no file ever holds both encodings. A byte of it that
// begins no character reads as U+FFFD; the rest of the file stays readable and writable.
//
// Every change is written to a new temporary file beside the file and then renamed over it
// (win::FileReplacement): a failed write or rename leaves the previous file as it was, and the file
// keeps its mode. Something other than a file under a preset file's name (a folder, a FIFO, a
// device) is never replaced: the write gives '!oPn' and the user is told its name. Each
// read-change-write of the user's preset folder holds the folder's lock (win::FolderLock), so runs
// sharing it keep what each of them added; a lock refused changes nothing and gives -1. No other
// folder (one presets are exported to, the installed defaults) gets a lock file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdk/types.h"
#include "presets/records/record_common.h"

namespace kaleidon {

constexpr sdk::ErrorCode kPresetCannotOpen = sdk::fourCC("!oPn");
constexpr sdk::ErrorCode kPresetNoSuchRecord = sdk::fourCC("!eOF");
constexpr sdk::ErrorCode kPresetInvalid = -1;  // not a preset file, a read error or a failed write
constexpr sdk::ErrorCode kPresetsNotInstalled = sdk::fourCC("InvI");
// A record, a file or a list of presets beyond the limits below.
constexpr sdk::ErrorCode kPresetLimitExceeded = sdk::kBufferTooSmall;

constexpr char kCurrentPresetSignature[] = "<KALEIDON4 v4.5 Produced by ORVIK GRAPHICS ENGINEERING Corp. (C)2013>";
constexpr char kOlderPresetSignature[] = "<KALEIDON4 v4.2 Produced by ORVIK GRAPHICS ENGINEERING Corp. (C)2007>";
constexpr size_t kPresetSignatureBytes = 69;
static_assert(sizeof kCurrentPresetSignature - 1 == kPresetSignatureBytes);
static_assert(sizeof kOlderPresetSignature - 1 == kPresetSignatureBytes);

constexpr size_t kMaxPresetRecordBytes = 32768;
constexpr int kMaxPresetRecords = 1024;  // the records that lists and room counts consider
constexpr int kMaxUserPresets = kMaxPresetRecords - 2;
constexpr size_t kMaxPresetNameBytes = 1530;  // of a listed name, in UTF-8
constexpr uintmax_t kMaxPresetFileBytes = uintmax_t{kMaxPresetRecords} * (kMaxPresetRecordBytes + 1) + 4096;

constexpr char kUserPresetFolderName[] = "KALEIDON6 User Settings";
constexpr char kDefaultSettingsFolderName[] = "KALEIDON6_Default_Settings";
constexpr char kPrefsFileName[] = "KALEIDON6_PST_Prefs.txt";
constexpr char kBorderPresetFileName[] = "KALEIDON4_PST_Border.txt";

// The preset files that are copied between folders, in copying order. The preferences file is
// not among them.
extern const std::array<const char*, 37> kPresetFileNames;

// 0 when the file starts with a signature; -1 when it is shorter or starts otherwise; '!oPn' when
// it cannot be opened. Leaves the file's encoding in the preset globals whenever 69 bytes were read.
sdk::ErrorCode ValidatePresetFile(const std::string& path);

// The block's file in the preset folder; empty while no preset folder is set.
std::string PresetFilePath(const ParamsHeader& block);
// Sets the preset folder; kPresetLimitExceeded, with the folder unchanged, for a path that does
// not fit the global record.
sdk::ErrorCode SetPresetFolderPath(std::string_view folderPath);

// The names of the user presets among the first kMaxPresetRecords records, as UTF-8.
sdk::ErrorCode ReadPresetNames(const std::string& path, std::vector<std::string>& names);
sdk::ErrorCode ReadPresetNames(const ParamsHeader& block, std::vector<std::string>& names);

// Record index + 2 of the file, as UTF-8 text from its "$" TAB up to the next record.
sdk::ErrorCode ReadPresetRecord(const std::string& path, std::string& text, PresetIndex index);

// Appends one record text. '!eOF' when the file lacks "Default Setting" or "Last Setting";
// kPresetLimitExceeded when it already holds kMaxPresetRecords records; kPresetInvalid for a text
// that is not one record. The file is unchanged on every error.
sdk::ErrorCode AppendToPresetFile(const std::string& path, std::string_view text);

// With a text: replaces record (indexes[0] + 2) by it; '!eOF', with the file unchanged, when there
// is no such record. Without one: drops the user presets listed (records 0 and 1 are never dropped).
// A file that would come out as it is is not written.
sdk::ErrorCode RewritePresetFile(const std::string& path, std::optional<std::string_view> text,
                                 std::span<const int> indexes);

// Moves user preset `from` so that it becomes user preset `to`; the others keep their order.
// '!eOF' when either is not a user preset of the file.
sdk::ErrorCode MovePresetRecord(const std::string& path, int to, int from);

// The first line of a preset file: the current signature, TAB, the file's name, CR LF.
std::string PresetFileHeaderLine(std::string_view fileName);

// Writes a new file for the block in the preset folder holding "Default Setting" and
// "Last Setting" from the block; the block keeps the name "Last Setting". Nothing is written, and
// the result is 0, while presets are neither usable nor overridden; '!oPn' when something other
// than a file stands there.
sdk::ErrorCode CreatePresetFile(ParamsHeader& block);
// Whether the alert for a failed change is to be left out: the lock of the user's preset folder was
// refused in this process, so that every change there fails, and an alert told it already (the
// first call after the refusal answers false).
bool PresetFolderRefusalTold();
// Whether the alert for a failed read or change of `path` is to be left out: something other than a
// file stands there, and an alert told it already since a read or write of it last succeeded (the
// first call answers false).
bool PresetFileRefusalTold(const std::string& path);

enum class PresetCopyMode {
  kSkipInvalidSources = 0,  // migration: a missing or invalid source file is passed over
  kStopAtInvalidSource = 1,  // default settings: one missing makes presets unusable
};
// Copies the listed preset files whose destination is missing or invalid; a valid destination is
// never touched, nor one that is no file ('!oPn' once the others are copied). Sources of the older
// format are written in the current one.
sdk::ErrorCode CopyPresetFiles(const std::string& sourceFolder, const std::string& destinationFolder,
                               PresetCopyMode mode);

// The folder `folderName` under the user profile folder, ending with '/'. `flag` asks on input
// for the folder to be created when needed; on output it is 1 when the folder holds no valid
// border preset file. Errors are shown to the user and give -1.
sdk::ErrorCode PreparePresetFolder(std::string_view folderName, std::string& folderPath, int32_t& flag);

// The default-settings folder beside the plug-in file, ending with '/'; 'InvI' when it is missing.
sdk::ErrorCode FindDefaultSettingsFolder(std::string& folderPath);

}  // namespace kaleidon
