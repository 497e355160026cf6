// The preset editor, the import dialog and the preferences dialog in the loaded KALEIDON.aip,
// worked through kaleidon-host as a user works them: the border panel's presets added, renamed,
// moved, updated, deleted, exported and imported, names and files that a preset file must not take,
// and the preferences kept between runs.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/host_script.h"
#include "tests/support/json_text.h"

namespace {

namespace fs = std::filesystem;
using kaleidon::testing::AlertLine;
using kaleidon::testing::HostOutcome;
using kaleidon::testing::ParseJson;
using kaleidon::testing::ReadText;
using kaleidon::testing::WriteText;
using nlohmann::json;

// Every test here reads and writes this one border preset file inside the settings folder's
// "KALEIDON6 User Settings"; the import and export cases also place copies of it, under the same
// name, in other folders.
constexpr char kBorderFile[] = "KALEIDON4_PST_Border.txt";
// Each script starts with a new document and the border panel opened through its menu, so that the
// panel's flyout and settings exist for the steps that follow.
constexpr char kOpenBorder[] = "new\nmenu \"Live ボーダー\"\n";
// The panel's "内側" (inside) option clicked, and read.
constexpr char kClickInside[] = "ui target \"KALEIDON6: Live ボーダー\"\nui click 1572\nui target active\n";
// Targets the panel by its title for the read and then goes back to the active window, so it can
// sit between queued editor steps without leaving the target on the panel.
constexpr char kReadInside[] = "ui target \"KALEIDON6: Live ボーダー\"\nui read 1572\nui target active\n";
// Placed after the queued steps, which are run inside the editor that this flyout item opens; that
// is why nearly every script ends with it.
constexpr char kOpenEditor[] = "panel flyout \"KALEIDON6: Live ボーダー\" \"プリセットを編集...\"\n";
// The expected error text for a refused name, shared by the add, update and import cases.
constexpr char kBadName[] = "プリセット名にタブや改行などの制御文字、文字として読めないバイトは使えません。";
// The expected error text when the border file can take no more presets, for both add and import.
constexpr char kNoRoom[] = "これ以上プリセットを追加できません。";

// A click on row `row` of a list in the editor or the import dialog (rows are 16 pixels high).
std::string Row(int row) { return "20 " + std::to_string(8 + 16 * row); }

// The records of a preset file: from each "$" TAB to the next.
std::vector<std::string> Records(const std::string& bytes) {
  // The bytes before the first "$" TAB (the file's header line) are left out. For example,
  // "H\r\n$\tA\r\nx\r\n$\tB\r\n" gives "$\tA\r\nx\r\n" and "$\tB\r\n".
  std::vector<std::string> records;
  for (size_t at = bytes.find("$\t"); at != std::string::npos;) {
    // Searching from at + 2 skips the marker that was just found. When there is no next marker,
    // the last record runs to the end of the file.
    const size_t next = bytes.find("$\t", at + 2);
    records.push_back(bytes.substr(at, next == std::string::npos ? std::string::npos : next - at));
    // A next of npos ends the loop, so a file without any marker gives an empty list.
    at = next;
  }
  return records;
}

// The name is the record's first line after the two-byte "$" TAB marker. For example,
// "$\tA\r\nG\t1\r\n" gives "A", and a record without CR LF gives everything after the marker.
std::string NameOf(const std::string& record) {
  const size_t end = record.find("\r\n");
  return end == std::string::npos ? record.substr(2) : record.substr(2, end - 2);
}

// Names in file order, including the "Default Setting" and "Last Setting" records that lead the
// files these tests read.
std::vector<std::string> Names(const std::string& bytes) {
  std::vector<std::string> names;
  for (const std::string& record : Records(bytes)) names.push_back(NameOf(record));
  return names;
}

// The record with another name on its first line.
std::string Renamed(const std::string& record, const std::string& name) {
  // Keeps everything from the first CR LF on, so only the name changes. For example,
  // Renamed("$\tA\r\nG\t1\r\n", "B") is "$\tB\r\nG\t1\r\n".
  const size_t end = record.find("\r\n");
  return "$\t" + name + (end == std::string::npos ? std::string() : record.substr(end));
}

// Each run of the host gets its settings folder through --settings, relative to the test directory
// dir(), and the helpers read the preset files back from there.
class PresetsInHost : public kaleidon::testing::HostScriptTest {
 protected:
  // Runs the script with the settings folder `settings` and answers the host's log of alerts.
  json runIn(const std::string& settings, const std::string& script) {
    // The folder must exist before the host starts; the plug-in's "KALEIDON6 User Settings"
    // folder, which presetFolder points at, is expected inside it.
    fs::create_directories(dir() / settings);
    // The dump is appended so that every script, whatever it ends with, leaves host.json holding
    // the alert log that is read below.
    const HostOutcome outcome = run(script + "dump host.json\n", "--settings " + settings);
    EXPECT_EQ(outcome.status, 0) << outcome.errors;
    // Each logged alert has a kind, a text and, when it was answered, the answer; the whole list
    // is returned so each test can filter it.
    const json alerts = ParseJson(read("host.json"))["alerts"];
    // Every alert and question was printed as it came up, and nothing else.
    std::string shown;
    for (const json& alert : alerts) {
      // Text prompts and folder choices are logged but not printed, so they are left out of the
      // expected stderr.
      if (alert["kind"] != "text input" && alert["kind"] != "folder")
        shown += AlertLine(alert["kind"], alert["text"], alert.value("answer", ""));
    }
    // Compares the whole stderr, so an alert printed without a log entry, or any other error
    // output, fails the test.
    EXPECT_EQ(outcome.errors, shown);
    return alerts;
  }
  // The plug-in's own folder under the given settings folder.
  fs::path presetFolder(const std::string& settings) const { return dir() / settings / "KALEIDON6 User Settings"; }
  // Reads the bytes fresh on each call, so a test sees what the last run wrote.
  std::string presetFile(const std::string& settings) const { return ReadText(presetFolder(settings) / kBorderFile); }
  // A settings folder whose border preset file holds the user presets named, made by the editor.
  void addPresets(const std::string& settings, const std::vector<std::string>& names) {
    // For {"一","二"} the script queues input 一 with click 1711, then input 二 with click 1711, then
    // click 1708, and opens the editor; each input answers the name prompt raised by its click. An
    // empty list only opens and closes the editor.
    std::string script = kOpenBorder;
    for (const std::string& name : names) script += "input '" + name + "'\nui queue click 1711\n";
    runIn(settings, script + "ui queue click 1708\n" + kOpenEditor);
  }
};

// Alert texts of one kind, in the order they came up.
std::vector<std::string> Texts(const json& alerts, const std::string& kind) {
  std::vector<std::string> texts;
  for (const json& alert : alerts)
    if (alert["kind"] == kind) texts.push_back(alert["text"]);
  return texts;
}

TEST_F(PresetsInHost, APresetAddedFromTheBorderPanelShowsInTheFlyoutAndTheEditor) {
  // Adds a preset after clicking the inside option, then closes and reopens the editor; only the
  // alert log and the file are checked, not the printed reads.
  const json alerts = runIn("s", std::string(kOpenBorder) + kClickInside + "input '星形のふち'\nui queue click 1711\n" +
                                     "ui queue expect 1715 ''\nui queue click 1708\n" + kOpenEditor +
                                     "ui queue read 1715\nui queue read 1709\nui queue read 1712\nui queue click 1708\n" +
                                     kOpenEditor + "panel list\n");
  // The name prompt is the only alert; its default text offers "Preset #1" for the first user
  // preset.
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0]["text"], "KALEIDON6\n現在の設定を次の名前で保存します。\n名前：\nPreset #1");
  EXPECT_EQ(alerts[0]["answer"], "星形のふち");
  const std::string file = presetFile("s");
  EXPECT_EQ(Names(file), (std::vector<std::string>{"Default Setting", "Last Setting", "星形のふち"}));
  // The new record is the panel's settings (inside: "G" 1) under the name, ending with CR LF.
  const std::string added = Records(file)[2];
  // The inside option clicked before the add is stored as the line "G" TAB 1, so the record holds
  // the panel's state at the time of the add.
  EXPECT_NE(added.find("\r\nG\t1\r\n"), std::string::npos) << added;
  EXPECT_TRUE(added.ends_with("\r\n"));
  // The header line ends with a TAB and the file's own name, followed directly by the first
  // record.
  EXPECT_TRUE(file.starts_with("<KALEIDON4 v4.5 Produced by ORVIK GRAPHICS ENGINEERING Corp. (C)2013>\t"
                               "KALEIDON4_PST_Border.txt\r\n$\tDefault Setting\r\n"));
}

