// Preset files: the layout written, the record operations, the limits and what a failure leaves.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/host/suites/character_encoding.h"
#include "platform/sdk/suites/character_encoding.h"
#include "presets/preset_files.h"
#include "presets/preset_globals.h"
#include "presets/preset_loading.h"
#include "presets/record_table.h"
#include "presets/records.h"
#include "suites/host_suites.h"
#include "tests/presets/test_support.h"

namespace kaleidon {
namespace {

namespace fs = std::filesystem;

// Drives the preset-file functions against real files in a scratch folder: creating, validating,
// reading, appending, rewriting and moving records, the size and count limits, older-format
// conversion, locking and copying. Each test builds bytes with the helpers below, writes them
// through the fixture, calls one or more preset operations and then compares return codes and the
// exact file bytes. The fixture points the preset globals at its folder before every test and
// clears the path afterwards, so the tests share no files. A file is a signature line followed by
// records, each opened by "$\t" and a name and followed by "key\tvalue" lines, all ending in CR
// LF; kHeader is that signature line in the current form.
const std::string kHeader = std::string(kCurrentPresetSignature) + "\tKALEIDON6_PST_Prefs.txt\r\n";

// One record in the file's layout: the name line, then a single key A carrying the value, for
// example ("P1", 1) gives "$\tP1\r\nA\t1\r\n".
std::string PresetRecord(const std::string& name, int value) {
  return "$\t" + name + "\r\nA\t" + std::to_string(value) + "\r\n";
}

// A preferences-format file with the two fixed records and user presets P0, P1, ...
std::string FileWithPresets(int count, const std::string& header = kHeader) {
  // The two fixed records always come first and hold 0 and 1, so user preset Pi sits at preset
  // index i and holds the value i, which lets a test read back a record and know which one it got.
  std::string bytes = header + PresetRecord("Default Setting", 0) + PresetRecord("Last Setting", 1);
  for (int i = 0; i < count; ++i) bytes += PresetRecord("P" + std::to_string(i), i);
  return bytes;
}

// Fixture that installs the host suites and makes its own scratch folder the preset folder, with
// presets usable and no startup override, so each test starts from the same globals.
class PresetFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    test::UseHostSuites();
    // Every later operation resolves file names against this folder, so a failure here would make
    // the rest of the test meaningless; hence ASSERT rather than EXPECT.
    ASSERT_EQ(SetPresetFolderPath(folder_.folder()), sdk::kNoError);
    *GetPresetGlobals().presetsUsable = 1;
    *GetPresetGlobals().startupOverride = 0;
  }
  // Clearing the path keeps later tests from still pointing at this fixture's folder.
  void TearDown() override { SetPresetFolderPath(""); }

  // Writes the bytes raw and returns the full path string the preset functions take.
  std::string Write(const std::string& name, const std::string& bytes) {
    test::WriteFile(folder_.path() / name, bytes);
    return folder_.file(name);
  }
  std::string Read(const std::string& name) const { return test::ReadFile(folder_.path() / name); }

  // Uses EXPECT, so a failed read is recorded but the test still compares whatever names were
  // collected.
  std::vector<std::string> Names(const std::string& path) {
    std::vector<std::string> names;
    EXPECT_EQ(ReadPresetNames(path, names), sdk::kNoError);
    return names;
  }

  // Holds the folder for the fixture's lifetime; tests build every path from it.
  test::ScratchFolder folder_;
};

// A newly created Border file holds the signature line, then "Default Setting" and "Last Setting"
// with identical fields A to M taken from SetDefaultBorderParams, each number in its fixed text
// form.
TEST_F(PresetFiles, ANewFileHasTheExactLayout) {
  BorderPGParams border{};
  SetPresetFileName(border.header, "KALEIDON4_PST_Border.txt");
  SetDefaultBorderParams(border);
  ASSERT_EQ(CreatePresetFile(border.header), sdk::kNoError);
  const std::string fields =
      "A\t0.000000\r\nB\t0\r\nC\t1\r\nD\t3\r\nE\t0.000000\r\nF\t-0.785398\r\nG\t0\r\nH\t0\r\nI\t1.000000\r\n"
      "J\t1.000000\r\nK\t2.356194\r\nL\t1\r\nM\t0\r\n";
  EXPECT_EQ(Read("KALEIDON4_PST_Border.txt"),
            "<KALEIDON4 v4.5 Produced by ORVIK GRAPHICS ENGINEERING Corp. (C)2013>\tKALEIDON4_PST_Border.txt\r\n"
            "$\tDefault Setting\r\n" + fields + "$\tLast Setting\r\n" + fields);
  // Creating the file also leaves the header naming "Last Setting" as its current preset.
  EXPECT_EQ(PresetNameOf(border.header), "Last Setting");
  // No "Tm" temporary file is left beside the created file.
  EXPECT_FALSE(fs::exists(folder_.path() / "KALEIDON4_PST_Border.txtTm"));
}

