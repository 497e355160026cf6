// The forms of SVG a user opens with kaleidon-host: a <switch> chooses as the user's languages have it,
// compressed files open, a document that shows other files too much is refused before it draws, and
// what saves opens and saves to the same file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/host_script.h"

namespace {

namespace fs = std::filesystem;
using kaleidon::testing::HostOutcome;
using kaleidon::testing::ShellQuoted;

const fs::path kFixtures = fs::path(KALEIDON_SOURCE_DIR) / "tests/doc/fixtures";

class SvgForms : public kaleidon::testing::HostScriptTest {};

// A <switch> draws the child in the user's language, as the environment gives it to every program;
// without one that matches, the next child.
TEST_F(SvgForms, ASwitchChoosesByTheUsersLanguage) {
  write("greeting.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><switch>
<rect id="de" width="1" height="1" systemLanguage="de, de-AT"/><rect id="fr" width="1" height="1" systemLanguage="fr"/>
<rect id="other" width="1" height="1"/></switch></svg>
)");
  const std::pair<std::string, std::string> cases[] = {
      {"LANG=C.UTF-8 ", "other"}, {"LANG=de_AT.UTF-8 ", "de"}, {"LANG=C.UTF-8 LANGUAGE=it:fr_CA ", "fr"},
      {"LC_ALL=de_DE.UTF-8 LANG=fr_FR.UTF-8 ", "de"}};
  for (const auto& [environment, drawn] : cases) {
    launcher_ = "env -u LANGUAGE -u LC_ALL -u LC_MESSAGES " + environment;
    const HostOutcome result = run("open greeting.svg\nsave out.svg\n");
    ASSERT_EQ(result.status, 0) << result.errors;
    const std::string saved = read("out.svg");
    EXPECT_NE(saved.find("id=\"" + drawn + "\""), std::string::npos) << environment << saved;
    EXPECT_EQ(saved.find("<rect"), std::string::npos);
    EXPECT_EQ(saved.find("<path id="), saved.rfind("<path id=")) << environment << saved;
  }
}

// The fixtures of each form open and save (a compressed one too); what leaves something out says so.
TEST_F(SvgForms, TheFormsOpenAndSave) {
  std::string script;
  for (const char* file : {"forms-switch.svg", "forms-em.svg", "forms-important.svg", "forms-use-other-file.svg",
                           "forms-compressed.svgz", "forms-use-itself.svg"})
    script += "open " + ShellQuoted((kFixtures / file).string()) + "\nsave " + fs::path(file).stem().string() + ".png\n";
  const HostOutcome result = run(script);
  ASSERT_EQ(result.status, 0) << result.errors;
  EXPECT_TRUE(fs::exists(dir() / "forms-compressed.png"));
  EXPECT_TRUE(result.errors.ends_with("forms-use-itself.svg: left out what the document cannot hold: "
                                      "<use> of elements that hold it (1 element)\n")) << result.errors;
}

// Eight small files whose <use> elements show each other ten times a level would draw 10^8 anchor
// points: refused, on the line of the <use> that would, before anything is drawn.
TEST_F(SvgForms, UseOfOtherFilesIsCountedBeforeItIsRead) {
  const std::string head = "<svg xmlns=\"http://www.w3.org/2000/svg\"><defs><g id=\"l\">";
  write("l0.svg", head + "<path d=\"M0 0h1\"/></g></defs></svg>\n");
  for (int level = 1; level <= 8; ++level) {
    std::string text = head;
    for (int i = 0; i < 10; ++i) text += "<use href=\"l" + std::to_string(level - 1) + ".svg#l\" x=\"" + std::to_string(i) + "\"/>";
    write("l" + std::to_string(level) + ".svg", text + "</g></defs>\n<use href=\"#l\"/></svg>\n");
  }
  const HostOutcome result = run("open l8.svg\nsave out.json\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.errors.find("script.kal:1: l8.svg:2: the file draws more than 4000000 anchor points through <use> "
                               "elements"), std::string::npos) << result.errors;
  EXPECT_FALSE(fs::exists(dir() / "out.json"));
}

// Saved, opened and saved again, a document gives the same file: the ids the save makes are the same.
TEST_F(SvgForms, SaveOpenAndSaveIsAFixedPoint) {
  write("nested.svg", "<svg><svg><symbol></symbol><g/></svg></svg>\n");
  const HostOutcome result = run("open nested.svg\nsave once.svg\nopen once.svg\nsave twice.svg\n");
  ASSERT_EQ(result.status, 0) << result.errors;
  EXPECT_EQ(read("twice.svg"), read("once.svg"));
  EXPECT_NE(read("once.svg").find("kaleidon-clip-1"), std::string::npos) << read("once.svg");
}

}  // namespace