// The tool panel's flyout opens the same editor, on the tool's own preset file.
TEST_F(PresetsInHost, TheToolPanelsFlyoutOpensTheEditorOnTheToolsPresets) {
  // Written once so that the tool command and the flyout command name the same panel.
  constexpr char kWarp[] = "'KALEIDON6: 遠近法ワープ ツール'";
  runIn("s", std::string("new\ntool ") + kWarp + "\ninput '強いワープ'\nui queue click 1711\nui queue click 1708\n" +
                 "panel flyout " + kWarp + " プリセットを編集...\n");
  EXPECT_EQ(Names(ReadText(presetFolder("s") / "KALEIDON4_PST_WarpTool.txt")),
            (std::vector<std::string>{"Default Setting", "Last Setting", "強いワープ"}));
}

// Opened from an effect dialog's flyout, the editor hands the keyboard back to that dialog when it
// closes: the dialog is the active window again, and Enter there ends it with OK.
TEST_F(PresetsInHost, TheEffectDialogIsActiveAgainWhenThePresetEditorItOpenedCloses) {
  // A one-segment path, selected below, gives the effect something to work on.
  write("line.svg", R"(<svg xmlns="http://www.w3.org/2000/svg"><path id="line" d="M0 0 L100 0" stroke="black"/></svg>)");
  // The pick opens the editor from the effect dialog's flyout. "windows" lists the open windows
  // before and after 1708 closes the editor, and Enter then goes to whichever window is active.
  const HostOutcome outcome = run("open line.svg\nselect line\nui queue pick プリセットを編集...\nui queue click 1433\n"
                                  "ui queue windows\nui queue click 1708\nui queue windows\nui queue key Enter\n"
                                  "effects apply \"フラクタル化...\"\nsave applied.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  EXPECT_EQ(outcome.errors, "");
  // The first listing has the editor active above the effect dialog; the second has the effect
  // dialog active again.
  EXPECT_EQ(outcome.output,
            "dialog 657 \"KALEIDON6: フラクタル化 効果\"\nwindow \"KALEIDON host\"\ndialog 647 \"KALEIDON5 Presets\" active\n"
            "dialog 657 \"KALEIDON6: フラクタル化 効果\" active\nwindow \"KALEIDON host\"\n");
  // Only an effect that ended with OK leaves a "generator" entry in the saved document.
  EXPECT_NE(read("applied.json").find("\"generator\""), std::string::npos) << "OK applied the effect";
}

TEST_F(PresetsInHost, TheEditorShowsRowsUnselectedAndEnablesExportAndDeleteWithASelection) {
  // The three user presets make rows 0 to 2 of the list.
  addPresets("s", {"一", "二", "三"});
  // Row(2) is "20 40". A plain click selects row 0 and a ctrl-click adds row 2; ctrl-clicks on
  // both rows later clear the selection again.
  const HostOutcome outcome = run(std::string(kOpenBorder) + "ui queue read 1715\nui queue read 1709\n" +
                                      "ui queue click 1715 " + Row(0) + "\nui queue click 1715 " + Row(2) + " ctrl\n" +
                                      "ui queue read 1709\nui queue read 1712\n" + "ui queue click 1715 " + Row(0) +
                                      " ctrl\nui queue click 1715 " + Row(2) + " ctrl\nui queue read 1712\n" +
                                      "ui queue click 1708\n" + kOpenEditor,
                                  "--settings s");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  // With no selection, the list reports 3 rows, selected -1, and 1709 is disabled. With two rows
  // selected, 1709 and 1712 are enabled. Once both rows are cleared, 1712 is disabled again.
  EXPECT_EQ(outcome.output,
            "1715: \"\" rows 3 selected -1\n1709: \"\" disabled\n1709: \"\"\n1712: \"\"\n1712: \"\" disabled\n");
}

TEST_F(PresetsInHost, RenameMoveUpdateAndDeleteLeaveEveryOtherRecordAsItWas) {
  // Records are Default, Last, 一, 二, 三, 四. List row n is record n + 2, so row 1 is record 3 (二).
  addPresets("s", {"一", "二", "三", "四"});
  const std::vector<std::string> before = Records(presetFile("s"));
  ASSERT_EQ(before.size(), 6u);

  // Alt+click on row 1 updates preset 1 under a new name with the panel's settings.
  runIn("s", std::string(kOpenBorder) + "input 'ニ改'\nui queue click 1715 " + Row(1) + " alt\nui queue click 1708\n" +
                 kOpenEditor);
  std::vector<std::string> records = Records(presetFile("s"));
  std::vector<std::string> expected = before;
  // The panel still has the settings the presets were saved with, so the updated record is
  // expected to differ from the old one only in its name.
  expected[3] = Renamed(before[3], "ニ改");
  EXPECT_EQ(records, expected);

  // In reorder mode row 3 dragged above row 0 becomes preset 0; the others keep their order.
  runIn("s", std::string(kOpenBorder) + "ui queue click 1713\nui queue drag 1714 " + Row(3) + " " + Row(0) +
                 "\nui queue click 1708\n" + kOpenEditor);
  records = Records(presetFile("s"));
  // Row 3 is record 5. Dragged to row 0, it becomes record 2, and the old records 2 to 4 move down
  // one place.
  expected = {expected[0], expected[1], expected[5], expected[2], expected[3], expected[4]};
  EXPECT_EQ(records, expected);

  // Presets 1 and 3 deleted after the question.
  const json alerts = runIn("s", std::string(kOpenBorder) + "answer ok\nui queue click 1715 " + Row(1) +
                                     "\nui queue click 1715 " + Row(3) + " ctrl\nui queue click 1712\n" +
                                     "ui queue click 1708\n" + kOpenEditor);
  // The reordered rows are 四, 一, ニ改 and 三, so deleting rows 1 and 3 removes 一 and 三.
  EXPECT_EQ(Texts(alerts, "ok/cancel"), (std::vector<std::string>{"選択されているプリセットを削除します。（復元できません！）"}));
  EXPECT_EQ(Records(presetFile("s")), (std::vector<std::string>{expected[0], expected[1], expected[2], expected[4]}));
  EXPECT_EQ(Names(presetFile("s")), (std::vector<std::string>{"Default Setting", "Last Setting", "四", "ニ改"}));

  // Cancelled, the question deletes nothing.
  const std::string kept = presetFile("s");
  // Cancel is the answer to the delete question, so row 0 must stay.
  runIn("s", std::string(kOpenBorder) + "answer cancel\nui queue click 1715 " + Row(0) + "\nui queue click 1712\n" +
                 "ui queue click 1708\n" + kOpenEditor);
  EXPECT_EQ(presetFile("s"), kept);
}

TEST_F(PresetsInHost, ADoubleClickAppliesThePresetToThePanel) {
  // Saves a preset named 内側 with the inside option on.
  runIn("s", std::string(kOpenBorder) + kClickInside + "input '内側'\nui queue click 1711\nui queue click 1708\n" +
                 kOpenEditor);
  // "初期設定" from the flyout leaves the option unchecked, as the first read shows. Double-clicking
  // row 0 then applies the saved preset, and the read after the editor closes shows the option
  // checked.
  const HostOutcome outcome = run(std::string(kOpenBorder) + "panel flyout \"KALEIDON6: Live ボーダー\" 初期設定\n" +
                                      kReadInside + "ui queue doubleclick 1715 " + Row(0) +
                                      "\nui queue click 1708\n" + kOpenEditor + kReadInside,
                                  "--settings s");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  EXPECT_EQ(outcome.output, "1572: \"内側\"\n1572: \"内側\" checked\n");
}

TEST_F(PresetsInHost, ExportedToAFolderAndImportedIntoFreshSettingsThePresetIsOfferedAndApplied) {
  runIn("s", std::string(kOpenBorder) + kClickInside + "input '内側の縁'\nui queue click 1711\nui queue click 1708\n" +
                 kOpenEditor);
  addPresets("other", {});  // a user's folder with the border file, to export into
  // The folder answer is the destination the export asks for; row 0 is the preset just saved in
  // "s".
  const json exported = runIn("s", std::string(kOpenBorder) + "folder 'other/KALEIDON6 User Settings'\n" +
                                       "ui queue click 1715 " + Row(0) + "\nui queue click 1709\nui queue click 1708\n" +
                                       kOpenEditor);
  EXPECT_EQ(Texts(exported, "error"), std::vector<std::string>{});
  // Export appends, so the other folder's last record is the source's last record, byte for byte.
  EXPECT_EQ(Records(presetFile("other")).back(), Records(presetFile("s")).back());

  // A fresh settings folder imports it from the other folder and the flyout applies it.
  const json imported = runIn("fresh", std::string(kOpenBorder) + "folder 'other/KALEIDON6 User Settings'\n" +
                                           "ui queue click 1710\nui queue read 1\nui queue click 1059 " + Row(0) +
                                           "\nui queue click 1\nui queue click 1708\n" + kOpenEditor +
                                           "panel flyout \"KALEIDON6: Live ボーダー\" 内側の縁\n");
  EXPECT_EQ(Texts(imported, "error"), std::vector<std::string>{});
  EXPECT_EQ(Records(presetFile("fresh")).back(), Records(presetFile("s")).back());
  // A separate run checks that the import reached the file that the next run reads.
  const HostOutcome applied = run(std::string(kOpenBorder) + "panel flyout \"KALEIDON6: Live ボーダー\" 内側の縁\n" +
                                      kReadInside,
                                  "--settings fresh");
  ASSERT_EQ(applied.status, 0) << applied.errors;
  EXPECT_EQ(applied.output, "1572: \"内側\" checked\n");
}

// Only the user's own settings folder is locked: a folder presets are exported to or imported from
// gets no lock file, and one that holds something else under the lock's name takes the export.
TEST_F(PresetsInHost, ExportAndImportFoldersGetNoLockFile) {
  addPresets("s", {"一"});
  for (const char* folder : {"to", "from"}) {
    fs::create_directories(dir() / folder);
    // Both folders get a copy of the border file, which makes them folders that export and import
    // accept.
    fs::copy_file(presetFolder("s") / kBorderFile, dir() / folder / kBorderFile);
  }
  // A directory under the lock's name must neither stop the export nor be replaced by it.
  fs::create_directory(dir() / "to" / ".kaleidon.lock");
  const json exported = runIn("s", std::string(kOpenBorder) + "folder to\nui queue click 1715 " + Row(0) +
                                       "\nui queue click 1709\nui queue click 1708\n" + kOpenEditor);
  EXPECT_EQ(Texts(exported, "error"), std::vector<std::string>{});
  // The exported 一 is appended after the copy's own 一.
  EXPECT_EQ(Names(ReadText(dir() / "to" / kBorderFile)),
            (std::vector<std::string>{"Default Setting", "Last Setting", "一", "一"}));
  EXPECT_TRUE(fs::is_directory(dir() / "to" / ".kaleidon.lock"));
  const json imported = runIn("fresh", std::string(kOpenBorder) + "folder from\nui queue click 1710\nui queue click 1059 " +
                                           Row(0) + "\nui queue click 1\nui queue click 1708\n" + kOpenEditor);
  EXPECT_EQ(Texts(imported, "error"), std::vector<std::string>{});
  EXPECT_EQ(Names(presetFile("fresh")).back(), "一");
  EXPECT_FALSE(fs::exists(dir() / "from" / ".kaleidon.lock"));
  // The fresh user folder ends up with a regular lock file, while the import source gets none.
  EXPECT_TRUE(fs::is_regular_file(presetFolder("fresh") / ".kaleidon.lock"));
}

TEST_F(PresetsInHost, ImportingFromAFileOfTheOlderFormatWritesItsNamesAsUtf8) {
  addPresets("s", {"一"});
  std::string old = presetFile("s");
  // The record from its first CR LF on, reused below under another name.
  const std::string body = Records(old)[2].substr(Records(old)[2].find("\r\n"));
  // Rebuilds the file with an older header line and a third record whose name line holds raw bytes
  // that are not UTF-8.
  old = "<KALEIDON4 v4.2 Produced by ORVIK GRAPHICS ENGINEERING Corp. (C)2007>\tKALEIDON4_PST_Border.txt\r\n" +
        Records(old)[0] + Records(old)[1] + "$\t\x8B\x8C\x8C\x60\x8E\xAE" + body;
  fs::create_directories(dir() / "old");
  WriteText(dir() / "old" / kBorderFile, old);
  const std::string before = presetFile("s");
  const json alerts = runIn("s", std::string(kOpenBorder) + "folder old\nui queue click 1710\nui queue read 1059\n" +
                                     "ui queue click 1059 " + Row(0) + "\nui queue click 1\nui queue click 1708\n" +
                                     kOpenEditor);
  EXPECT_EQ(Texts(alerts, "error"), std::vector<std::string>{});
  // The import is expected to append the body unchanged, under the UTF-8 name written here.
  EXPECT_EQ(presetFile("s"), before + "$\t旧形式" + body);
}

// Names that a record header cannot carry are refused with an alert; the file keeps every byte.
TEST_F(PresetsInHost, NamesWithControlCharactersOrBytesThatAreNoTextAreRefused) {
  addPresets("s", {"一"});
  const std::string before = presetFile("s");
  // Names are passed with --escaped, so "\\t" reaches the host as a tab and "\\xff" as a raw byte;
  // the last two names hold byte sequences that are not valid text. Each name is tried both as a
  // new preset and as an alt-click update of row 0.
  for (const char* name : {"a\\tb", "a\\rb", "a\\nb", "$\\tX", "bad\\xff\\xfename", "\\xe6\\x98"}) {
    SCOPED_TRACE(name);
    for (const std::string& operation : {std::string("click 1711"), "click 1715 " + Row(0) + " alt"}) {
      const json alerts = runIn("s", std::string(kOpenBorder) + "input --escaped '" + name + "'\nui queue " + operation +
                                         "\nui queue click 1708\n" + kOpenEditor);
      EXPECT_EQ(Texts(alerts, "error"), std::vector<std::string>{kBadName});
      // Neither path may change any byte of the file.
      EXPECT_EQ(presetFile("s"), before);
    }
  }
}

TEST_F(PresetsInHost, ADollarSignIsKeptAndAnOverLongNameIsCutBetweenCharacters) {
  std::string longName;
  // 100 copies of あ, 300 bytes in UTF-8.
  for (int i = 0; i < 100; ++i) longName += "あ";
  // "$\\t" is a dollar sign, a backslash and a t, because addPresets passes names without
  // --escaped; the name is kept as typed.
  addPresets("s", {"$tab $\\t 値", longName});
  std::string cut;
  // The stored name keeps 85 characters, 255 bytes, so the cut falls between characters and not
  // inside one.
  for (int i = 0; i < 85; ++i) cut += "あ";
  EXPECT_EQ(Names(presetFile("s")),
            (std::vector<std::string>{"Default Setting", "Last Setting", "$tab $\\t 値", cut}));
}

TEST_F(PresetsInHost, AFullPresetFileTakesNoMorePresetsByAddOrImport) {
  addPresets("s", {"一"});
  const std::vector<std::string> records = Records(presetFile("s"));
  const std::string file = presetFile("s");
  // The header line, the two built-in records and 1022 renamed copies of 一 make 1024 records,
  // which the test expects the plug-in to treat as full.
  std::string full = file.substr(0, file.find("$\t")) + records[0] + records[1];
  for (int i = 0; i < 1022; ++i) full += Renamed(records[2], "p" + std::to_string(i));
  WriteText(presetFolder("s") / kBorderFile, full);
  addPresets("other", {"二"});

  const json alerts = runIn("s", std::string(kOpenBorder) + "folder 'other/KALEIDON6 User Settings'\n" +
                                     "ui queue click 1711\nui queue click 1710\nui queue click 1708\n" + kOpenEditor);
  EXPECT_EQ(Texts(alerts, "error"), (std::vector<std::string>{kNoRoom, kNoRoom}));
  EXPECT_EQ(Texts(alerts, "text input"), std::vector<std::string>{});
  EXPECT_EQ(presetFile("s"), full);
}

// A preset of another folder that adding could not make is refused by the import with what is
// wrong with it, and the file keeps every byte; a sound one chosen with it still comes in.
TEST_F(PresetsInHost, AnImportRefusesAnOverLongValueOrANameThatIsNoTextAndSaysWhich) {
  addPresets("s", {"一"});
  addPresets("other", {"二"});
  const std::vector<std::string> records = Records(presetFile("other"));
  const std::string file = presetFile("other");
  const std::string body = records[2].substr(records[2].find("\r\n"));
  // A record larger than a record may be, though each of its lines keeps the format's limits.
  std::string large = "$\t大きい\r\n";
  // Each of the 70 lines holds a 500-character value, about 35 KB in all, so only the record's
  // total size is too large.
  for (int line = 0; line < 70; ++line) large += "X" + std::to_string(line) + "\t" + std::string(500, '1') + "\r\n";
  // Appends three records after 二 (import row 0): row 1 has a 600-character value, row 2 a name
  // that is not text, and row 3 the large record.
  WriteText(presetFolder("other") / kBorderFile, file + "$\t長い値\r\nA\t" + std::string(600, '1') + "\r\n" +
                                                      "$\tbad\xff\xfename" + body + large);
  const std::string own = presetFile("s");
  struct Case {
    int row;
    std::string alert;
  };
  // Each case imports a single row and expects the one alert for that row.
  const Case cases[] = {{1, "プリセット「長い値」は長すぎるため、インポートできません。"},
                        {2, kBadName},
                        {3, "プリセット「大きい」は長すぎるため、インポートできません。"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    const json alerts = runIn("s", std::string(kOpenBorder) + "folder 'other/KALEIDON6 User Settings'\n" +
                                       "ui queue click 1710\nui queue click 1059 " + Row(c.row) +
                                       "\nui queue click 1\nui queue click 1708\n" + kOpenEditor);
    EXPECT_EQ(Texts(alerts, "error"), std::vector<std::string>{c.alert});
    EXPECT_EQ(presetFile("s"), own);
  }
  // The shift-click selects rows 0 and 1; 二 is imported while 長い値 is refused with its alert.
  const json alerts = runIn("s", std::string(kOpenBorder) + "folder 'other/KALEIDON6 User Settings'\n" +
                                     "ui queue click 1710\nui queue click 1059 " + Row(0) + "\nui queue click 1059 " +
                                     Row(1) + " shift\nui queue click 1\nui queue click 1708\n" + kOpenEditor);
  EXPECT_EQ(Texts(alerts, "error"), std::vector<std::string>{cases[0].alert});
  // records[2] is the other folder's 二, appended unchanged.
  EXPECT_EQ(presetFile("s"), own + records[2]);
}

TEST_F(PresetsInHost, ExportsThatCannotBeWrittenAreRefusedWithAnAlertAndChangeNoFile) {
  addPresets("s", {"一"});
  addPresets("other", {"二"});
  // A folder without the border file, and one whose file is larger than the disk has room for, so
  // that rewriting it fails as on a full disk.
  fs::create_directories(dir() / "empty");
  std::string padded = presetFile("other");
  // Appends records of about 30000 bytes until the file reaches 3 MiB (3 << 20 bytes).
  for (int i = 0; padded.size() < (std::size_t{3} << 20); ++i)
    padded += "$\tpad " + std::to_string(i) + "\r\nZ\t" + std::string(30000, '0') + "\r\n";
  WriteText(presetFolder("other") / kBorderFile, padded);
  // Runs the host under a shell file-size limit below that size. Ignoring SIGXFSZ makes a write
  // past the limit fail with an error instead of ending the process.
  launcher_ = "trap '' XFSZ; ulimit -f 2048; ";
  const std::string own = presetFile("s");
  const std::string other = presetFile("other");
  struct Case {
    std::string folder;
    std::string alert;
  };
  const std::string exportMessage =
      "エクスポート先としてプリセットファイル KALEIDON4_PST_Border.txt を含むフォルダ（ KALEIDON6 User Settings など）を選択してください。";
  // Cases: the empty folder has no border file; other's file cannot be rewritten within the limit;
  // the last two name the user's own file, once directly and once through "..", which is expected
  // to count as the same file.
  const Case cases[] = {
      {"empty", exportMessage},
      {"'other/KALEIDON6 User Settings'", exportMessage},
      {"'s/KALEIDON6 User Settings'", "同一ファイル間ではインポート／エクスポートはできません。\nspSt"},
      {"'s/KALEIDON6 User Settings/../KALEIDON6 User Settings'", "同一ファイル間ではインポート／エクスポートはできません。\nspSt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    const json alerts = runIn("s", std::string(kOpenBorder) + "folder " + c.folder + "\nui queue click 1715 " + Row(0) +
                                       "\nui queue click 1709\nui queue click 1708\n" + kOpenEditor);
    EXPECT_EQ(Texts(alerts, "error"), std::vector<std::string>{c.alert});
    EXPECT_EQ(presetFile("s"), own);
    EXPECT_EQ(presetFile("other"), other);
  }
  // The refused export must not create a border file in the empty folder.
  EXPECT_FALSE(fs::exists(dir() / "empty" / kBorderFile));
}

TEST_F(PresetsInHost, ImportsFromNoPresetFileOrFromTheFileItselfAreRefused) {
  addPresets("s", {"一"});
  fs::create_directories(dir() / "empty");
  const std::string own = presetFile("s");
  // The three folder answers go to the three clicks in turn: the empty folder, the user's own
  // folder, and a cancelled choice. Only the first two raise alerts.
  const json alerts = runIn("s", std::string(kOpenBorder) + "folder empty 's/KALEIDON6 User Settings' --cancel\n" +
                                     "ui queue click 1710\nui queue click 1710\nui queue click 1710\n" +
                                     "ui queue click 1708\n" + kOpenEditor);
  EXPECT_EQ(Texts(alerts, "error"),
            (std::vector<std::string>{"インポート元としてプリセットファイル KALEIDON4_PST_Border.txt を含むフォルダ（ "
                                      "KALEIDON6 User Settings など）を選択してください。",
                                      "同一ファイル間ではインポート／エクスポートはできません。\nspSt"}));
  EXPECT_EQ(presetFile("s"), own);
}

TEST_F(PresetsInHost, TheImportDialogCancelledImportsNothing) {
  addPresets("s", {"一"});
  addPresets("other", {"二", "三"});
  const std::string own = presetFile("s");
  const HostOutcome outcome = run(std::string(kOpenBorder) + "folder 'other/KALEIDON6 User Settings'\n" +
                                      "ui queue click 1710\nui queue read 1059\nui queue read 1\nui queue click 1059 " +
                                      Row(1) + "\nui queue read 1\nui queue click 2\nui queue click 1708\n" + kOpenEditor,
                                  "--settings s");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  // The import list shows two rows (二 and 三) with none selected, and OK is disabled until a row is
  // selected; Cancel (2) then imports nothing.
  EXPECT_EQ(outcome.output, "1059: \"\" rows 2 selected -1 focus\n1: \"OK\" disabled\n1: \"OK\"\n");
  EXPECT_EQ(presetFile("s"), own);
}

// ---- preferences -------------------------------------------------------------------------------

std::string PrefsFile(bool a, bool b, bool c) {
  // Called with on false, "Default Setting" always gets zeros, while "Last Setting" carries the
  // flags. For example, PrefsFile(true, false, true) gives A 1, B 0 and C 1 in the last record.
  const auto record = [&](const char* name, bool on) {
    return std::string("$\t") + name + "\r\nA\t" + (on && a ? "1" : "0") + "\r\nB\t" + (on && b ? "1" : "0") +
           "\r\nC\t" + (on && c ? "1" : "0") + "\r\n";
  };
  return std::string("<KALEIDON4 v4.5 Produced by ORVIK GRAPHICS ENGINEERING Corp. (C)2013>\tKALEIDON6_PST_Prefs.txt\r\n") +
         record("Default Setting", false) + record("Last Setting", true);
}

TEST_F(PresetsInHost, PreferencesOkSavesCancelKeepsAndRestoreDefaultsResets) {
  // The first run leaves a preferences file with every option off, as checked below.
  runIn("s", kOpenBorder);
  const fs::path prefs = presetFolder("s") / "KALEIDON6_PST_Prefs.txt";
  EXPECT_EQ(ReadText(prefs), PrefsFile(false, false, false));
  WriteText(prefs, PrefsFile(true, false, true));

  // Cancel after restoring the defaults changes nothing; OK without a change writes the same.
  json alerts = runIn("s", "new\nanswer ok\nui queue click 40048\nui queue click 2\nmenu \"環境設定...\"\n"
                           "ui queue click 1\nmenu \"環境設定...\"\n");
  EXPECT_EQ(Texts(alerts, "ok/cancel"), std::vector<std::string>{"環境設定を既定値に戻してもよろしいですか？"});
  EXPECT_EQ(ReadText(prefs), PrefsFile(true, false, true));

  // A restore answered with Cancel keeps the options; one answered with OK resets them for OK.
  runIn("s", "new\nanswer cancel\nui queue click 40048\nui queue click 1\nmenu \"環境設定...\"\n");
  EXPECT_EQ(ReadText(prefs), PrefsFile(true, false, true));
  runIn("s", "new\nanswer ok\nui queue click 40048\nui queue click 1\nmenu \"環境設定...\"\n");
  EXPECT_EQ(ReadText(prefs), PrefsFile(false, false, false));

  // The next run reads what the last one saved.
  const HostOutcome outcome =
      run("new\nui queue render prefs.png\nui queue read 40040\nui queue click 2\nmenu \"環境設定...\"\n", "--settings s");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  EXPECT_EQ(outcome.output, "40040: \"dummy1\" hidden\n");
  EXPECT_EQ(ReadText(prefs), PrefsFile(false, false, false));
}

TEST_F(PresetsInHost, APreferencesFileWithoutAKeyReadsItAsOff) {
  runIn("s", kOpenBorder);
  const fs::path prefs = presetFolder("s") / "KALEIDON6_PST_Prefs.txt";
  std::string withoutB = PrefsFile(true, true, true);
  // rfind hits Last Setting's B line, the only B set to 1, so the file lacks that key; the next
  // save writes it back as B 0.
  withoutB.erase(withoutB.rfind("B\t1\r\n"), 5);
  WriteText(prefs, withoutB);
  runIn("s", "new\nui queue click 1\nmenu \"環境設定...\"\n");
  EXPECT_EQ(ReadText(prefs), PrefsFile(true, false, true));
}

}  // namespace