// With presets unusable, creation reports success but writes nothing; setting startupOverride
// makes the same call create the file.
TEST_F(PresetFiles, NothingIsCreatedWhilePresetsAreUnusable) {
  *GetPresetGlobals().presetsUsable = 0;
  PrefsData prefs{};
  SetPresetFileName(prefs.header, kPrefsFileName);
  EXPECT_EQ(CreatePresetFile(prefs.header), sdk::kNoError);
  EXPECT_FALSE(fs::exists(folder_.path() / kPrefsFileName));
  *GetPresetGlobals().startupOverride = 1;  // the override acts as if they were usable
  EXPECT_EQ(CreatePresetFile(prefs.header), sdk::kNoError);
  EXPECT_TRUE(fs::exists(folder_.path() / kPrefsFileName));
}

// body is the fixture file with its signature removed, so another signature can be put in front of
// it.
TEST_F(PresetFiles, Validation) {
  const std::string body = FileWithPresets(0).substr(kPresetSignatureBytes);
  // A UTF-8 byte order mark before the signature is accepted and records the file's encoding as
  // UTF-8.
  EXPECT_EQ(ValidatePresetFile(Write("bom.txt", "\xEF\xBB\xBF" + FileWithPresets(0))), sdk::kNoError);
  EXPECT_EQ(*GetPresetGlobals().presetFileEncoding, sdk::kEncodingUtf8);
  // The signature must start at the first byte: one leading space makes the file invalid.
  EXPECT_EQ(ValidatePresetFile(Write("shifted.txt", " " + FileWithPresets(0))), kPresetInvalid);
  // The older signature with the same body is valid and marks the file as platform-encoded, which
  // decides how later reads convert names.
  EXPECT_EQ(ValidatePresetFile(Write("older.txt", kOlderPresetSignature + body)), sdk::kNoError);
  EXPECT_EQ(*GetPresetGlobals().presetFileEncoding, sdk::kEncodingPlatform);
  // The current signature is 69 bytes, so 68 of them is one byte short and invalid.
  EXPECT_EQ(ValidatePresetFile(Write("short.txt", std::string(kCurrentPresetSignature).substr(0, 68))),
            kPresetInvalid);
  // A missing file and a path naming a directory both report that the file cannot be opened, not
  // that it is invalid.
  EXPECT_EQ(ValidatePresetFile(folder_.file("missing.txt")), kPresetCannotOpen);
  EXPECT_EQ(ValidatePresetFile(folder_.path().string()), kPresetCannotOpen);
}

// User presets are numbered from 0 after the fixed records: with P0 and P1 present, index 1 is P1,
// index 2 does not exist, and kLiveObjectRecord is never found in a file.
TEST_F(PresetFiles, RecordsByPresetIndex) {
  const std::string path = Write("p.txt", FileWithPresets(2));
  std::string text;
  EXPECT_EQ(ReadPresetRecord(path, text, kDefaultSetting), sdk::kNoError);
  EXPECT_EQ(text, PresetRecord("Default Setting", 0));
  EXPECT_EQ(ReadPresetRecord(path, text, 1), sdk::kNoError);
  EXPECT_EQ(text, PresetRecord("P1", 1));
  EXPECT_EQ(ReadPresetRecord(path, text, 2), kPresetNoSuchRecord);
  EXPECT_EQ(ReadPresetRecord(path, text, kLiveObjectRecord), kPresetNoSuchRecord);
  // The fixed records are never listed, so a file with only them gives an empty list.
  EXPECT_TRUE(Names(Write("none.txt", FileWithPresets(0))).empty());
}

