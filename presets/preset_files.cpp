#include "presets/preset_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <system_error>
#include <utility>

#include "platform/win/files.h"
#include "suites/host_suites.h"
#include "presets/host_message.h"
#include "presets/param_codecs.h"
#include "presets/preset_globals.h"
#include "presets/record_table.h"
#include "presets/record_text.h"
#include "presets/text_encoding.h"

namespace kaleidon {

const std::array<const char*, 37> kPresetFileNames = {
    "KALEIDON4_PST_Fractalize.txt", "KALEIDON5_PST_WarpEffect.txt", "KALEIDON5_PST_WaveEffect.txt",
    "KALEIDON5_PST_LensEffect.txt", "KALEIDON4_PST_WarpTool.txt",   "KALEIDON4_PST_WaveTool.txt",
    "KALEIDON4_PST_LensTool.txt",   "KALEIDON4_PST_CraftTool.txt",  "KALEIDON4_PST_RoughTool.txt",
    "KALEIDON4_PST_BroomTool.txt",  "KALEIDON4_PST_TrailTool.txt",  "KALEIDON4_PST_3DRotate.txt",
    "KALEIDON4_PST_3DTwist.txt",    "KALEIDON4_PST_3DArc.txt",      "KALEIDON4_PST_3DScrew.txt",
    "KALEIDON4_PST_3DTwirl.txt",    "KALEIDON4_PST_3DWaveHV.txt",   "KALEIDON4_PST_3DWaveZ.txt",
    "KALEIDON4_PST_3DWaveR.txt",    "KALEIDON4_PST_3DSphere.txt",   "KALEIDON4_PST_3DTorus.txt",
    "KALEIDON4_PST_3DSpiral.txt",   "KALEIDON4_PST_3DCylinder.txt", "KALEIDON4_PST_Border.txt",
    "KALEIDON4_PST_Circle.txt",     "KALEIDON4_PST_Cutout.txt",     "KALEIDON4_PST_Emboss.txt",
    "KALEIDON4_PST_Explosion.txt",  "KALEIDON4_PST_Frame.txt",      "KALEIDON4_PST_Galaxy.txt",
    "KALEIDON4_PST_Generation.txt", "KALEIDON5_PST_SymbolPath.txt", "KALEIDON4_PST_Neon.txt",
    "KALEIDON4_PST_Reflections.txt", "KALEIDON4_PST_Shadow.txt",    "KALEIDON4_PST_Tiling.txt",
    "KALEIDON4_PST_Trail.txt",
};

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kRecordMark = "$\t";

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// A preset file read whole: its bytes, where the signature ends, its encoding and where each
// record begins.
struct PresetFileImage {
  std::string bytes;
  size_t signatureEnd = 0;
  int32_t encoding = sdk::kEncodingUtf8;
  std::vector<size_t> recordStarts;

  size_t RecordCount() const { return recordStarts.size(); }
  std::string_view Prefix() const {
    return std::string_view(bytes).substr(0, recordStarts.empty() ? bytes.size() : recordStarts.front());
  }
  std::string_view Record(size_t i) const {
    const size_t end = i + 1 < recordStarts.size() ? recordStarts[i + 1] : bytes.size();
    return std::string_view(bytes).substr(recordStarts[i], end - recordStarts[i]);
  }
  std::vector<std::string_view> Records() const {
    std::vector<std::string_view> records;
    for (size_t i = 0; i < RecordCount(); ++i) records.push_back(Record(i));
    return records;
  }

