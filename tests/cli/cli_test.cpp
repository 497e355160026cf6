// kaleidon-host as a user runs it: the bundled examples, the SVG round trip, bad input that stops
// the run with the script's line, a non-zero exit and no half-written file, and what saves opens.
#include <fcntl.h>
#include <pty.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/host_script.h"
#include "tests/support/json_text.h"

namespace {

namespace fs = std::filesystem;
using kaleidon::testing::HostOutcome;
using kaleidon::testing::ParseDocument;
using kaleidon::testing::ReadText;
using kaleidon::testing::ShellQuoted;
using kaleidon::testing::WriteText;

const fs::path kExamples = fs::path(KALEIDON_SOURCE_DIR) / "examples";

class HostRun : public kaleidon::testing::HostScriptTest {
 protected:
  // kaleidon-host with these arguments alone, in the test's folder or in the folder `in` of it.
  HostOutcome host(const std::string& arguments, const fs::path& in = "") const {
    static const fs::path program = fs::path(KALEIDON_BUILD_BIN) / "kaleidon-host";
    const fs::path folder = dir() / in;
    const std::string command = "cd " + ShellQuoted(folder.string()) + " && " + ShellQuoted(program.string()) + " " +
                                arguments + " > output.txt 2> errors.txt";
    const int raw = std::system(command.c_str());
    HostOutcome outcome{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read(folder / "output.txt"), read(folder / "errors.txt")};
    fs::remove(folder / "output.txt");
    fs::remove(folder / "errors.txt");
    return outcome;
  }

  // The files the run left, without the script.
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir()))
      if (entry.path().filename() != "script.kal") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

int count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

std::vector<fs::path> exampleDocuments() {
  std::vector<fs::path> documents;
  for (const auto& entry : fs::directory_iterator(kExamples))
    if (entry.path().extension() == ".svg") documents.push_back(entry.path());
  std::sort(documents.begin(), documents.end());
  return documents;
}

// One run takes every example through the round trip: a start of the sanitized host costs more
// than most examples' work.
TEST_F(HostRun, EveryExampleBecomesSvgPngAndJsonAndSurvivesTheRoundTrip) {
  auto documents = exampleDocuments();
  ASSERT_GE(documents.size(), 4u);
  std::string script;
  for (const fs::path& svg : documents) {
    const std::string stem = svg.stem().string();
    script += "open " + ShellQuoted(svg.string()) + "\nsave " + stem + ".svg\nsave " + stem + ".png\nsave " + stem +
              ".json\nopen " + stem + ".svg\nsave " + stem + "-again.json\n";
  }
  HostOutcome result = run(script);
  ASSERT_EQ(result.status, 0) << result.errors;
  for (const fs::path& svg : documents) {
    const std::string stem = svg.stem().string();
    EXPECT_EQ(read(stem + ".png").substr(0, 8), "\x89PNG\r\n\x1a\n") << stem;
    std::string json = read(stem + ".json");
    EXPECT_NE(json.find("\"type\":\"path\""), std::string::npos) << stem;
    EXPECT_EQ(read(stem + "-again.json"), json) << stem;
  }
}

// A file styled by a sheet, as editors export it, opens as the same file styled by attributes does,
// and what it saves opens again the same.
TEST_F(HostRun, StyleSheetsOpenAsAttributesDo) {
  const std::string head = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 100\">\n";
  write("sheet.svg", head +
                         "<style type=\"text/css\">\n<![CDATA[\n\t.st0{fill:none;stroke:#1D1D1B;stroke-width:2;}\n"
                         "\t.st1{fill:#E30613;} /* shapes */\n\tpath, circle { opacity: 0.5 }\n]]>\n</style>\n"
                         "<path id=\"p\" class=\"st0\" d=\"M10 10h80v80\"/>\n"
                         "<circle id=\"c\" class=\"st1\" cx=\"50\" cy=\"50\" r=\"20\"/>\n</svg>\n");
  write("attributes.svg", head +
                              "<path id=\"p\" fill=\"none\" stroke=\"#1D1D1B\" stroke-width=\"2\" opacity=\"0.5\" "
                              "d=\"M10 10h80v80\"/>\n"
                              "<circle id=\"c\" fill=\"#E30613\" opacity=\"0.5\" cx=\"50\" cy=\"50\" r=\"20\"/>\n</svg>\n");
  HostOutcome sheet = run("open sheet.svg\nsave sheet.json\nsave saved.svg\nopen saved.svg\nsave again.json\n"
                          "open attributes.svg\nsave attributes.json\n");
  ASSERT_EQ(sheet.status, 0) << sheet.errors;
  EXPECT_EQ(read("sheet.json"), read("attributes.json"));
  EXPECT_EQ(read("again.json"), read("sheet.json"));
}