// From 1028 user presets only P0 to P1021 are listed, yet the records past them stay addressable
// by index.
TEST_F(PresetFiles, ListsShowTheFirst1022UserPresets) {
  const std::string path = Write("many.txt", FileWithPresets(1028));
  const std::vector<std::string> names = Names(path);
  ASSERT_EQ(names.size(), 1022u);
  EXPECT_EQ(names.front(), "P0");
  EXPECT_EQ(names.back(), "P1021");

  // The records beyond stay in the file through a rewrite, but no more can be added.
  const int last[] = {kLastSetting};
  // Rewriting "Last Setting" copies every other record along, so P1027 is still readable at index
  // 1027 afterwards.
  EXPECT_EQ(RewritePresetFile(path, PresetRecord("Last Setting", 7), last), sdk::kNoError);
  std::string text;
  EXPECT_EQ(ReadPresetRecord(path, text, 1027), sdk::kNoError);
  EXPECT_EQ(text, PresetRecord("P1027", 1027));
  const std::string before = Read("many.txt");
  // An append to a file already past the limit is refused and the file keeps its bytes.
  EXPECT_EQ(AppendToPresetFile(path, PresetRecord("one more", 0)), kPresetLimitExceeded);
  EXPECT_EQ(Read("many.txt"), before);

  // One short of kMaxUserPresets takes exactly one more preset; the next append is refused.
  const std::string full = Write("full.txt", FileWithPresets(kMaxUserPresets - 1));
  EXPECT_EQ(AppendToPresetFile(full, PresetRecord("last one", 0)), sdk::kNoError);
  EXPECT_EQ(Names(full).size(), static_cast<size_t>(kMaxUserPresets));
  EXPECT_EQ(AppendToPresetFile(full, PresetRecord("too many", 0)), kPresetLimitExceeded);
}

// Indices 1 and 3 are dropped, and the fixed records named in the same list survive, so the result
// is the fixed records followed by P0, P2 and P4 in their original order.
TEST_F(PresetFiles, DroppingUserPresets) {
  const std::string path = Write("p.txt", FileWithPresets(5));
  const int listed[] = {1, 3, kDefaultSetting, kLastSetting};
  EXPECT_EQ(RewritePresetFile(path, std::nullopt, listed), sdk::kNoError);
  EXPECT_EQ(Names(path), (std::vector<std::string>{"P0", "P2", "P4"}));
  EXPECT_EQ(Read("p.txt"), kHeader + PresetRecord("Default Setting", 0) + PresetRecord("Last Setting", 1) +
                               PresetRecord("P0", 0) + PresetRecord("P2", 2) + PresetRecord("P4", 4));
}

// Only the "Last Setting" record is swapped; expected is built by replacing just that substring,
// so any change to another byte fails the comparison.
TEST_F(PresetFiles, ReplacingOneRecordKeepsEveryOther) {
  const std::string path = Write("p.txt", FileWithPresets(3));
  const int last[] = {kLastSetting};
  EXPECT_EQ(RewritePresetFile(path, PresetRecord("Last Setting", 42), last), sdk::kNoError);
  std::string expected = FileWithPresets(3);
  expected.replace(expected.find(PresetRecord("Last Setting", 1)), PresetRecord("Last Setting", 1).size(),
                   PresetRecord("Last Setting", 42));
  EXPECT_EQ(Read("p.txt"), expected);

  // A record that is not there is an error, and the file stays as it was.
  const int beyond[] = {3};
  // With P0 to P2 present, index 3 is out of range, so the call fails and leaves the file as it
  // was.
  EXPECT_EQ(RewritePresetFile(path, PresetRecord("P3", 3), beyond), kPresetNoSuchRecord);
  EXPECT_EQ(Read("p.txt"), expected);
}

// MovePresetRecord takes the destination index before the source; the moved record ends at the
// destination index of the resulting list, so moving 1 to 3 gives P0 P2 P3 P1 P4.
TEST_F(PresetFiles, MovingAPreset) {
  const struct {
    int from, to;
    std::vector<std::string> order;
  } cases[] = {
      {3, 1, {"P0", "P3", "P1", "P2", "P4"}},
      {1, 3, {"P0", "P2", "P3", "P1", "P4"}},
      {0, 4, {"P1", "P2", "P3", "P4", "P0"}},
  };
  for (const auto& c : cases) {
    const std::string path = Write("p.txt", FileWithPresets(5));
    EXPECT_EQ(MovePresetRecord(path, c.to, c.from), sdk::kNoError);
    EXPECT_EQ(Names(path), c.order) << c.from << " to " << c.to;
  }
  const std::string path = Write("p.txt", FileWithPresets(5));
  // Destination 5 with five presets (indices 0 to 4) and source -1 are both out of range, and
  // neither changes the file.
  EXPECT_EQ(MovePresetRecord(path, 5, 0), kPresetNoSuchRecord);
  EXPECT_EQ(MovePresetRecord(path, 0, -1), kPresetNoSuchRecord);
  EXPECT_EQ(Read("p.txt"), FileWithPresets(5));
}