  void IndexRecords() {
    recordStarts.clear();
    for (size_t pos = bytes.find(kRecordMark, signatureEnd); pos != std::string::npos;
         pos = bytes.find(kRecordMark, pos + kRecordMark.size())) {
      recordStarts.push_back(pos);
    }
  }
};

fs::path FsPath(const std::string& utf8) { return fs::path(utf8); }

// The user's preset folder as set, or "".
std::string PresetFolder() {
  const PresetGlobals& globals = GetPresetGlobals();
  return std::string(globals.presetFolderPath, strnlen(globals.presetFolderPath, PresetGlobals::kFolderPathBytes));
}

// Checks the signature at the start of `head` (after an optional byte order mark) and notes the
// file's encoding in the globals once 69 bytes are there.
sdk::ErrorCode CheckSignature(std::string_view head, size_t& signatureEnd, int32_t& encoding) {
  const size_t start = head.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
  if (head.size() < start + kPresetSignatureBytes) return kPresetInvalid;
  const std::string_view signature = head.substr(start, kPresetSignatureBytes);
  encoding = signature == kCurrentPresetSignature ? sdk::kEncodingUtf8 : sdk::kEncodingPlatform;
  *GetPresetGlobals().presetFileEncoding = encoding;
  if (encoding == sdk::kEncodingPlatform && signature != kOlderPresetSignature) return kPresetInvalid;
  signatureEnd = start + kPresetSignatureBytes;
  return sdk::kNoError;
}

// The preset files the user was told are no files, by the not-a-file alert of a write and by the
// preset-file alert of what failed there: the reads and writes that meet one again (the panel that
// opens, the setting saved as it closes) tell nothing more, until one succeeds there.
enum class NoFileAlert { kNotWritten, kPresetFile };
std::set<std::pair<NoFileAlert, std::string>>& ToldNoFile() {
  static std::set<std::pair<NoFileAlert, std::string>> told;
  return told;
}

void ForgetToldNoFile(const std::string& path) {
  for (const NoFileAlert alert : {NoFileAlert::kNotWritten, NoFileAlert::kPresetFile}) ToldNoFile().erase({alert, path});
}

// Up to `limit` bytes of the file (all of it when `limit` is 0). Anything but a regular file (a
// folder, a FIFO, a device) cannot be opened, at once.
sdk::ErrorCode ReadFileBytes(const std::string& path, size_t limit, std::string& bytes) {
  int error = 0;
  const int fd = win::openRegularFile(FsPath(path), error);
  if (fd < 0) return kPresetCannotOpen;
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat status {};
  if (::fstat(fd, &status) != 0) return kPresetInvalid;
  const auto size = static_cast<uintmax_t>(status.st_size);
  if (limit == 0 && size > kMaxPresetFileBytes) return kPresetLimitExceeded;
  bytes.resize(limit == 0 ? static_cast<size_t>(size) : std::min<size_t>(limit, static_cast<size_t>(size)));
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return kPresetInvalid;
    done += static_cast<size_t>(got);
  }
  ForgetToldNoFile(path);
  return sdk::kNoError;
}

sdk::ErrorCode LoadPresetFile(const std::string& path, PresetFileImage& image) {
  if (const sdk::ErrorCode error = ReadFileBytes(path, 0, image.bytes)) return error;
  if (const sdk::ErrorCode error = CheckSignature(image.bytes, image.signatureEnd, image.encoding)) return error;
  image.IndexRecords();
  return sdk::kNoError;
}

// Rewrites a file of the older format in the current one: the current signature and UTF-8 text.
sdk::ErrorCode ConvertToCurrentFormat(PresetFileImage& image) {
  if (image.encoding == sdk::kEncodingUtf8) return sdk::kNoError;
  std::string text;
  if (!ConvertPlatformToUtf8(std::string_view(image.bytes).substr(image.signatureEnd), text)) return kPresetInvalid;
  const size_t signatureStart = image.signatureEnd - kPresetSignatureBytes;
  image.bytes = image.bytes.substr(0, signatureStart) + kCurrentPresetSignature + text;
  image.encoding = sdk::kEncodingUtf8;
  image.IndexRecords();
  return sdk::kNoError;
}

