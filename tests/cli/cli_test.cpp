// kaleidon-host as a user runs it: the bundled examples, the SVG round trip, and bad input that
// stops the run with the script's line, a non-zero exit and no half-written file.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/host_script.h"

namespace {

namespace fs = std::filesystem;
using kaleidon::testing::HostOutcome;
using kaleidon::testing::ReadText;
using kaleidon::testing::ShellQuoted;

const fs::path kExamples = fs::path(KALEIDON_SOURCE_DIR) / "examples";

class HostRun : public kaleidon::testing::HostScriptTest {
 protected:
  // The files the run left, without the script.
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir()))
      if (entry.path().filename() != "script.kal") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

std::vector<fs::path> exampleDocuments() {
  std::vector<fs::path> documents;
  for (const auto& entry : fs::directory_iterator(kExamples))
    if (entry.path().extension() == ".svg") documents.push_back(entry.path());
  std::sort(documents.begin(), documents.end());
  return documents;
}

TEST_F(HostRun, EveryExampleBecomesSvgPngAndJsonAndSurvivesTheRoundTrip) {
  auto documents = exampleDocuments();
  ASSERT_GE(documents.size(), 4u);
  for (const fs::path& svg : documents) {
    std::string stem = svg.stem().string();
    HostOutcome first = run("open " + ShellQuoted(svg.string()) + "\nsave " + stem + ".svg\nsave " + stem +
                            ".png\nsave " + stem + ".json\n");
    ASSERT_EQ(first.status, 0) << first.errors;
    EXPECT_EQ(read(stem + ".png").substr(0, 8), "\x89PNG\r\n\x1a\n") << stem;
    HostOutcome second = run("open " + stem + ".svg\nsave " + stem + "-again.json\n");
    ASSERT_EQ(second.status, 0) << second.errors;
    std::string json = read(stem + ".json");
    EXPECT_NE(json.find("\"type\": \"path\""), std::string::npos) << stem;
    EXPECT_EQ(read(stem + "-again.json"), json) << stem;
  }
}

TEST_F(HostRun, TheBundledScenariosWriteIntoOut) {
  fs::create_directory_symlink(kExamples, dir() / "examples");
  fs::create_directory(dir() / "out");
  for (const auto& entry : fs::directory_iterator(kExamples)) {
    if (entry.path().extension() != ".kal") continue;
    HostOutcome result = run(ReadText(entry.path()));
    EXPECT_EQ(result.status, 0) << entry.path() << ": " << result.errors;
    std::string stem = entry.path().stem().string();
    for (const char* extension : {".svg", ".png", ".json"})
      EXPECT_TRUE(fs::exists(dir() / "out" / (stem + extension))) << stem << extension;
  }
}

TEST_F(HostRun, JsonDocumentsOpenAgain) {
  fs::path svg = exampleDocuments().front();
  ASSERT_EQ(run("open " + ShellQuoted(svg.string()) + "\nselect all\nsave a.json\n").status, 0);
  HostOutcome again = run("open a.json\nsave b.json\n");
  ASSERT_EQ(again.status, 0) << again.errors;
  EXPECT_EQ(read("b.json"), read("a.json"));
  EXPECT_NE(read("a.json").find("\"selected\""), std::string::npos);
}

TEST_F(HostRun, BadInputStopsAtItsLineWithoutWritingOutput) {
  write("bad.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\">\n<rect width=\"5\" height=\"5\">\n</svg>\n");
  write("wrong.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\">\n\n<circle r=\"1\" fill=\"blurple\"/>\n</svg>\n");
  write("huge.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100000 10\"/>\n");
  write("kept.png", "old");
  const std::string good = ShellQuoted(exampleDocuments().front().string());
  struct Case {
    std::string script;
    std::string message;  // what the error line holds
  };
  const Case cases[] = {
      {"new\nopen bad.svg\nsave out.json\n", "script.kal:2: bad.svg:3: malformed XML"},
      {"open wrong.svg\nsave out.json\n", "script.kal:1: wrong.svg:3: fill: unknown colour \"blurple\""},
      {"# a comment\n\nopen missing.svg\nsave out.json\n", "script.kal:3: missing.svg: cannot open the file"},
      {"new\nfrobnicate now\nsave out.json\n", "script.kal:2: unknown command \"frobnicate\""},
      {"new\nselect\nsave out.json\n", "script.kal:2: wrong number of arguments; usage: select all|none|NAME..."},
      {"open " + good + "\nselect nobody\nsave out.json\n", "script.kal:2: no art named \"nobody\""},
      {"new\nsave out.txt\n", "script.kal:2: out.txt: cannot save this kind of file"},
      {"new\nsave 'out.json\n", "script.kal:2: unterminated ' quote"},
      {"save out.json\n", "script.kal:1: no document is open"},
      {"open huge.svg\nsave kept.png\n", "script.kal:2: kept.png: the artboard is too large"},
      {"new\nsave no-such-folder/out.json\n", "script.kal:2: no-such-folder/out.json: the folder does not exist"},
      {"new\nmenu 'Live ボーダーX'\n", "script.kal:2: no menu item named \"Live ボーダーX\""},
      {"new\nmenu -\n", "script.kal:2: no menu item named \"-\""},
      {"new\nmenu KALEIDON6\n", "script.kal:2: no menu item named \"KALEIDON6\""},
      {"new\naction KdN4_Nothing_Action\n", "script.kal:2: no action named \"KdN4_Nothing_Action\""},
      {"new\naction KdN4_Border_Action W=1\n",
       "script.kal:2: \"W=1\" is not KEY=VALUE with a key of four characters"},
      {"new\naction KdN4_Border_Action stSy\n", "script.kal:2: \"stSy\" is not KEY=VALUE"},
      {"new\naction KdN4_Border_Action shad=1\n", "script.kal:2: action KdN4_Border_Action has no key 'shad'"},
      {"new\naction KdN4_Border_Action styl=inside\n",
       "script.kal:2: the value of 'styl' is not of type 'enum': \"inside\""},
      {"new\naction KdN4_Border_Action angl=45#Deg\n", "script.kal:2: the value of 'angl' is not of type 'real'"},
      {"new\naction KdN4_Border_Action styl=1 styl=0\n", "script.kal:2: key 'styl' given twice"},
      {"new\nundo\n", "script.kal:2: there is nothing to undo"},
      {"new\nredo\n", "script.kal:2: there is nothing to redo"},
      {"redo\n", "script.kal:1: no document is open"},
  };
  auto before = files();
  for (const Case& c : cases) {
    HostOutcome result = run(c.script);
    EXPECT_EQ(result.status, 1) << c.script;
    EXPECT_EQ(result.errors.rfind(c.message, 0), 0u) << "expected: " << c.message << "\ngot: " << result.errors;
    EXPECT_EQ(files(), before) << c.script;
  }
  EXPECT_EQ(read("kept.png"), "old");
}