// The file ends in "A\t1" with no CR LF; appending must first end that line, or the new "$" mark
// would join the value of P1.
TEST_F(PresetFiles, ALastRecordWithoutLineEndDoesNotRunIntoTheNext) {
  std::string bytes = FileWithPresets(2);
  bytes.resize(bytes.size() - 2);  // "A\t1" without CR LF at the end of the file
  const std::string path = Write("p.txt", bytes);
  EXPECT_EQ(AppendToPresetFile(path, PresetRecord("P2", 2)), sdk::kNoError);
  std::string text;
  EXPECT_EQ(ReadPresetRecord(path, text, 1), sdk::kNoError);
  // P1 reads back with its CR LF, so the append completed the cut line.
  EXPECT_EQ(text, PresetRecord("P1", 1));
  // Moving P1 to index 2 puts it after the newly appended P2.
  EXPECT_EQ(MovePresetRecord(path, 2, 1), sdk::kNoError);
  EXPECT_EQ(Names(path), (std::vector<std::string>{"P0", "P2", "P1"}));
}

// Bad input loses nothing: every failing operation leaves the file byte for byte.
TEST_F(PresetFiles, FailuresLeaveTheFileAsItWas) {
  const std::string wrong = Write("wrong.txt", "<not a preset file>" + FileWithPresets(2).substr(69));
  const int last[] = {kLastSetting};
  EXPECT_EQ(AppendToPresetFile(wrong, PresetRecord("x", 1)), kPresetInvalid);
  EXPECT_EQ(RewritePresetFile(wrong, PresetRecord("Last Setting", 2), last), kPresetInvalid);
  EXPECT_EQ(MovePresetRecord(wrong, 0, 1), kPresetInvalid);
  EXPECT_EQ(Read("wrong.txt"), "<not a preset file>" + FileWithPresets(2).substr(69));

  // A file holding only the first 40 bytes of the signature is invalid for appending too.
  const std::string truncated = Write("truncated.txt", std::string(kCurrentPresetSignature).substr(0, 40));
  EXPECT_EQ(AppendToPresetFile(truncated, PresetRecord("x", 1)), kPresetInvalid);
  EXPECT_EQ(Read("truncated.txt"), std::string(kCurrentPresetSignature).substr(0, 40));

  // A record cut off in the middle reads as far as it goes; missing keys keep their values.
  const std::string cut = Write("cut.txt", kHeader + "$\tDefault Setting\r\nA\t1\r\n$\tLast Setting\r\nB\t");
  std::string text;
  // "Last Setting" is returned up to the end of the file, including the cut "B\t".
  EXPECT_EQ(ReadPresetRecord(cut, text, kLastSetting), sdk::kNoError);
  EXPECT_EQ(text, "$\tLast Setting\r\nB\t");

  const std::string path = Write("p.txt", FileWithPresets(2));
  // Appended text must be exactly one record: two "$" marks, no "$" mark, or a record too large is
  // refused, and the file keeps its bytes after all three.
  EXPECT_EQ(AppendToPresetFile(path, "$\tname\r\nA\t1\r\n$\tsecond\r\n"), kPresetInvalid);
  EXPECT_EQ(AppendToPresetFile(path, "no record mark"), kPresetInvalid);
  EXPECT_EQ(AppendToPresetFile(path, "$\tbig\r\nA\t" + std::string(40000, '1') + "\r\n"), kPresetLimitExceeded);
  EXPECT_EQ(Read("p.txt"), FileWithPresets(2));
}

// A write that fails (a full disk) leaves the file and no temporary file; a link planted where the
// temporary file was once named is never written through.
TEST_F(PresetFiles, AFailedWriteOrAPlantedLinkLeavesTheFile) {
  const std::string path = Write("p.txt", FileWithPresets(2));
  // The lambda yields 0 only when both the rewrite and the append report kPresetInvalid with half
  // the file's size of room left.
  EXPECT_EQ(test::RunOnAFullDisk(FileWithPresets(2).size() / 2, [&] {
              const int last[] = {kLastSetting};
              return RewritePresetFile(path, PresetRecord("Last Setting", 9), last) == kPresetInvalid &&
                             AppendToPresetFile(path, PresetRecord("P2", 2)) == kPresetInvalid
                         ? 0
                         : 1;
            }),
            0);
  EXPECT_EQ(Read("p.txt"), FileWithPresets(2));

  const fs::path victim = folder_.path() / "victim.txt";
  test::WriteFile(victim, "untouched");
  // A link named p.txtTm points at another file; the append still succeeds and victim.txt keeps
  // its contents.
  fs::create_symlink(victim, folder_.path() / "p.txtTm");
  EXPECT_EQ(AppendToPresetFile(path, PresetRecord("P2", 2)), sdk::kNoError);
  EXPECT_EQ(Read("p.txt"), FileWithPresets(3));
  EXPECT_EQ(Read("victim.txt"), "untouched");
  std::vector<std::string> left;
  // The folder afterwards holds only the lock file, the preset file, the planted link and its
  // target, so no temporary file is left behind.
  for (const auto& entry : fs::directory_iterator(folder_.path())) left.push_back(entry.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{".kaleidon.lock", "p.txt", "p.txtTm", "victim.txt"}));
}