// Writes `bytes` to a new temporary file beside the file and renames that over it, so the
// previous file stays whole when anything fails. What stands there and is no file (a folder, a
// FIFO, a device) is left as it is, and the user is told its name once: '!oPn'.
sdk::ErrorCode WriteFileReplacing(const std::string& path, std::string_view bytes) {
  win::FileReplacement file(FsPath(path));
  if (!file.ready() && (file.error() == EISDIR || file.error() == EINVAL)) {
    if (ToldNoFile().insert({NoFileAlert::kNotWritten, path}).second) {
      ShowHostMessage("KALEIDON6は " + path +
                      " をプリセットファイルとして書き込みませんでした。その名前のものはファイルではない（フォルダ、"
                      "FIFO、デバイスなど）ため、そのままにしてあります。");
    }
    return kPresetCannotOpen;
  }
  if (!file.write(bytes) || !file.commit()) return kPresetInvalid;
  ForgetToldNoFile(path);
  return sdk::kNoError;
}

// The folder of a preset file, locked for one read-change-write when it is the user's preset
// folder, which every run of the user shares: another run waits, so that neither writes over what
// the other added. Refused, nothing may be written there. Another folder (one presets are exported
// to) is the user's own choice of the moment and gets no lock file.
win::FolderLock LockFolderOf(const std::string& path) {
  const fs::path settings(PresetFolder());
  const fs::path folder = FsPath(path).parent_path();
  std::error_code error;
  if (settings.empty() || !fs::equivalent(folder, settings, error)) return win::FolderLock();
  return win::FolderLock(folder);
}

// The file's bytes from its prefix and records, each record but the last ending with a line end
// so that no record's last line can run into the next record.
std::string Assemble(std::string_view prefix, const std::vector<std::string_view>& records) {
  std::string bytes(prefix);
  for (size_t i = 0; i < records.size(); ++i) {
    bytes += records[i];
    if (i + 1 < records.size() && (records[i].empty() || !IsLineEnd(records[i].back()))) bytes += "\r\n";
  }
  return bytes;
}

// A record text as an append or a replacement may take it: one record of the format's limits.
sdk::ErrorCode CheckRecordText(std::string_view text) {
  if (text.size() > kMaxPresetRecordBytes) return kPresetLimitExceeded;
  if (!text.starts_with(kRecordMark) || text.find(kRecordMark, kRecordMark.size()) != std::string_view::npos) {
    return kPresetInvalid;
  }
  return RecordTextWithinLimits(text) ? sdk::kNoError : kPresetLimitExceeded;
}

// The name on a record's header line, without TABs, as UTF-8 of at most kMaxPresetNameBytes.
std::string RecordName(std::string_view record, int32_t encoding) {
  std::string_view line = record.substr(kRecordMark.size());
  line = line.substr(0, line.find_first_of("\r\n"));
  std::string name;
  for (char c : line) {
    if (c != '\t') name += c;
  }
  if (encoding == sdk::kEncodingPlatform) {
    std::string converted;
    ConvertPlatformToUtf8(name, 510, converted);
    name = std::move(converted);
  }
  name.resize(Utf8PrefixLength(name, kMaxPresetNameBytes));
  return name;
}

std::string WithSeparator(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

// A host file path object, disposed of with the object.
class FilePath {
 public:
  FilePath() = default;
  ~FilePath() {
    if (handle_ != nullptr) sFilePath->dispose(handle_);
  }
  FilePath(const FilePath&) = delete;
  FilePath& operator=(const FilePath&) = delete;

  sdk::FilePathHandle* Out() { return &handle_; }
  sdk::FilePathHandle Get() const { return handle_; }
  sdk::FilePathHandle Release() { return std::exchange(handle_, nullptr); }

  // The path as UTF-8 of fewer than `capacity` bytes.
  sdk::ErrorCode Utf8(size_t capacity, std::string& text) const {
    text.assign(capacity, '\0');
    const sdk::ErrorCode error = sFilePath->getUtf8(handle_, text.data(), static_cast<int32_t>(capacity));
    text.resize(error == sdk::kNoError ? std::strlen(text.c_str()) : 0);
    return error;
  }

 private:
  sdk::FilePathHandle handle_ = nullptr;
};

constexpr size_t kHostPathBytes = 300;  // UTF-8 paths the host hands over, with the terminator

std::string FolderCreationMessage(const std::string& folder, int error) {
  return "KALEIDON6は " + folder + " にプリセット・フォルダを作成することができませんでした。\n[errno:" +
         std::to_string(error) + "]";
}

// Keeps the profile folder as the folder the preset folder chooser starts in.
void RememberChooserFolder(FilePath& profile, const std::string& profilePath) {
  sdk::FilePathHandle& remembered = *GetPresetGlobals().presetChooserFolder;
  if (remembered == nullptr) {
    remembered = profile.Release();
  } else {
    sFilePath->setFromUtf8(remembered, profilePath.c_str());
  }
}

}  // namespace

