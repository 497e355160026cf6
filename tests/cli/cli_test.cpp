// kaleidon-host as a user runs it: the bundled examples, the SVG round trip, bad input that stops
// the run with the script's line, a non-zero exit and no half-written file, and what saves opens.
#include <unistd.h>

#include <algorithm>
#include <cctype>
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
  EXPECT_NE(read("blur.json").find("\"opacity\": 0.5"), std::string::npos);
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
  // replaced by a chain of groups.
  ASSERT_EQ(run("new\nsave empty.json\n").status, 0);
  std::string json = read("empty.json");
  const std::string emptyChildren = "\"children\": []";
  ASSERT_NE(json.find(emptyChildren), std::string::npos);
  std::string chain;
  for (int i = 0; i < 100000; ++i)
    chain += "{\"type\": \"group\", \"name\": \"\", \"opacity\": 1, \"clip\": false, \"children\": [";
  for (int i = 0; i < 100000; ++i) chain += "]}";
  json.replace(json.find(emptyChildren), emptyChildren.size(), "\"children\": [" + chain + "]");
  write("deepest.json", json);
  struct Case {
    std::string script;
    std::string message;
  };
  const Case cases[] = {
      {"open deeper.svg\n", "script.kal:1: deeper.svg:1002: art nested deeper than 1000 levels"},
      {"open deepest.svg\n", "script.kal:1: deepest.svg:1002: art nested deeper than 1000 levels"},
      {"open deepest.json\n", "script.kal:1: deepest.json: at /layers/0/art/children/0/children/…/children/0/children/0"},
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
  EXPECT_NE(compact.find("\"anchor\":[49.99999999999999,50.0]"), std::string::npos) << compact;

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
  const std::string left = "\"left\": 0.0", right = "\"right\": 612.0";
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
// run there (a file name would end at it); saving removes the temporary files of that file that a
// killed save left, and nothing else.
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
  const std::vector<std::string> stale = {".out.json.tmp-" + dead + "-1", ".out.json.tmp-" + dead + "-27"};
  const std::vector<std::string> others = {".out.json.tmp-" + alive + "-1",  // a save still running
                                           ".other.json.tmp-" + dead + "-1", "out.json.tmp-" + dead + "-1",
                                           ".out.json.tmp-x-1", ".out.json.tmp-" + dead};
  for (const auto& name : stale) write(name, "partial");
  for (const auto& name : others) write(name, "keep");
  HostOutcome saved = run("new\nsave out.json\n");
  ASSERT_EQ(saved.status, 0) << saved.errors;
  for (const auto& name : stale) EXPECT_FALSE(fs::exists(dir() / name)) << name;
  for (const auto& name : others) EXPECT_EQ(read(name), "keep") << name;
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
  }
  HostOutcome missingPlugin = run("new\n", "--plugin nowhere.aip");
  EXPECT_EQ(missingPlugin.status, 1);
  EXPECT_NE(missingPlugin.errors.find("nowhere.aip: cannot load the plug-in"), std::string::npos) << missingPlugin.errors;
}

}  // namespace
