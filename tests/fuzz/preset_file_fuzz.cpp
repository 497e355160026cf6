// Fuzz target: any bytes as a preset file, through every reader and each kind of write. A file is
// never read past its end, and what a write reports as done is what the readers then find. Every
// input starts with the encoding the globals keep of the file validated last as a process starts
// with it, so that an input run again gives the same result.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/host/suites/character_encoding.h"
#include "presets/preset_files.h"
#include "presets/preset_globals.h"
#include "suites/host_suites.h"

namespace {

using namespace kaleidon;
namespace fs = std::filesystem;

void Require(bool holds) {
  if (!holds) std::abort();
}

// A file in a folder of the run's own under TMPDIR (a memory file system keeps the run fast),
// removed when the run ends.
const std::string& FilePath() {
  static std::string folder;
  static const std::string path = [] {
    folder = (fs::temp_directory_path() / "kaleidon-preset-fuzz-XXXXXX").string();
    Require(mkdtemp(folder.data()) != nullptr);
    std::atexit([] {
      std::error_code error;
      fs::remove_all(folder, error);
    });
    return folder + "/KALEIDON4_PST_Border.txt";
  }();
  return path;
}

void WriteBytes(const std::string& bytes) {
  std::ofstream out(FilePath(), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  Require(static_cast<bool>(out));
}

std::vector<std::string> Names() {
  std::vector<std::string> names;
  Require(ReadPresetNames(FilePath(), names) == sdk::kNoError);
  return names;
}

std::string Record(PresetIndex index) {
  std::string text;
  Require(ReadPresetRecord(FilePath(), text, index) == sdk::kNoError);
  return text;
}

constexpr char kRecord[] = "$\tfuzz\r\nA\t1\r\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  *GetPresetGlobals().presetFileEncoding = 0;
  sCharacterEncoding = &host::characterEncodingSuiteTable();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  WriteBytes(bytes);

  const sdk::ErrorCode valid = ValidatePresetFile(FilePath());
  Require(valid == sdk::kNoError || valid == kPresetInvalid);
  const bool current = valid == sdk::kNoError && *GetPresetGlobals().presetFileEncoding == sdk::kEncodingUtf8;
  std::vector<std::string> names;
  const sdk::ErrorCode listed = ReadPresetNames(FilePath(), names);
  Require((listed == sdk::kNoError) == (valid == sdk::kNoError));
  Require(names.size() <= static_cast<size_t>(kMaxUserPresets));
  for (const std::string& name : names) Require(name.size() <= kMaxPresetNameBytes);
  std::string text;
  const PresetIndex user = static_cast<PresetIndex>(names.size());
  for (PresetIndex index : {kLiveObjectRecord, kDefaultSetting, kLastSetting, PresetIndex{0}, user}) {
    const sdk::ErrorCode read = ReadPresetRecord(FilePath(), text, index);
    Require(read == sdk::kNoError || read == kPresetNoSuchRecord || read == kPresetInvalid ||
            read == kPresetLimitExceeded);
  }
  if (listed != sdk::kNoError) return 0;

  // An appended preset is the last one listed and reads back as written.
  if (AppendToPresetFile(FilePath(), kRecord) == sdk::kNoError) {
    const std::vector<std::string> after = Names();
    Require(after.size() == names.size() + 1 && after.back() == "fuzz");
    Require(Record(static_cast<PresetIndex>(after.size() - 1)) == kRecord);
  }

  // A replaced "Last Setting" reads back as written; every other record stays.
  WriteBytes(bytes);
  const int last[] = {kLastSetting};
  if (RewritePresetFile(FilePath(), std::string_view(kRecord), last) == sdk::kNoError) {
    Require(Record(kLastSetting) == kRecord);
    if (current) Require(Names() == names);
  }

  if (names.empty()) return 0;

  // The last listed preset moved to the top; the others keep their order.
  WriteBytes(bytes);
  const int from = static_cast<int>(names.size()) - 1;
  if (MovePresetRecord(FilePath(), 0, from) == sdk::kNoError && current) {
    std::vector<std::string> moved = {names.back()};
    moved.insert(moved.end(), names.begin(), names.end() - 1);
    Require(Names() == moved);
  }

  // The first preset dropped: the others move up.
  WriteBytes(bytes);
  const int first[] = {0};
  if (RewritePresetFile(FilePath(), std::nullopt, first) == sdk::kNoError && current) {
    const std::vector<std::string> after = Names();
    Require(after.size() + 1 >= names.size());
    Require(std::equal(names.begin() + 1, names.end(), after.begin()));
  }
  return 0;
}