sdk::ErrorCode ValidatePresetFile(const std::string& path) {
  std::string head;
  if (const sdk::ErrorCode error = ReadFileBytes(path, kByteOrderMark.size() + kPresetSignatureBytes, head)) {
    return error == kPresetCannotOpen ? error : kPresetInvalid;
  }
  size_t signatureEnd = 0;
  int32_t encoding = 0;
  return CheckSignature(head, signatureEnd, encoding);
}

std::string PresetFilePath(const ParamsHeader& block) {
  const std::string folder = PresetFolder();
  if (folder.empty()) return {};
  return WithSeparator(folder) + std::string(PresetFileNameOf(block));
}

sdk::ErrorCode SetPresetFolderPath(std::string_view folderPath) {
  if (folderPath.size() >= PresetGlobals::kFolderPathBytes) return kPresetLimitExceeded;
  char* field = GetPresetGlobals().presetFolderPath;
  std::memcpy(field, folderPath.data(), folderPath.size());
  std::memset(field + folderPath.size(), 0, PresetGlobals::kFolderPathBytes - folderPath.size());
  return sdk::kNoError;
}

sdk::ErrorCode ReadPresetNames(const std::string& path, std::vector<std::string>& names) {
  PresetFileImage image;
  if (const sdk::ErrorCode error = LoadPresetFile(path, image)) return error;
  names.clear();
  const size_t considered = std::min<size_t>(image.RecordCount(), kMaxPresetRecords);
  for (size_t i = 2; i < considered; ++i) names.push_back(RecordName(image.Record(i), image.encoding));
  return sdk::kNoError;
}

sdk::ErrorCode ReadPresetNames(const ParamsHeader& block, std::vector<std::string>& names) {
  const std::string path = PresetFilePath(block);
  return path.empty() ? kPresetCannotOpen : ReadPresetNames(path, names);
}

sdk::ErrorCode ReadPresetRecord(const std::string& path, std::string& text, PresetIndex index) {
  PresetFileImage image;
  if (const sdk::ErrorCode error = LoadPresetFile(path, image)) return error;
  const int record = index + 2;
  if (record < 0 || static_cast<size_t>(record) >= image.RecordCount()) return kPresetNoSuchRecord;
  const std::string_view bytes = image.Record(static_cast<size_t>(record));
  if (bytes.size() > kMaxPresetRecordBytes) return kPresetLimitExceeded;
  if (image.encoding == sdk::kEncodingUtf8) {
    text.assign(bytes);
    return sdk::kNoError;
  }
  return ConvertPlatformToUtf8(bytes, text) ? sdk::kNoError : kPresetInvalid;
}

sdk::ErrorCode AppendToPresetFile(const std::string& path, std::string_view text) {
  if (const sdk::ErrorCode error = CheckRecordText(text)) return error;
  const win::FolderLock lock = LockFolderOf(path);
  if (lock.refused()) return kPresetInvalid;
  PresetFileImage image;
  if (const sdk::ErrorCode error = LoadPresetFile(path, image)) return error;
  // Appended to a file without both fixed records, the preset would become one of them.
  if (image.RecordCount() < 2) return kPresetNoSuchRecord;
  if (image.RecordCount() >= static_cast<size_t>(kMaxPresetRecords)) return kPresetLimitExceeded;
  if (const sdk::ErrorCode error = ConvertToCurrentFormat(image)) return error;
  std::vector<std::string_view> records = image.Records();
  records.push_back(text);
  return WriteFileReplacing(path, Assemble(image.Prefix(), records));
}