// Two processes adding presets to one file at once keep every preset: each read-change-write holds
// the folder's lock.
TEST_F(PresetFiles, TwoProcessesAddingPresetsKeepThemAll) {
  // Two forked children each append 40 presets to the same file with no pause between them.
  const std::string path = Write("p.txt", FileWithPresets(0));
  constexpr int kEach = 40;
  pid_t children[2];
  for (int c = 0; c < 2; ++c) {
    children[c] = fork();
    if (children[c] == 0) {
      // A child exits with 1 at its first failed append, which the parent's wait turns into a test
      // failure.
      for (int i = 0; i < kEach; ++i)
        if (AppendToPresetFile(path, PresetRecord("C" + std::to_string(c) + "-" + std::to_string(i), i)) != sdk::kNoError)
          _exit(1);
      // _exit skips the atexit handlers and static destructors the child inherited from the test
      // process.
      _exit(0);
    }
  }
  for (pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    // Each child must have exited normally with status 0.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::vector<std::string> names = Names(path);
  // 80 names in all, and after sorting no duplicates, so no append overwrote another.
  EXPECT_EQ(names.size(), std::size_t{2 * kEach});
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());
}

TEST_F(PresetFiles, AReadOnlyOrUnreadableFolderLeavesTheFile) {
  const std::string path = Write("p.txt", FileWithPresets(2));
  // The folder and file are opened to everyone first, so the process run without privileges can
  // reach them before the folder is narrowed.
  fs::permissions(folder_.path(), fs::perms::owner_all | fs::perms::others_all | fs::perms::group_all);
  fs::permissions(path, fs::perms::all);

  // A folder with read and execute only lets the file be read but no entry be made, so the rewrite
  // fails as invalid and no p.txtTm appears.
  fs::permissions(folder_.path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                      fs::perms::others_exec);
  EXPECT_EQ(test::RunWithoutPrivileges([&] {
              const int last[] = {kLastSetting};
              return RewritePresetFile(path, PresetRecord("Last Setting", 9), last) == kPresetInvalid ? 0 : 1;
            }),
            0);
  EXPECT_FALSE(fs::exists(folder_.path() / "p.txtTm"));

  // With no permissions the file cannot even be opened, which is reported as kPresetCannotOpen
  // rather than kPresetInvalid.
  fs::permissions(folder_.path(), fs::perms::none);
  EXPECT_EQ(test::RunWithoutPrivileges([&] { return AppendToPresetFile(path, PresetRecord("P2", 2)) == kPresetCannotOpen ? 0 : 1; }),
            0);
  // Owner access is restored so the file can be read back and the folder cleaned up.
  fs::permissions(folder_.path(), fs::perms::owner_all);
  EXPECT_EQ(Read("p.txt"), FileWithPresets(2));
}

// Saving to user preset 0 replaces P0 with a record whose name came from the user.
TEST_F(PresetFiles, NamesTypedWithTabsOrLineEndsCannotCorruptOtherRecords) {
  PrefsData prefs{};
  SetPresetFileName(prefs.header, "KALEIDON6_PST_Prefs.txt");
  const std::string path = Write(kPrefsFileName, FileWithPresets(2));
  SetPresetName(prefs.header, "evil\tname\r\n$\tA\t1\r\nmore");
  prefs.optionA = 1;
  EXPECT_EQ(SavePreset(prefs.header, 0), sdk::kNoError);
  // Each tab, CR and LF in the name becomes one space, so "\r\n" turns into two spaces and the
  // name can open no new line or record.
  EXPECT_EQ(Names(path), (std::vector<std::string>{"evil name  $ A 1  more", "P1"}));
  std::string text;
  EXPECT_EQ(ReadPresetRecord(path, text, 1), sdk::kNoError);
  // P1 after it is still intact.
  EXPECT_EQ(text, PresetRecord("P1", 1));
}