// What a file holds that the document cannot is named in one warning line when it opens.
TEST_F(HostRun, OpenNamesWhatTheFileLeftOut) {
  write("blur.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\">\n"
                    "<rect width=\"5\" height=\"5\" filter=\"url(#f)\" fill-opacity=\"0.5\"/>\n</svg>\n");
  HostOutcome result = run("open blur.svg\nsave blur.json\n");
  ASSERT_EQ(result.status, 0) << result.errors;
  EXPECT_TRUE(result.errors.starts_with("warning: ")) << result.errors;
  EXPECT_TRUE(result.errors.ends_with("blur.svg: left out what the document cannot hold: filters (1 element)\n"))
      << result.errors;
  EXPECT_NE(read("blur.json").find("\"opacity\":0.5"), std::string::npos);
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
  write("wrong.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\">\n\n<circle r=\"wide\"/>\n</svg>\n");
  write("huge.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100000 10\"/>\n");
  write("kept.png", "old");
  const std::string good = ShellQuoted(exampleDocuments().front().string());
  struct Case {
    std::string script;
    std::string message;  // what the error line holds
  };
  const Case cases[] = {
      {"new\nopen bad.svg\nsave out.json\n", "script.kal:2: bad.svg:3: malformed XML"},
      {"open wrong.svg\nsave out.json\n", "script.kal:1: wrong.svg:3: r: \"wide\" is not a number"},
      {"# a comment\n\nopen missing.svg\nsave out.json\n",
       "script.kal:3: missing.svg: cannot open the file: there is no " + (dir() / "missing.svg").string() +
           " (file names are taken from the working folder)\n"},
      {"new\nfrobnicate now\nsave out.json\n", "script.kal:2: unknown command \"frobnicate\""},
      {"new\nselect\nsave out.json\n", "script.kal:2: wrong number of arguments; usage: select all|none|NAME..."},
      {"open " + good + "\nselect nobody\nsave out.json\n", "script.kal:2: no art named \"nobody\""},
      {"new\nsave out.txt\n", "script.kal:2: out.txt: cannot save this kind of file"},
      {"new\nsave 'out.json\n", "script.kal:2: unterminated ' quote"},
      {"save out.json\n", "script.kal:1: no document is open"},
      {"open huge.svg\nsave kept.png\n", "script.kal:2: kept.png: the picture would be too large or empty"},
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

// Deep nesting: art may nest 1000 levels deep; deeper files are refused with their line or place,
// never a crash, and what opens at the limit saves as SVG and JSON that open again.
TEST_F(HostRun, ArtNestsAThousandLevelsAndDeeperFilesAreRefused) {
  auto nestedSvg = [](int groups) {
    std::string text = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\">\n";
    for (int i = 0; i < groups; ++i) text += "<g>\n";
    text += "<rect id=\"deepest\" width=\"1\" height=\"1\"/>\n";
    for (int i = 0; i < groups; ++i) text += "</g>";
    return text + "</svg>\n";
  };
  write("limit.svg", nestedSvg(999));  // the rectangle at level 1000
  HostOutcome atLimit = run("open limit.svg\nsave a.svg\nsave a.json\nopen a.svg\nsave b.json\nopen a.json\nsave c.json\n");
  ASSERT_EQ(atLimit.status, 0) << atLimit.errors;
  EXPECT_EQ(read("b.json"), read("a.json"));
  EXPECT_EQ(read("c.json"), read("a.json"));
  // Indentation stops growing, so the text grows with the art, not with the square of its depth.
  EXPECT_LT(read("a.json").size(), 1000000u);

  write("deeper.svg", nestedSvg(1000));
  write("deepest.svg", nestedSvg(100000));
  // A saved document with 100,000 nested groups: the layer's empty art list of a new document
  // replaced by a chain of groups. Each is refused in time linear in its text.
  ASSERT_EQ(run("new\nsave empty.json\n").status, 0);
  std::string json = read("empty.json");
  const std::string emptyChildren = "\"children\":[]";
  ASSERT_NE(json.find(emptyChildren), std::string::npos);
  std::string chain;
  for (int i = 0; i < 100000; ++i)
    chain += "{\"type\": \"group\", \"name\": \"\", \"opacity\": 1, \"clip\": false, \"children\": [";
  for (int i = 0; i < 100000; ++i) chain += "]}";
  json.replace(json.find(emptyChildren), emptyChildren.size(), "\"children\": [" + chain + "]");
  write("deepest.json", json);
  // The same in the first form: indented, each art's keys in the order of their names, so that its
  // "children" come before its "type".
  std::string indented;
  for (int i = 0; i < 100000; ++i) indented += "{\n  \"children\": [\n";
  for (int i = 0; i < 100000; ++i) indented += "  ],\n  \"clip\": false,\n  \"name\": \"\",\n  \"opacity\": 1,\n  \"type\": \"group\"\n}";
  const std::string compact = "\"children\": [" + chain;
  json.replace(json.find(compact), compact.size(), "\"children\": [" + indented);
  write("deepest-indented.json", json);
  struct Case {
    std::string script;
    std::string message;
  };
  const Case cases[] = {
      {"open deeper.svg\n", "script.kal:1: deeper.svg:1002: art nested deeper than 1000 levels"},
      {"open deepest.svg\n", "script.kal:1: deepest.svg:1002: art nested deeper than 1000 levels"},
      {"open deepest.json\n", "script.kal:1: deepest.json: at /layers/0/art/children/0/children/…/children/0/children/0"},
      {"open deepest-indented.json\n", "script.kal:1: deepest-indented.json: at /layers/0/art/children/0/children/…"},
  };
  for (const Case& c : cases) {
    HostOutcome result = run(c.script);
    EXPECT_EQ(result.status, 1) << c.script;
    EXPECT_EQ(result.errors.rfind(c.message, 0), 0u) << "expected: " << c.message << "\ngot: " << result.errors.substr(0, 400);
    EXPECT_NE(result.errors.find(": art nested deeper than 1000 levels"), std::string::npos) << result.errors.substr(0, 400);
    EXPECT_LT(result.errors.size(), 400u);
  }
}

// Numbers that are not finite never reach a file: the reader refuses what overflows, with the file
// and line; saving refuses a number it could not read back, leaves the old file as it was and no
// temporary file behind; and tiny arc radii, which once gave NaN, draw the half ellipse.
TEST_F(HostRun, NumbersThatAreNotFiniteAreRefusedAtBothEnds) {
  write("arc.svg",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 200 100\">\n"
        "<path id=\"arc\" d=\"M0 0 A1e-200 1e-200 0 0 1 100 0\" fill=\"none\" stroke=\"black\"/>\n</svg>\n");
  HostOutcome arc = run("open arc.svg\nsave arc-saved.svg\nsave arc.json\nopen arc-saved.svg\nsave arc-again.json\n");
  ASSERT_EQ(arc.status, 0) << arc.errors;
  EXPECT_EQ(read("arc-again.json"), read("arc.json"));
  std::string compact = read("arc.json");
  auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  compact.erase(std::remove_if(compact.begin(), compact.end(), blank), compact.end());
  EXPECT_NE(compact.find(",49.99999999999999,50,"), std::string::npos) << "the second anchor: " << compact;

  write("scaled.svg",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 200 100\">\n<g transform=\"scale(1e300)\">\n"
        "  <g transform=\"scale(1e300)\">\n    <rect width=\"1\" height=\"1\"/>\n  </g>\n</g>\n</svg>\n");
  HostOutcome scaled = run("open scaled.svg\nsave scaled.json\n");
  EXPECT_EQ(scaled.status, 1);
  EXPECT_EQ(scaled.errors, "script.kal:1: scaled.svg:3: transform: out of range\n");
  EXPECT_FALSE(fs::exists(dir() / "scaled.json"));

  // An artboard from -1e308 to 1e308 is finite, but its width is not: JSON holds it, SVG cannot.
  ASSERT_EQ(run("new\nsave wide.json\n").status, 0);
  std::string wide = read("wide.json");
  const std::string left = "\"left\":0", right = "\"right\":612";
  ASSERT_NE(wide.find(left), std::string::npos);
  wide.replace(wide.find(left), left.size(), "\"left\": -1e308");
  wide.replace(wide.find(right), right.size(), "\"right\": 1e308");
  write("wide.json", wide);
  write("kept.svg", "the old file");
  auto before = files();
  HostOutcome refused = run("open wide.json\nsave kept.svg\n");
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.errors,
            "script.kal:2: kept.svg: cannot save the artboard: it holds inf, which is not a finite number\n");
  EXPECT_EQ(read("kept.svg"), "the old file");
  EXPECT_EQ(files(), before);
  HostOutcome json = run("open wide.json\nsave wide-again.json\nopen wide-again.json\n");
  EXPECT_EQ(json.status, 0) << json.errors;
}

// A document whose art is a single horizontal line has an artboard of no height; it saves as an
// SVG that opens again to the same document.
TEST_F(HostRun, AnArtboardWithoutHeightOpensAgain) {
  write("line.svg",
        "<svg xmlns=\"http://www.w3.org/2000/svg\">\n"
        "<line id=\"line\" x1=\"0\" y1=\"5\" x2=\"100\" y2=\"5\" stroke=\"black\"/>\n</svg>\n");
  HostOutcome result = run("open line.svg\nsave a.svg\nsave a.json\nopen a.svg\nsave b.json\nsave b.svg\n");
  ASSERT_EQ(result.status, 0) << result.errors;
  EXPECT_NE(read("a.svg").find("viewBox=\"0 5 100 0\""), std::string::npos) << read("a.svg");
  EXPECT_EQ(read("b.json"), read("a.json"));
  EXPECT_EQ(read("b.svg"), read("a.svg"));
}

// Small ones: a JSON number out of range names the file and line; a NUL in a script line stops the
// run there (a file name would end at it); saving removes the temporary files that killed saves on
// this machine left in that folder, of any file, and nothing else.
TEST_F(HostRun, NumberOverflowNulAndStaleTemporaryFiles) {
  write("huge.json", "{\n  \"format\": \"KALEIDON document\",\n  \"version\": 1e400\n}\n");
  HostOutcome huge = run("open huge.json\n");
  EXPECT_EQ(huge.status, 1);
  EXPECT_EQ(huge.errors, "script.kal:1: huge.json:3: malformed JSON: number overflow parsing '1e400'\n");

  auto before = files();
  HostOutcome nul = run(std::string("new\nsave out.json\0.png\nsave after.json\n", 39));
  EXPECT_EQ(nul.status, 1);
  EXPECT_EQ(nul.errors, "script.kal:2: the line holds a NUL character\n");
  EXPECT_EQ(files(), before);

  // No process has an id of pid_max or above.
  std::string pidMax = ReadText("/proc/sys/kernel/pid_max");
  const std::string dead = std::to_string(std::stol(pidMax)), alive = std::to_string(getpid());
  char hostName[256] = {};
  ASSERT_EQ(gethostname(hostName, sizeof hostName - 1), 0);
  const std::string here = hostName;
  const std::vector<std::string> stale = {".out.json.tmp-" + here + "-" + dead + "-1a2b",
                                          ".other.json.tmp-" + here + "-" + dead + "-ff",
                                          ".a.tmp-b.png.tmp-" + here + "-" + dead + "-3"};
  const std::vector<std::string> others = {
      ".out.json.tmp-" + here + "-" + alive + "-1",  // a save still running
      ".out.json.tmp-other-host-" + dead + "-1",     // a save on another machine sharing the folder
      ".out.json.tmp-" + dead + "-1",                // a name of no host
      "out.json.tmp-" + here + "-" + dead + "-1", ".out.json.tmp-" + here + "-x-1",
      ".out.json.tmp-" + here + "-" + dead, ".tmp-" + here + "-" + dead + "-1"};
  for (const auto& name : stale) write(name, "partial");
  for (const auto& name : others) write(name, "keep");
  fs::create_directory(dir() / (".folder.tmp-" + here + "-" + dead + "-1"));
  HostOutcome saved = run("new\nsave out.json\n");
  ASSERT_EQ(saved.status, 0) << saved.errors;
  for (const auto& name : stale) EXPECT_FALSE(fs::exists(dir() / name)) << name;
  for (const auto& name : others) EXPECT_EQ(read(name), "keep") << name;
  EXPECT_TRUE(fs::is_directory(dir() / (".folder.tmp-" + here + "-" + dead + "-1")));
  EXPECT_TRUE(fs::exists(dir() / "out.json"));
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
      "action KdN4_Neon_Action trck=1 brgt=0#Prc cntr=100#Prc stSy=1 step=自動（中密度） ofst=0#Prc angl=0#Ang "
      "shdF=0\n"
      "dump host.json\n");
  ASSERT_EQ(result.status, 0) << result.errors;
  EXPECT_NE(read("host.json").find("\"blocks\""), std::string::npos);
}