sdk::ErrorCode RewritePresetFile(const std::string& path, std::optional<std::string_view> text,
                                 std::span<const int> indexes) {
  if (text) {
    if (indexes.empty()) return kPresetNoSuchRecord;
    if (const sdk::ErrorCode error = CheckRecordText(*text)) return error;
  }
  const win::FolderLock lock = LockFolderOf(path);
  if (lock.refused()) return kPresetInvalid;
  PresetFileImage image;
  if (const sdk::ErrorCode error = LoadPresetFile(path, image)) return error;
  if (image.RecordCount() == 0) return kPresetNoSuchRecord;
  const bool converted = image.encoding != sdk::kEncodingUtf8;
  if (const sdk::ErrorCode error = ConvertToCurrentFormat(image)) return error;
  std::vector<std::string_view> records = image.Records();
  if (text) {
    const int target = indexes.front() + 2;
    if (target < 0 || static_cast<size_t>(target) >= records.size()) return kPresetNoSuchRecord;
    records[static_cast<size_t>(target)] = *text;
  } else {
    std::vector<std::string_view> kept;
    for (size_t j = 0; j < records.size(); ++j) {
      const bool listed = j >= 2 && std::find(indexes.begin(), indexes.end(), static_cast<int>(j) - 2) != indexes.end();
      if (!listed) kept.push_back(records[j]);
    }
    records = std::move(kept);
  }
  const std::string bytes = Assemble(image.Prefix(), records);
  // A setting saved unchanged needs no write, which could only fail on a full disk or a
  // read-only folder.
  if (!converted && bytes == image.bytes) return sdk::kNoError;
  return WriteFileReplacing(path, bytes);
}

sdk::ErrorCode MovePresetRecord(const std::string& path, int to, int from) {
  const win::FolderLock lock = LockFolderOf(path);
  if (lock.refused()) return kPresetInvalid;
  PresetFileImage image;
  if (const sdk::ErrorCode error = LoadPresetFile(path, image)) return error;
  const int userPresets = static_cast<int>(image.RecordCount()) - 2;
  if (from < 0 || to < 0 || from >= userPresets || to >= userPresets) return kPresetNoSuchRecord;
  if (from == to) return sdk::kNoError;
  if (const sdk::ErrorCode error = ConvertToCurrentFormat(image)) return error;
  std::vector<std::string_view> records = image.Records();
  const std::string_view moved = records[static_cast<size_t>(from) + 2];
  records.erase(records.begin() + from + 2);
  records.insert(records.begin() + to + 2, moved);
  return WriteFileReplacing(path, Assemble(image.Prefix(), records));
}

bool PresetFileRefusalTold(const std::string& path) {
  std::error_code error;
  const fs::file_status status = fs::status(FsPath(path), error);
  if (!fs::exists(status) || fs::is_regular_file(status)) return false;
  return !ToldNoFile().insert({NoFileAlert::kPresetFile, path}).second;
}

bool PresetFolderRefusalTold() {
  const std::string folder = PresetFolder();
  if (folder.empty() || !win::FolderLock::refusedIn(FsPath(folder))) return false;
  static std::set<std::string> told;
  return !told.insert(folder).second;
}

std::string PresetFileHeaderLine(std::string_view fileName) {
  return std::string(kCurrentPresetSignature) + "\t" + std::string(fileName) + "\r\n";
}

sdk::ErrorCode CreatePresetFile(ParamsHeader& block) {
  if (!PresetsEnabled()) return sdk::kNoError;
  const std::string path = PresetFilePath(block);
  if (path.empty()) return kPresetInvalid;
  std::string bytes = PresetFileHeaderLine(PresetFileNameOf(block));
  for (const char* name : {"Default Setting", "Last Setting"}) {
    SetPresetName(block, name);
    std::string record;
    if (!EncodeParams(record, block)) return kPresetInvalid;
    if (const sdk::ErrorCode error = CheckRecordText(record)) return error;
    bytes += record;
  }
  // A file made whole from the defaults reads nothing it could write over: it takes no lock, and
  // the folder of the installed defaults, written so, holds no lock file.
  return WriteFileReplacing(path, bytes);
}