// The older file's names are stored in the platform encoding and are listed and read as UTF-8.
TEST_F(PresetFiles, FilesOfTheOlderFormatAreReadAndWrittenAsUtf8) {
  const std::string older = std::string(kOlderPresetSignature) + "\tKALEIDON6_PST_Prefs.txt\r\n" +
                            PresetRecord("Default Setting", 0) + PresetRecord("Last Setting", 1) +
                            test::ToPlatform(PresetRecord("テスト", 1) + PresetRecord("ﾊﾝｶｸ", 0));
  const std::string path = Write(kPrefsFileName, older);
  EXPECT_EQ(Names(path), (std::vector<std::string>{"テスト", "ﾊﾝｶｸ"}));
  std::string text;
  EXPECT_EQ(ReadPresetRecord(path, text, 0), sdk::kNoError);
  EXPECT_EQ(text, PresetRecord("テスト", 1));

  // The first write converts the whole file, so UTF-8 and platform text never share one file.
  EXPECT_EQ(AppendToPresetFile(path, PresetRecord("新規", 1)), sdk::kNoError);
  EXPECT_EQ(Read(kPrefsFileName), kHeader + PresetRecord("Default Setting", 0) + PresetRecord("Last Setting", 1) +
                                      PresetRecord("テスト", 1) + PresetRecord("ﾊﾝｶｸ", 0) + PresetRecord("新規", 1));
  EXPECT_EQ(Names(path), (std::vector<std::string>{"テスト", "ﾊﾝｶｸ", "新規"}));

}

// One name with bytes that begin no character: what converts is kept, each such byte reads as
// U+FFFD, and the other presets stay readable and the file writable.
TEST_F(PresetFiles, AnOlderFileWithADamagedNameStaysReadable) {
  // Each "\x81" stands in place of a character start; the converted parts around it are kept.
  const std::string damaged = test::ToPlatform("テ") + "\x81 " + test::ToPlatform("スト") + "\x81";
  const std::string older = std::string(kOlderPresetSignature) + "\tx\r\n" + PresetRecord("Default Setting", 0) +
                            PresetRecord("Last Setting", 1) + test::ToPlatform(PresetRecord("前", 2)) +
                            PresetRecord(damaged, 3) + test::ToPlatform(PresetRecord("後", 4));
  const std::string path = Write("damaged.txt", older);
  const std::string shown = "テ\uFFFD スト\uFFFD";
  EXPECT_EQ(Names(path), (std::vector<std::string>{"前", shown, "後"}));
  std::string text;
  EXPECT_EQ(ReadPresetRecord(path, text, 1), sdk::kNoError);
  EXPECT_EQ(text, PresetRecord(shown, 3));
  EXPECT_EQ(ReadPresetRecord(path, text, 2), sdk::kNoError);
  EXPECT_EQ(text, PresetRecord("後", 4));

  // Appending rewrites the file with the current signature and the damaged name stored as its
  // U+FFFD form.
  EXPECT_EQ(AppendToPresetFile(path, PresetRecord("新規", 5)), sdk::kNoError);
  EXPECT_EQ(Read("damaged.txt"), std::string(kCurrentPresetSignature) + "\tx\r\n" +
                                     PresetRecord("Default Setting", 0) + PresetRecord("Last Setting", 1) +
                                     PresetRecord("前", 2) + PresetRecord(shown, 3) + PresetRecord("後", 4) +
                                     PresetRecord("新規", 5));
  EXPECT_EQ(Names(path), (std::vector<std::string>{"前", shown, "後", "新規"}));
}

// The host's conversion, counted.
int gConversions = 0;
// Forwards every argument unchanged to the host's conversion and only adds one to gConversions per
// call.
sdk::ErrorCode CountedConvert(const char* source, int32_t sourceLength, int32_t sourceEncoding, char* target,
                              int32_t targetSize, int32_t targetEncoding, int32_t* targetLength) {
  ++gConversions;
  return host::characterEncodingSuiteTable().convert(source, sourceLength, sourceEncoding, target, targetSize,
                                                     targetEncoding, targetLength);
}
// A suite whose one entry is CountedConvert, to be installed in place of the host's table.
constexpr sdk::CharacterEncodingSuite kCountedEncoding{CountedConvert};

// A name of 60,000 characters is converted once, not once for each length it could be cut to, and
// listed as its longest prefix of whole characters that fits 510 bytes.
TEST_F(PresetFiles, ALongNameOfAnOlderFileIsConvertedOnce) {
  std::string name;
  // 30000 pairs of "a" (1 byte in UTF-8) and "ア" (3 bytes) make 60000 characters and 120000 bytes.
  for (int i = 0; i < 30000; ++i) name += "aア";
  const std::string path = Write("long.txt", std::string(kOlderPresetSignature) + "\tx\r\n" +
                                                 PresetRecord("Default Setting", 0) + PresetRecord("Last Setting", 1) +
                                                 test::ToPlatform(PresetRecord(name, 2)));
  gConversions = 0;
  // The counting suite is installed only around the listing and restored before any ASSERT, so an
  // early return cannot leave it in place for later tests.
  sCharacterEncoding = &kCountedEncoding;
  const std::vector<std::string> names = Names(path);
  sCharacterEncoding = &host::characterEncodingSuiteTable();
  EXPECT_EQ(gConversions, 1);
  ASSERT_EQ(names.size(), 1u);
  // 127 pairs are 508 bytes and one more "a" reaches 509, within 510; a further "ア" would make
  // 512.
  EXPECT_EQ(names[0], name.substr(0, 127 * 4 + 1));  // 509 bytes: one more "ア" would take 512
}