TEST_F(HostRun, BadOptionsShowTheUsage) {
  for (const char* options : {"--host-version x", "--bogus", "--plugin", "other.kal"}) {
    HostOutcome result = run("new\n", options);
    EXPECT_EQ(result.status, 2) << options;
    EXPECT_NE(result.errors.find("usage: kaleidon-host"), std::string::npos) << options << ": " << result.errors;
    EXPECT_NE(result.errors.find("kaleidon-host --help"), std::string::npos) << options << ": " << result.errors;
  }
  HostOutcome missingPlugin = run("new\n", "--plugin nowhere.aip");
  EXPECT_EQ(missingPlugin.status, 1);
  EXPECT_NE(missingPlugin.errors.find("nowhere.aip: cannot load the plug-in"), std::string::npos) << missingPlugin.errors;
}

// --help, -h and "help" show the usage, the options and every scenario command with its arguments
// under its group's heading, within 100 columns; --version the version.
TEST_F(HostRun, HelpListsEveryCommandByGroupAndVersionAnswers) {
  const HostOutcome help = host("--help");
  ASSERT_EQ(help.status, 0) << help.errors;
  EXPECT_EQ(help.output.rfind("usage: kaleidon-host [--plugin FILE] [--settings DIR] [--host-version N] SCRIPT\n", 0), 0u);
  for (const char* same : {"-h", "help"}) {
    const HostOutcome again = host(same);
    EXPECT_EQ(again.status, 0) << same;
    EXPECT_EQ(again.output, help.output) << same;
  }
  for (const char* part : {"\n  --plugin FILE ", "\n  --settings DIR ", "\n  --host-version N ", "\nDocuments:\n",
                           "\nTools:\n", "\nLive effects:\n", "\nPanels and the plug-in's dialogs:\n",
                           "\n  open FILE.svg|FILE.svgz|FILE.json ", "\n  ui queue COMMAND... ", "\n  effects apply TITLE ",
                           "\n  panel render PANEL FILE.png [SCALE]\n", "\n  ui controls [WINDOW] ",
                           "\n  ui click CONTROL ", "resources/dialogs/*.dlg", "(ui click 適用)",
                           "\n  panel show PANEL ",
                           "x points right\nand y points up, so an artwork y is the SVG's y negated",
                           "The plug-in's alerts and questions are printed on standard error"}) {
    EXPECT_NE(help.output.find(part), std::string::npos) << part;
  }
  EXPECT_EQ(help.output.find("\nOther:\n"), std::string::npos) << "a command without a group";
  // Every command the runner knows (its "unknown command" message names them all) has its lines.
  const HostOutcome unknown = run("frobnicate\n");
  const std::size_t known = unknown.errors.find("(known: ");
  ASSERT_NE(known, std::string::npos) << unknown.errors;
  std::string names = unknown.errors.substr(known + 8, unknown.errors.find(')', known) - known - 8) + ", ";
  int commands = 0;
  for (std::size_t at = 0, comma; (comma = names.find(", ", at)) != std::string::npos; at = comma + 2, ++commands) {
    const std::string name = names.substr(at, comma - at);
    const bool listed = help.output.find("\n  " + name + " ") != std::string::npos ||
                        help.output.find("\n  " + name + "\n") != std::string::npos;
    EXPECT_TRUE(listed) << name;
  }
  EXPECT_GE(commands, 25);
  std::size_t start = 0;
  for (std::size_t end; (end = help.output.find('\n', start)) != std::string::npos; start = end + 1)
    EXPECT_LE(end - start, 100u) << help.output.substr(start, end - start);

  const HostOutcome version = host("--version");
  EXPECT_EQ(version.status, 0);
  // The version the About box and the help's history name.
  EXPECT_EQ(version.output, "kaleidon-host 6.1.2\n");
}