sdk::ErrorCode CopyPresetFiles(const std::string& sourceFolder, const std::string& destinationFolder,
                               PresetCopyMode mode) {
  sdk::ErrorCode result = sdk::kNoError;
  for (const char* name : kPresetFileNames) {
    const std::string source = WithSeparator(sourceFolder) + name;
    const std::string destination = WithSeparator(destinationFolder) + name;
    if (const sdk::ErrorCode invalid = ValidatePresetFile(source)) {
      if (mode == PresetCopyMode::kSkipInvalidSources) continue;
      *GetPresetGlobals().presetsUsable = 0;
      return invalid;
    }
    const win::FolderLock lock = LockFolderOf(destination);
    if (lock.refused()) return kPresetInvalid;
    if (ValidatePresetFile(destination) == sdk::kNoError) continue;
    PresetFileImage image;
    if (LoadPresetFile(source, image) != sdk::kNoError || ConvertToCurrentFormat(image) != sdk::kNoError) {
      return kPresetInvalid;
    }
    const sdk::ErrorCode written = WriteFileReplacing(destination, image.bytes);
    // What stands there and is no file was left, and told; the other files are still copied.
    if (written == kPresetCannotOpen && result == sdk::kNoError) result = written;
    if (written != sdk::kNoError && written != kPresetCannotOpen) return written;
  }
  return result;
}

sdk::ErrorCode PreparePresetFolder(std::string_view folderName, std::string& folderPath, int32_t& flag) {
  FilePath profile;
  const sdk::ErrorCode found = sFolders == nullptr || sFilePath == nullptr
                                   ? sdk::kSuiteNotFound
                                   : sFolders->findFolder(sdk::kFolderUserProfile, profile.Out());
  if (found == sdk::kNotFound) {
    ShowHostMessage("Preset Folder Error: not such environment variable");
    return kPresetInvalid;
  }
  std::string profilePath;
  if (found != sdk::kNoError || profile.Utf8(kHostPathBytes, profilePath) != sdk::kNoError) {
    ShowHostMessage("Preset Folder Error: read error");
    return kPresetInvalid;
  }
  RememberChooserFolder(profile, profilePath);

  const std::string folder = WithSeparator(WithSeparator(profilePath) + std::string(folderName));
  if (folder.size() >= PresetGlobals::kFolderPathBytes) {
    ShowHostMessage(FolderCreationMessage(folder, ENAMETOOLONG));
    return kPresetInvalid;
  }
  folderPath = folder;

  const bool createWanted = flag != 0;
  flag = ValidatePresetFile(folder + kBorderPresetFileName) == sdk::kNoError ? 0 : 1;
  if (createWanted && flag != 0) {
    std::error_code error;
    fs::create_directory(FsPath(folder), error);
    if (error) {
      ShowHostMessage(FolderCreationMessage(folder, error.value()));
      return kPresetInvalid;
    }
  }
  return sdk::kNoError;
}

sdk::ErrorCode FindDefaultSettingsFolder(std::string& folderPath) {
  if (sFolders == nullptr || sFilePath == nullptr) return kPresetsNotInstalled;
  FilePath folder;
  if (sFolders->findFolder(sdk::kFolderPlugin, folder.Out()) != sdk::kNoError ||
      sFilePath->addComponent(folder.Get(), kDefaultSettingsFolderName) != sdk::kNoError) {
    return kPresetsNotInstalled;
  }
  bool exists = false, isFolder = false;
  std::string path;
  if (sFilePath->exists(folder.Get(), &exists, &isFolder) != sdk::kNoError || !exists || !isFolder ||
      folder.Utf8(kHostPathBytes, path) != sdk::kNoError) {
    return kPresetsNotInstalled;
  }
  folderPath = WithSeparator(path);
  return sdk::kNoError;
}

}  // namespace kaleidon