TEST_F(HostRun, ScriptSyntaxQuitAndStandardInput) {
  fs::copy_file(exampleDocuments().front(), dir() / "with space.svg");
  HostOutcome quotedRun =
      run("  open \"with space.svg\"   # the name has a blank\nsave \"a\\\"b.json\"\nquit\nfrobnicate\n");
  EXPECT_EQ(quotedRun.status, 0) << quotedRun.errors;
  EXPECT_TRUE(fs::exists(dir() / "a\"b.json"));
  HostOutcome fromInput = run("new\nsave from-stdin.json\n", "", "-");
  EXPECT_EQ(fromInput.status, 0) << fromInput.errors;
  EXPECT_TRUE(fs::exists(dir() / "from-stdin.json"));
}

TEST_F(HostRun, DumpWritesTheHostState) {
  HostOutcome result = run("answer OK Cancel\ndump host.json\n");
  ASSERT_EQ(result.status, 0) << result.errors;
  std::string dump = read("host.json");
  EXPECT_NE(dump.find("\"plugin\""), std::string::npos) << dump;
}

// What the plug-in registered, as the dump shows it; the legacy groups' names carry the suffix
// only from host version 16.
TEST_F(HostRun, DumpShowsEverythingThePluginRegistered) {
  for (const char* version : {"31", "15"}) {
    HostOutcome result = run("dump host.json\n", std::string("--host-version ") + version);
    ASSERT_EQ(result.status, 0) << result.errors;
    const std::string dump = read("host.json");
    for (const char* expected :
         {"\"KALEIDON4 Border  ver5 \"", "\"KALEIDON6 ライブ ボーダー ver5 \"", "\"KALEIDON6: Live ボーダー\"",
          "\"選択Liveオブジェクトの編集\"", "\"ZvBT Fractalize Filter\"", "\"KALEIDON5_Lens\"",
          "\"KALEIDON4 Annotator\"", "\"KdN4_DropShadow_Action\"", "\"KALEIDON6: Live 3D回転 ツール\"",
          "\"tool_rotate3d.svg\"", "\"ZvBT KALEIDON4 Internal Notifier\"", "\"PrefsData\""}) {
      EXPECT_NE(dump.find(expected), std::string::npos) << version << ": " << expected;
    }
    const bool suffix = dump.find("\"KALEIDON4 Border  ver4.5 for Win AICS6\"") != std::string::npos;
    EXPECT_EQ(suffix, std::string(version) == "31");
    if (!suffix) {
      EXPECT_NE(dump.find("\"KALEIDON4 Border  ver4.5 \""), std::string::npos);
    }
  }
}

// Menu commands and played actions run as user actions; the plug-in's answer is what counts.
TEST_F(HostRun, MenuItemsAndActionsReachThePlugin) {
  HostOutcome result = run(
      "new\n"
      "menu 'Live ボーダー'\n"
      "menu ヘルプ\n"
      "action KdN4_Border_Action styl=1:内側 uCpF=0 atSS=true brgt=50#Prc brtR=0 step=自動（中密度） ofst=0#Prc "
      "angl=-45#Ang shdF=0\n"
      "action KdN4_Neon_Action\n"
      "dump host.json\n");
  ASSERT_EQ(result.status, 0) << result.errors;
  EXPECT_NE(read("host.json").find("\"blocks\""), std::string::npos);
}

TEST_F(HostRun, BadOptionsShowTheUsage) {
  for (const char* options : {"--host-version x", "--bogus", "--plugin", "other.kal"}) {
    HostOutcome result = run("new\n", options);
    EXPECT_EQ(result.status, 2) << options;
    EXPECT_NE(result.errors.find("usage: kaleidon-host"), std::string::npos) << options << ": " << result.errors;
  }
  HostOutcome missingPlugin = run("new\n", "--plugin nowhere.aip");
  EXPECT_EQ(missingPlugin.status, 1);
  EXPECT_NE(missingPlugin.errors.find("nowhere.aip: cannot load the plug-in"), std::string::npos) << missingPlugin.errors;
}

}  // namespace