// A file holding neither or only one of "Default Setting" and "Last Setting" takes no user preset:
// it would take the place of a fixed record and never be listed.
TEST_F(PresetFiles, AppendingNeedsBothFixedRecords) {
  // Each case lacks at least one fixed record, so the appended preset would land where a fixed
  // record is expected; the append is refused with kPresetNoSuchRecord and the bytes stay.
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"the signature", std::string(kCurrentPresetSignature)},
      {"the signature line", kHeader},
      {"Default Setting", kHeader + PresetRecord("Default Setting", 0)},
      {"an older Default Setting", std::string(kOlderPresetSignature) + "\tx\r\n" + PresetRecord("Default Setting", 0)},
  };
  for (const auto& c : cases) {
    const std::string path = Write("p.txt", c.bytes);
    EXPECT_EQ(AppendToPresetFile(path, PresetRecord("mine", 5)), kPresetNoSuchRecord) << c.what;
    EXPECT_EQ(Read("p.txt"), c.bytes) << c.what;
  }
  // With both fixed records present the same append succeeds and the preset becomes index 0.
  const std::string path = Write("p.txt", FileWithPresets(0));
  EXPECT_EQ(AppendToPresetFile(path, PresetRecord("mine", 5)), sdk::kNoError);
  EXPECT_EQ(Names(path), std::vector<std::string>{"mine"});
  std::string text;
  EXPECT_EQ(ReadPresetRecord(path, text, 0), sdk::kNoError);
  EXPECT_EQ(text, PresetRecord("mine", 5));
}

TEST_F(PresetFiles, FilesBeyondTheLimitAreRefused) {
  const std::string path = Write("huge.txt", FileWithPresets(1));
  // Padding the file to one byte past kMaxPresetFileBytes makes listing and appending refuse it,
  // and neither shortens it.
  std::filesystem::resize_file(path, kMaxPresetFileBytes + 1);
  std::vector<std::string> names;
  EXPECT_EQ(ReadPresetNames(path, names), kPresetLimitExceeded);
  EXPECT_EQ(AppendToPresetFile(path, PresetRecord("x", 1)), kPresetLimitExceeded);
  EXPECT_EQ(std::filesystem::file_size(path), kMaxPresetFileBytes + 1);
}

TEST_F(PresetFiles, ARecordWhoseValuesOutgrowTheFormatIsNotSaved) {
  TrailPGParams trail{};
  SetPresetFileName(trail.header, "KALEIDON4_PST_Trail.txt");
  SetDefaultTrailParams(trail);
  ASSERT_EQ(CreatePresetFile(trail.header), sdk::kNoError);
  const std::string before = Read("KALEIDON4_PST_Trail.txt");
  // In the six-decimal form the fields use, each of these values runs over 300 characters, so the
  // line outgrows the format and SavePreset refuses it without writing.
  trail.sizeRatio = {1e300, -1e300};  // more than 511 characters on one line
  EXPECT_EQ(SavePreset(trail.header, kLastSetting), kPresetLimitExceeded);
  EXPECT_EQ(Read("KALEIDON4_PST_Trail.txt"), before);
}

// A record of over kMaxPresetRecordBytes is refused on read and text keeps its old contents, yet
// its name is still listed.
TEST_F(PresetFiles, RecordsBeyondTheLimitAreRefused) {
  const std::string path =
      Write("big.txt", FileWithPresets(0) + "$\thuge\r\nA\t" + std::string(kMaxPresetRecordBytes, '1') + "\r\n");
  std::string text = "unchanged";
  EXPECT_EQ(ReadPresetRecord(path, text, 0), kPresetLimitExceeded);
  EXPECT_EQ(text, "unchanged");
  EXPECT_EQ(Names(path), (std::vector<std::string>{"huge"}));
}