// File names in a scenario are taken from the working folder; a missing file's message gives the
// whole path tried and, when the scenario's own folder has that name, where it is.
TEST_F(HostRun, AMissingFileNamesThePathTriedAndTheScenariosFolder) {
  fs::create_directories(dir() / "examples");
  write("examples/shape.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"/>\n");
  write("examples/run.kal", "open shape.svg\nsave out.json\n");
  const HostOutcome missed = host("examples/run.kal");
  EXPECT_EQ(missed.status, 1);
  EXPECT_EQ(missed.errors, "examples/run.kal:1: shape.svg: cannot open the file: there is no " +
                               (dir() / "shape.svg").string() +
                               " (file names are taken from the working folder); the scenario's folder has " +
                               (dir() / "examples/shape.svg").string() + "\n");
  write("examples/run.kal", "open examples/shape.svg\nsave out.json\n");
  EXPECT_EQ(host("examples/run.kal").status, 0);
  EXPECT_TRUE(fs::exists(dir() / "out.json"));
  EXPECT_NE(host("--help").output.find("File names in a scenario are taken from\nthe working folder"), std::string::npos);
}

// Run from a folder below the one its paths are written from (the bundled examples from examples/),
// a scenario's files, its folder to write into and the scenario itself are found in the folder
// above, which the message names.
TEST_F(HostRun, APathMissingFromTheWorkingFolderNamesTheFolderAboveThatHasIt) {
  fs::create_directories(dir() / "examples");
  fs::create_directories(dir() / "out");
  write("examples/shape.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"/>\n");
  write("examples/run.kal", "open examples/shape.svg\nsave out/shape.json\n");
  write("examples/write.kal", "new\nsave out/new.json\n");
  const std::string tail = " (file names are taken from the working folder); from " + dir().string() + " it is ";
  struct Case {
    std::string arguments;
    std::string errors;
  };
  const Case cases[] = {
      {"run.kal", "run.kal:1: examples/shape.svg: cannot open the file: there is no " +
                      (dir() / "examples/examples/shape.svg").string() + tail +
                      (dir() / "examples/shape.svg").string() + ": run from there\n"},
      {"write.kal", "write.kal:2: out/new.json: the folder does not exist: there is no " +
                        (dir() / "examples/out").string() + tail + (dir() / "out").string() + ": run from there\n"},
      {"examples/run.kal", "examples/run.kal: cannot open the script " + (dir() / "examples/examples/run.kal").string() +
                               ": No such file or directory; from " + dir().string() + " it is " +
                               (dir() / "examples/run.kal").string() + ": run from there\n"},
  };
  for (const Case& c : cases) {
    const HostOutcome missed = host(c.arguments, "examples");
    EXPECT_EQ(missed.status, 1) << c.arguments;
    EXPECT_EQ(missed.errors, c.errors);
  }
  EXPECT_EQ(host("examples/run.kal").status, 0);
  EXPECT_TRUE(fs::exists(dir() / "out/shape.json"));
}

// The words of each control line of a dialog template: KIND ID ...
std::vector<std::pair<std::string, std::string>> templateControls(const fs::path& file) {
  std::vector<std::pair<std::string, std::string>> controls;
  const std::string text = ReadText(file);
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    std::istringstream line(text.substr(start, end - start));
    std::string kind, id;
    line >> kind >> id;
    if (!kind.empty() && kind[0] != '#' && kind != "dialog" && kind != "style" && kind != "font")
      controls.emplace_back(kind, id);
  }
  return controls;
}

// A scenario writer finds a panel's controls with "ui controls" (each with its template's id and
// kind), names a control by its text where no other shows it, and is answered with the controls
// where a name gives none; "panel show" opens a panel that is not open yet as its menu item does.
TEST_F(HostRun, ScenarioWritersListAWindowsControlsAndNameThemByText) {
  const HostOutcome listed = run("new\n"
                                 "panel show 'KALEIDON6: Live ボーダー'\n"
                                 "panel show 'Live ボーダー'\n"
                                 "panel expect 'Live ボーダー' shown\n"
                                 "ui controls 'KALEIDON6: Live ボーダー'\n"
                                 "ui target 'Live ボーダー'\n"
                                 "ui read 適用\n"
                                 "ui click ライブアップデート\n"
                                 "ui read 1418\n"
                                 "panel show ヘルプ\n"
                                 "panel expect 'KALEIDON6: ヘルプ' shown\n"
                                 "panel show 'Live サークル'\n"
                                 "panel expect 'KALEIDON6: Live サークル' shown\n");
  ASSERT_EQ(listed.status, 0) << listed.errors;
  for (const auto& [kind, id] : templateControls(fs::path(KALEIDON_SOURCE_DIR) / "resources/dialogs/663_border.dlg"))
    EXPECT_NE(listed.output.find(id + " " + kind + " "), std::string::npos) << id << " " << kind;
  for (const char* line : {"-1 label \"階調カーブ(%):\" enabled\n", "1421 push \"適用\" disabled\n",
                           "1582 edit \"3\" disabled\n", "1573 edit \"0.000\" enabled\n", "1421: \"適用\" disabled\n",
                           "1418: \"ライブアップデート\" focus\n"})
    EXPECT_NE(listed.output.find(line), std::string::npos) << line << "\n" << listed.output;

  const std::string panel = "new\nmenu 'Live ボーダー'\nui target 'Live ボーダー'\n";
  const std::string controls = "; its controls:\n  1571 autoradio \"外側\" enabled\n  1572 autoradio \"内側\" enabled\n";
  struct Case {
    std::string script;
    std::string errors;  // the start of the error line
  };
  const Case cases[] = {
      {panel + "ui click 9999\n", "script.kal:4: window \"KALEIDON6: Live ボーダー\" has no control 9999" + controls},
      {panel + "ui click 適用する\n",
       "script.kal:4: window \"KALEIDON6: Live ボーダー\" has no control \"適用する\"" + controls},
      {panel + "ui read ''\n", "script.kal:4: 15 controls of window \"KALEIDON6: Live ボーダー\" show \"\" (1574, 1575, "},
      {panel + "ui click 適用\n", "script.kal:4: control \"適用\" is hidden or disabled\n"},
      {"new\nui controls nowhere\n",
       "script.kal:2: no window \"nowhere\" is open (open: none; panels are named as the panel commands name them)\n"},
      {"new\npanel show nothing\n",
       "script.kal:2: no panel \"nothing\" (known: none; menu items that may open one: \"選択Liveオブジェクトの編集\", "
       "\"Live 3Dパス\""},
      {"new\npanel show 'Other: Live ボーダー'\n",
       "script.kal:2: the menu item \"Live ボーダー\" showed no panel \"Other: Live ボーダー\"\n"},
  };
  for (const Case& c : cases) {
    const HostOutcome result = run(c.script);
    EXPECT_EQ(result.status, 1) << c.script;
    EXPECT_EQ(result.errors.rfind(c.errors, 0), 0u) << "expected: " << c.errors << "\ngot: " << result.errors;
  }
}

// save FILE.png draws one pixel per point unless a width, a height or a scale is given.
TEST_F(HostRun, APngTakesTheSizeAskedFor) {
  write("icon.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" viewBox=\"0.1 0.2 16 16\">"
                    "<rect x=\"2\" y=\"2\" width=\"12\" height=\"8\"/></svg>\n");
  write("wide.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 40 10\"/>\n");
  const auto size = [&](const std::string& file) {
    const std::string png = read(file);
    const auto at = [&](std::size_t i) {
      return (static_cast<uint32_t>(static_cast<unsigned char>(png.at(i))) << 24) |
             (static_cast<unsigned char>(png.at(i + 1)) << 16) | (static_cast<unsigned char>(png.at(i + 2)) << 8) |
             static_cast<unsigned char>(png.at(i + 3));
    };
    return std::pair<uint32_t, uint32_t>(at(16), at(20));
  };
  struct Case {
    std::string document, arguments;
    uint32_t width, height;
  };
  const Case cases[] = {
      {"icon.svg", "", 16, 16},           {"icon.svg", "scale=2", 32, 32},      {"icon.svg", "width=64", 64, 64},
      {"icon.svg", "height=24", 24, 24},  {"wide.svg", "width=80", 80, 20},     {"wide.svg", "height=5", 20, 5},
      {"wide.svg", "width=30 height=30", 30, 30}, {"wide.svg", "scale=0.5", 20, 5},
  };
  for (const Case& c : cases) {
    const HostOutcome result = run("open " + c.document + "\nsave out.png " + c.arguments + "\n");
    ASSERT_EQ(result.status, 0) << c.arguments << result.errors;
    EXPECT_EQ(size("out.png"), std::make_pair(c.width, c.height)) << c.document << " " << c.arguments;
  }
  const struct {
    std::string arguments, message;
  } refused[] = {
      {"scale=0", "scale must be above 0"},
      {"width=0", "width must be 1 to 16384 pixels"},
      {"width=20 scale=2", "give scale=N or a width and height, not both"},
      {"size=20", "\"size=20\": save takes width=PX, height=PX or scale=N"},
  };
  for (const auto& r : refused) {
    const HostOutcome result = run("open wide.svg\nsave out2.png " + r.arguments + "\n");
    EXPECT_EQ(result.status, 1) << r.arguments;
    EXPECT_NE(result.errors.find(r.message), std::string::npos) << result.errors;
    EXPECT_FALSE(fs::exists(dir() / "out2.png"));
  }
  EXPECT_NE(run("open wide.svg\nsave out.svg width=20\n").errors.find("size a .png picture only"), std::string::npos);
}

// A name the host does not know is answered with the names it knows.
TEST_F(HostRun, UnknownToolsMenusEffectsAndActionsNameTheKnownOnes) {
  struct Case {
    std::string script;
    std::string message;  // the start of the error line
    std::string known;    // one of the names listed
  };
  const Case cases[] = {
      {"new\ntool nothing\n", "script.kal:2: no tool named \"nothing\" (known: \"", "\"KALEIDON6: レンズ ツール\""},
      {"new\nmenu nothing\n", "script.kal:2: no menu item named \"nothing\" (known: \"", "\"Live ボーダー\""},
      {"new\neffects apply nothing\n", "script.kal:2: no live effect named \"nothing\" (known: \"",
       "\"遠近法ワープ...\" (KALEIDON5_Warp)"},
      {"new\nfilter nothing\n", "script.kal:2: no filter named \"nothing\" (known: \"",
       "\"フラクタル化...\" (ZvBT Fractalize Filter)"},
      {"new\nmenu 'Live ボーダー'\nui target nothing\n", "script.kal:3: no window \"nothing\" is open (open: ",
       "\"KALEIDON6: Live ボーダー\""},
      {"new\neffect nothing\n", "script.kal:2: no live effect named \"nothing\" (known: \"", "\"レンズ...\" (KALEIDON5_Lens)"},
      {"new\naction nothing\n", "script.kal:2: no action named \"nothing\" (known: ", "KdN4_Border_Action"},
      {"new\nmenu 'Live ボーダー'\npanel show nothing\n", "script.kal:3: no panel \"nothing\" (known: ", "(\"KALEIDON6: Live ボーダー\")"},
      {"new\npanel show nothing\n", "script.kal:2: no panel \"nothing\" (known: none; menu items that may open one: ",
       "; tools, whose panels open as they are selected: \"KALEIDON6: 遠近法ワープ ツール\""},
  };
  for (const Case& c : cases) {
    const HostOutcome result = run(c.script);
    EXPECT_EQ(result.status, 1) << c.script;
    EXPECT_EQ(result.errors.rfind(c.message, 0), 0u) << "expected: " << c.message << "\ngot: " << result.errors;
    EXPECT_NE(result.errors.find(c.known), std::string::npos) << result.errors;
  }
}

// A tool, filter, effect, panel or window is named by its title, its title's part after ": " or its
// menu item's text with or without the "..." alike; a tool's panel opens as the tool is selected; a
// cancelled filter goes on as a cancelled effect does; "OK" names an "OK *" button; typing ""
// empties a field.
TEST_F(HostRun, EveryCommandTakesTheMenusTextAndTheShortTitle) {
  write("box.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect id=\"box\" x=\"10\" y=\"10\" width=\"60\" "
                   "height=\"60\"/></svg>\n");
  const HostOutcome result = run("new\npanel show 'ほうき ツール'\npanel expect 'KALEIDON6: ほうき ツール' shown\n"
                                 "tool 'ラフ ツール'\npanel expect 'ラフ ツール' shown\n"
                                 "open box.svg\nselect box\n"
                                 "ui queue type 1426 ''\nui queue read 1426\nui queue click 2\nfilter フラクタル化\n"
                                 "ui queue click キャンセル\nfilter 'フラクタル化...'\n"
                                 "ui queue click OK\neffects apply レンズ\nsave box.json\n");
  ASSERT_EQ(result.status, 0) << result.errors;
  EXPECT_EQ(result.output, "1426: \"\" focus\n");
  EXPECT_NE(read("box.json").find("\"KALEIDON5_Lens\""), std::string::npos);
}

// Nothing the plug-in shows passes in silence: an alert is printed as it comes up, the plug-in is
// told of every change to the selection (its panel's buttons are enabled by it, as in a real host),
// and a drag beside the artboard and all the art says so. A replay that lacks a key the action
// needs names the key.
TEST_F(HostRun, TheRunSaysWhatThePluginShowsAndTellsItOfTheSelection) {
  write("art.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><path id=\"wave\" d=\"M0 50 C30 0 60 100 90 50\" "
                   "fill=\"none\" stroke=\"#000\"/><rect id=\"box\" x=\"110\" y=\"10\" width=\"60\" height=\"60\" "
                   "fill=\"#ff0\" stroke=\"#f00\" stroke-width=\"4\"/></svg>\n");
  const HostOutcome result = run("open art.svg\nmenu 'Live シンボル・パス'\nui target 'Live シンボル・パス'\n"
                                 "select wave\nui click 適用\n"
                                 "menu 'Live ネオン'\nui target 'Live ネオン'\nselect box\nui click 適用\nui click 1420\n"
                                 "save released.json\ntool 'KALEIDON6: ラフ ツール'\ndrag 130 30 150 30\ndrag 130 -30 150 -30\n"
                                 "action KdN4_Frame_Action\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.errors,
            "alert (warning): Illustratorの「シンボル」パネルで一つ以上のシンボルを選択してください。\n"
            "warning: drag (line 13): the drag from 130 30 to 150 30 touches neither the artboard nor any art "
            "(artwork coordinates: y points up, the SVG's y negated)\n"
            "script.kal:15: action KdN4_Frame_Action: the plug-in answered '!FND': its parameters lack the key 'hCpy' "
            "(水平サイド配置数), which it needs (give it as hCpy=VALUE)\n");
  // Released: the box is back, and no live object is left.
  const std::string released = read("released.json");
  EXPECT_NE(released.find("\"name\":\"box\""), std::string::npos);
  EXPECT_EQ(released.find("\"type\":\"plugin\""), std::string::npos);
}

// Opening or making a document readies the plug-in, as a real host's notification does: its
// recorded fractalize action is there without any other command first.
TEST_F(HostRun, AnOpenedOrNewDocumentReadiesThePlugin) {
  write("line.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><path id=\"line\" d=\"M0 0 L90 0\"/></svg>\n");
  const HostOutcome opened =
      run("open line.svg\nselect line\naction KdN4_Fractalize_Action rvsH=0 rvsV=0 cnSz=0 skSz=0#Prc shPs=0#Prc "
          "unvF=0 unev=0#Prc geIn=1 uneU=0 genH=100#Prc gene=1 levl=1 dens=2.2\nsave line.json\n");
  ASSERT_EQ(opened.status, 0) << opened.errors;
  EXPECT_GT(count(ParseDocument(read("line.json")).dump(), "\"anchor\""), 2);
  const HostOutcome made = run("new\ndump host.json\n");
  ASSERT_EQ(made.status, 0) << made.errors;
  EXPECT_NE(read("host.json").find("\"KdN4_Fractalize_Action\""), std::string::npos);
}

// Art a click cannot reach cannot be selected by name either: locked or hidden art, and art in a
// hidden group or a locked layer. "select all" leaves it too.
TEST_F(HostRun, LockedAndHiddenArtCannotBeSelected) {
  write("layers.svg",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\">\n"
        "<g inkscape:groupmode=\"layer\" inkscape:label=\"Top\">\n"
        "  <path id=\"free\" d=\"M0 0 L10 0\"/><path id=\"hidden\" display=\"none\" d=\"M0 5 L10 5\"/>\n"
        "  <g id=\"shut\" display=\"none\"><path id=\"inside\" d=\"M0 10 L10 10\"/></g>\n"
        "  <path id=\"locked\" d=\"M0 15 L10 15\"/>\n</g>\n"
        "<g inkscape:groupmode=\"layer\" inkscape:label=\"Bottom\"><path id=\"below\" d=\"M0 20 L10 20\"/></g>\n"
        "</svg>\n");
  ASSERT_EQ(run("open layers.svg\nsave layers.json\n").status, 0);
  std::string json = read("layers.json");
  const std::string lockedName = "\"name\":\"locked\",", unlockedLayer = "\"locked\":false";
  ASSERT_NE(json.find(lockedName), std::string::npos);
  json.replace(json.find(lockedName), lockedName.size(), lockedName + " \"attributes\": [\"locked\"],");
  const std::size_t bottom = json.find(unlockedLayer, json.find("\"name\":\"Bottom\""));
  ASSERT_NE(bottom, std::string::npos) << json;
  json.replace(bottom, unlockedLayer.size(), "\"locked\": true");
  write("layers.json", json);
  const std::pair<const char*, const char*> cases[] = {
      {"hidden", "\"hidden\" is hidden: it cannot be selected"},
      {"inside", "\"inside\" lies in a group that is hidden: it cannot be selected"},
      {"locked", "\"locked\" is locked: it cannot be selected"},
      {"below", "\"below\" lies in the locked layer \"Bottom\": it cannot be selected"},
  };
  for (const auto& [name, message] : cases) {
    const HostOutcome refused = run(std::string("open layers.json\nselect free ") + name + "\n");
    EXPECT_EQ(refused.status, 1) << name;
    EXPECT_EQ(refused.errors, std::string("script.kal:2: ") + message + "\n");
  }
  const HostOutcome chosen = run("open layers.json\nselect free\nsave one.json\nselect all\nsave all.json\n");
  ASSERT_EQ(chosen.status, 0) << chosen.errors;
  for (const char* saved : {"one.json", "all.json"}) EXPECT_EQ(count(read(saved), "\"selected\""), 1) << saved;
}

// --settings names a folder that does not exist yet: the host makes it, as a host makes its
// preferences folder on its first run, and the plug-in keeps its presets there; one it cannot make
// stops the run with a clear message.
TEST_F(HostRun, AMissingSettingsFolderIsMade) {
  fs::copy_file(exampleDocuments().front(), dir() / "art.svg");
  const HostOutcome made = run("open art.svg\nselect all\nui queue click 1\neffects apply \"遠近法ワープ...\"\n"
                               "save warped.json\n",
                               "--settings first/run");
  ASSERT_EQ(made.status, 0) << made.errors;
  EXPECT_TRUE(fs::is_directory(dir() / "first" / "run" / "KALEIDON6 User Settings"));
  EXPECT_NE(read("warped.json").find("\"effects\""), std::string::npos);

  write("file", "not a folder");
  struct Case {
    std::string settings;
    std::string message;
  };
  const Case cases[] = {
      {"file", "kaleidon-host: the settings folder file is a file, not a folder\n"},
      {"file/below", "kaleidon-host: cannot make the settings folder file/below: "},
  };
  for (const Case& c : cases) {
    const HostOutcome refused = run("new\nsave never.json\n", "--settings " + c.settings);
    EXPECT_EQ(refused.status, 1) << c.settings;
    EXPECT_EQ(refused.errors.rfind(c.message, 0), 0u) << refused.errors;
    EXPECT_FALSE(fs::exists(dir() / "never.json"));
  }
}

// A step queued for a dialog that fails when the dialog runs ends the run with a non-zero exit and
// the line that queued it, before the consequence at the line that opened the dialog.
TEST_F(HostRun, AFailedQueuedStepFailsTheRunAtItsLine) {
  fs::copy_file(exampleDocuments().front(), dir() / "art.svg");
  const HostOutcome result = run("open art.svg\nselect all\nui queue click 4242\nui queue click 1\n"
                                 "effects apply \"遠近法ワープ...\"\nsave never.json\n");
  EXPECT_EQ(result.status, 1);
  // The question the effect asked first was printed as it came up.
  EXPECT_EQ(result.errors.rfind(kaleidon::testing::AlertLine(
                                    "yes/no", "選択オブジェクトが同一グループまたは複合パスではありませんがよろしいですか。", "yes") +
                                    "script.kal:3: ui click (queued): window \"",
                                0),
            0u)
      << result.errors;
  EXPECT_NE(result.errors.find("\" has no control 4242; its controls:\n  "), std::string::npos) << result.errors;
  EXPECT_FALSE(fs::exists(dir() / "never.json"));
}

// What kaleidon-host shows on a terminal running the script in `dir` (its output and errors).
std::string OnTerminal(const fs::path& dir, const std::string& script) {
  static const fs::path program = fs::path(KALEIDON_BUILD_BIN) / "kaleidon-host";
  int terminal = -1;
  const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
  if (child == 0) {
    if (chdir(dir.c_str()) == 0) execl(program.c_str(), program.c_str(), script.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  std::string shown;
  if (child < 0) return shown;
  char buffer[4096];
  for (ssize_t got; (got = ::read(terminal, buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR);)
    if (got > 0) shown.append(buffer, static_cast<std::size_t>(got));
  close(terminal);
  int status = 0;
  waitpid(child, &status, 0);
  return shown;
}

// A run that wrote files says in one line at its end how many, how much and where, to a person at a
// terminal; redirected, the streams hold only what the script asked for.
TEST_F(HostRun, ARunThatWritesFilesSaysWhereOnATerminal) {
  fs::create_directory(dir() / "out");
  write("wrote.kal", "new\nsave out/a.json\nsave out/a.png\nsave b.svg\nsave out/a.json\n");
  const std::string shown = OnTerminal(dir(), "wrote.kal");
  EXPECT_TRUE(std::regex_search(shown, std::regex("kaleidon-host: wrote 3 files \\([0-9]+\\.[0-9] kB\\) in out/ and "
                                                  "\\./\\r\\n$")))
      << shown;
  write("failed.kal", "new\nsave one.json\nfrobnicate\n");
  const std::string failed = OnTerminal(dir(), "failed.kal");
  EXPECT_NE(failed.find("failed.kal:3: unknown command"), std::string::npos) << failed;
  EXPECT_TRUE(std::regex_search(failed, std::regex("kaleidon-host: wrote 1 file \\([0-9.]+ (bytes|kB)\\) in \\./\\r\\n$")))
      << failed;
  EXPECT_EQ(OnTerminal(dir(), "nothing.kal").find("wrote"), std::string::npos);

  const HostOutcome redirected = run("new\nsave out/a.json\n");
  EXPECT_EQ(redirected.status, 0);
  EXPECT_EQ(redirected.output, "");
  EXPECT_EQ(redirected.errors, "");
}

// A run killed before its end leaves its settings folder in the system's temporary folder: the next
// run removes those of this user that no run holds and that have not changed for an hour, and
// nothing else; its own is gone at its end.
TEST_F(HostRun, SettingsFoldersOfKilledRunsAreRemoved) {
  const fs::path temp = dir() / "temp";
  fs::create_directories(temp / "elsewhere");
  const std::vector<std::string> stale = {"kaleidon-settings-Ab12Cd", "kaleidon-settings-000000"};
  const std::vector<std::string> kept = {"kaleidon-settings-Held12", "kaleidon-settings-Young1",
                                         "kaleidon-settings-TooLong", "kaleidon-settings-x", "other-Ab12Cd",
                                         "kaleidon-settings-Ab_2Cd"};
  for (const auto& name : stale) fs::create_directories(temp / name / "KALEIDON6 User Settings");
  for (const auto& name : kept) fs::create_directories(temp / name / "KALEIDON6 User Settings");
  WriteText(temp / "kaleidon-settings-File12", "a file");
  fs::create_directory_symlink(temp / "elsewhere", temp / "kaleidon-settings-Link12");
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(2);
  for (const auto& entry : fs::directory_iterator(temp))
    if (entry.path().filename() != "kaleidon-settings-Young1" && !entry.is_symlink()) fs::last_write_time(entry, old);
  // A run still going holds its folder.
  const int held = open((temp / "kaleidon-settings-Held12").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);

  const char* before = std::getenv("TMPDIR");
  const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
  setenv("TMPDIR", temp.c_str(), 1);
  const HostOutcome result = run("new\n");
  if (saved) {
    setenv("TMPDIR", saved->c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
  close(held);
  ASSERT_EQ(result.status, 0) << result.errors;
  for (const auto& name : stale) EXPECT_FALSE(fs::exists(temp / name)) << name;
  for (const auto& name : kept) EXPECT_TRUE(fs::is_directory(temp / name / "KALEIDON6 User Settings")) << name;
  EXPECT_EQ(ReadText(temp / "kaleidon-settings-File12"), "a file");
  EXPECT_TRUE(fs::is_symlink(temp / "kaleidon-settings-Link12"));
  EXPECT_TRUE(fs::is_directory(temp / "elsewhere"));
  std::size_t left = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(temp)) ++left;
  EXPECT_EQ(left, kept.size() + 3) << "the run's own folder is gone";
}

}  // namespace