TEST_F(PresetFiles, SavingAndLoadingByPresetIndex) {
  PrefsData prefs{};
  SetPresetFileName(prefs.header, kPrefsFileName);
  const std::string path = Write(kPrefsFileName, FileWithPresets(2));
  SetPresetName(prefs.header, "whatever");
  prefs.optionA = 1;
  // Saving to "Last Setting" ignores the header's name and writes that record under its fixed
  // name, with A from optionA and B and C at 0.
  EXPECT_EQ(SavePreset(prefs.header, kLastSetting), sdk::kNoError);
  EXPECT_EQ(PresetNameOf(prefs.header), "Last Setting");
  std::string expected = FileWithPresets(2);
  expected.replace(expected.find(PresetRecord("Last Setting", 1)), PresetRecord("Last Setting", 1).size(),
                   "$\tLast Setting\r\nA\t1\r\nB\t0\r\nC\t0\r\n");
  EXPECT_EQ(Read(kPrefsFileName), expected);

  // With two user presets, index 2 does not exist; saving there fails and writes nothing.
  EXPECT_EQ(SavePreset(prefs.header, 2), kPresetNoSuchRecord);
  EXPECT_EQ(Read(kPrefsFileName), expected);

  SetPresetName(prefs.header, "mine");
  // Loading P0 sets optionA to its stored 0 but leaves the header's name as "mine".
  EXPECT_EQ(LoadPreset(prefs.header, 0), sdk::kNoError);
  EXPECT_EQ(prefs.optionA, 0);
  EXPECT_EQ(PresetNameOf(prefs.header), "mine");
  EXPECT_EQ(LoadPreset(prefs.header, 5), kPresetNoSuchRecord);

  // With presets unusable nothing is read and the caller learns so.
  *GetPresetGlobals().presetsUsable = 0;
  prefs.optionA = 1;
  // With presets unusable the load reports kPresetsNotInstalled and optionA keeps the 1 set just
  // before.
  EXPECT_EQ(LoadPreset(prefs.header, kLastSetting), kPresetsNotInstalled);
  EXPECT_EQ(prefs.optionA, 1);
}

// Although the file's "Default Setting" holds density 50, loading it yields density 5, and
// generator keeps the 11 set before the load.
TEST_F(PresetFiles, DefaultSettingOfFractalizeComesFromTheDefaults) {
  FractalizeParams fractalize{};
  SetPresetFileName(fractalize.header, "KALEIDON4_PST_Fractalize.txt");
  fractalize.generator = 3;
  SetDefaultFractalizeParams(fractalize);
  fractalize.density = 50;
  ASSERT_EQ(CreatePresetFile(fractalize.header), sdk::kNoError);  // "Default Setting" holds density 50
  fractalize.generator = 11;
  EXPECT_EQ(LoadPreset(fractalize.header, kDefaultSetting), sdk::kNoError);
  EXPECT_EQ(fractalize.generator, 11);
  EXPECT_EQ(fractalize.density, 5);
}

TEST_F(PresetFiles, CopyingNeverTouchesAValidDestination) {
  test::ScratchFolder source;
  const std::string sourcePath = source.folder();
  // Every source file is valid with one user preset; Circle is replaced by an older-format file
  // with platform-encoded text.
  for (const char* name : kPresetFileNames) test::WriteFile(source.path() / name, FileWithPresets(1));
  test::WriteFile(source.path() / "KALEIDON4_PST_Circle.txt",
                  std::string(kOlderPresetSignature) + "\tc\r\n" + test::ToPlatform(PresetRecord("円", 1)));
  Write("KALEIDON4_PST_Border.txt", FileWithPresets(4));
  Write("KALEIDON4_PST_Emboss.txt", "damaged");

  // Skipping invalid sources: the valid Border destination keeps its four presets, the damaged
  // Emboss destination is replaced, and the older Circle is copied with the current signature and
  // UTF-8 text.
  EXPECT_EQ(CopyPresetFiles(sourcePath, folder_.folder(), PresetCopyMode::kSkipInvalidSources), sdk::kNoError);
  EXPECT_EQ(Read("KALEIDON4_PST_Border.txt"), FileWithPresets(4));
  EXPECT_EQ(Read("KALEIDON4_PST_Emboss.txt"), FileWithPresets(1));
  EXPECT_EQ(Read("KALEIDON4_PST_Trail.txt"), FileWithPresets(1));
  EXPECT_EQ(Read("KALEIDON4_PST_Circle.txt"),
            std::string(kCurrentPresetSignature) + "\tc\r\n" + PresetRecord("円", 1));

  // Default settings with one file missing: the copy stops there and presets become unusable.
  fs::remove(source.path() / "KALEIDON4_PST_Galaxy.txt");
  fs::remove(folder_.path() / "KALEIDON4_PST_Neon.txt");
  // Stopping at an invalid source returns kPresetCannotOpen, marks presets unusable, and leaves
  // the missing Neon destination uncreated.
  EXPECT_EQ(CopyPresetFiles(sourcePath, folder_.folder(), PresetCopyMode::kStopAtInvalidSource), kPresetCannotOpen);
  EXPECT_EQ(*GetPresetGlobals().presetsUsable, 0);
  EXPECT_FALSE(fs::exists(folder_.path() / "KALEIDON4_PST_Neon.txt"));
}

}  // namespace
}  // namespace kaleidon
