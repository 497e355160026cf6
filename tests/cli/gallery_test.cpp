// kaleidon-gallery as the main job runs it: every bundled example on the page with what its run
// wrote, and small projects of its own for captions, file names, runs that write little or fail.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/host_script.h"

namespace {

namespace fs = std::filesystem;
using kaleidon::testing::ReadText;
using kaleidon::testing::ShellQuoted;
using kaleidon::testing::WriteText;

const fs::path kExamples = fs::path(KALEIDON_SOURCE_DIR) / "examples";
const std::string kPngSignature = "\x89PNG\r\n\x1a\n";

struct GalleryOutcome {
  int status = -1;
  std::string errors;
};

// The test's folder holds a project folder, "project", for kaleidon-gallery to run on.
class Gallery : public kaleidon::testing::HostScriptTest {
 protected:
  fs::path project() const { return dir() / "project"; }

  void scenario(const std::string& name, const std::string& text) const {
    fs::create_directories(project() / "examples");
    WriteText(project() / "examples" / (name + ".kal"), text);
  }

  GalleryOutcome runGallery(const std::string& arguments = "project") const {
    static const fs::path program = fs::path(KALEIDON_BUILD_BIN) / "kaleidon-gallery";
    const std::string command = "cd " + ShellQuoted(dir().string()) + " && " + ShellQuoted(program.string()) + " " +
                                arguments + " > output.txt 2> errors.txt";
    const int raw = std::system(command.c_str());
    GalleryOutcome outcome{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read("errors.txt")};
    fs::remove(dir() / "output.txt");
    fs::remove(dir() / "errors.txt");
    return outcome;
  }

  std::string page() const { return read(project() / "out" / "index.html"); }
};

// The section of the example with that (already URL-encoded) name, or "".
std::string section(const std::string& page, const std::string& id) {
  const std::size_t start = page.find("<section id=\"example-" + id + "\">");
  if (start == std::string::npos) return "";
  return page.substr(start, page.find("</section>", start) - start);
}

// The values of every `attribute`="..." in `html`.
std::vector<std::string> attributeValues(const std::string& html, const std::string& attribute) {
  std::vector<std::string> values;
  const std::string opening = " " + attribute + "=\"";
  for (std::size_t at = html.find(opening); at != std::string::npos; at = html.find(opening, at + 1)) {
    const std::size_t start = at + opening.size();
    values.push_back(html.substr(start, html.find('"', start) - start));
  }
  return values;
}

int count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST_F(Gallery, EveryBundledExampleIsOnThePageWithWhatItsRunWrote) {
  fs::create_directory(project());
  fs::create_directory_symlink(kExamples, project() / "examples");
  GalleryOutcome result = runGallery();
  ASSERT_EQ(result.status, 0) << result.errors;
  const std::string html = page();

  int examples = 0;
  std::string reopen;  // opens each example's saved JSON and saves it again
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(kExamples)) {
    if (entry.path().extension() != ".kal") continue;
    ++examples;
    const std::string name = entry.path().stem().string();
    names.push_back(name);
    reopen += "open project/out/" + name + ".json\nsave again/" + name + ".json\n";
    const std::string shown = section(html, name);
    ASSERT_FALSE(shown.empty()) << name;
    EXPECT_NE(shown.find("<img src=\"" + name + ".png\""), std::string::npos) << name;
    EXPECT_NE(shown.find("<a href=\"" + name + ".svg\">"), std::string::npos) << name;
    EXPECT_NE(shown.find("<a href=\"" + name + ".json\">"), std::string::npos) << name;
    // The caption begins as the scenario's first line does (up to any character HTML escapes).
    std::string firstLine = ReadText(entry.path()).substr(0, ReadText(entry.path()).find('\n'));
    ASSERT_EQ(firstLine.rfind("# ", 0), 0u) << name << " has no caption";
    firstLine = firstLine.substr(2, firstLine.find_first_of("&<>\"'") - 2);
    EXPECT_NE(shown.find("<p class=\"caption\">" + firstLine), std::string::npos) << name;
  }
  EXPECT_EQ(count(html, "<section "), examples);
  EXPECT_NE(section(html, "border").find("<img src=\"border-panel.png\""), std::string::npos);

  // Every picture and link is a file beside the page: nothing from elsewhere.
  for (const char* attribute : {"src", "href"}) {
    for (const std::string& value : attributeValues(html, attribute)) {
      if (value.rfind("#example-", 0) == 0) continue;
      EXPECT_TRUE(fs::is_regular_file(project() / "out" / value)) << value;
    }
  }
  EXPECT_EQ(ReadText(project() / "out" / "border.png").substr(0, 8), kPngSignature);

  // Opening a saved file changes nothing it shows: saved again, it is the same file.
  fs::create_directory(dir() / "again");
  const kaleidon::testing::HostOutcome reopened = run(reopen);
  ASSERT_EQ(reopened.status, 0) << reopened.errors;
  for (const std::string& name : names)
    EXPECT_TRUE(read("again/" + name + ".json") == read(project() / "out" / (name + ".json"))) << name;
}

// Each section shows exactly what its own run wrote, whatever out/ held before; text and file
// names come out escaped.
TEST_F(Gallery, SectionsShowWhatEachRunWroteWithTextEscaped) {
  scenario("caption",
           "\n# 日本語の「説明」 <b>&amp; \"x\" 'y'\n#   and a second line  \nnew\n"
           "save out/caption.png\nsave out/caption.json\n# a later comment\n");
  scenario("quiet", "new\n");
  scenario("odd name&", "# odd\nnew\nsave 'out/odd name&.png'\n");
  scenario("b", "# b \xff\x01 end\nnew\nsave out/b.png\n");
  scenario("b-extra", "new\nsave out/b-extra.png\nsave out/b-extra.svg\n");
  fs::create_directories(project() / "out");
  WriteText(project() / "out" / "b-old.png", "old");
  WriteText(project() / "out" / "caption.png", "old");

  GalleryOutcome result = runGallery();
  ASSERT_EQ(result.status, 0) << result.errors;
  const std::string html = page();

  struct Case {
    std::string id;
    std::vector<std::string> shown;
    int pictures;
  };
  const Case cases[] = {
      {"caption",
       {"<p class=\"caption\">日本語の「説明」 &lt;b&gt;&amp;amp; &quot;x&quot; &#39;y&#39; and a second line</p>",
        "<img src=\"caption.png\"", "<a href=\"caption.json\">caption.json</a>"},
       1},
      {"quiet", {"<h2>quiet</h2>", "Its run wrote no file into out/."}, 0},
      {"odd%20name%26",
       {"<h2>odd name&amp;</h2>", "<img src=\"odd%20name%26.png\" alt=\"odd name&amp;.png\">"},
       1},
      {"b", {"<p class=\"caption\">b \xEF\xBF\xBD\xEF\xBF\xBD end</p>", "<img src=\"b.png\""}, 1},
      {"b-extra", {"<img src=\"b-extra.png\"", "<a href=\"b-extra.svg\">b-extra.svg</a>"}, 1},
  };
  for (const Case& c : cases) {
    const std::string shown = section(html, c.id);
    ASSERT_FALSE(shown.empty()) << c.id;
    for (const std::string& part : c.shown) EXPECT_NE(shown.find(part), std::string::npos) << c.id << ": " << part;
    EXPECT_EQ(count(shown, "<img "), c.pictures) << c.id;
    EXPECT_EQ(count(shown, "class=\"caption\""), c.id == "quiet" || c.id == "b-extra" ? 0 : 1) << c.id;
  }
  EXPECT_EQ(html.find("later comment"), std::string::npos);
  EXPECT_EQ(html.find("b-old"), std::string::npos);
  EXPECT_EQ(ReadText(project() / "out" / "b-old.png"), "old");
  EXPECT_EQ(ReadText(project() / "out" / "caption.png").substr(0, 8), kPngSignature);
  EXPECT_TRUE(fs::is_regular_file(project() / "out" / "b-extra.svg"));
  EXPECT_LT(html.find("id=\"example-b\""), html.find("id=\"example-b-extra\""));
  // The links to the sections wrap to further lines, however many (links side by side without a
  // blank between them would run off the page).
  EXPECT_NE(html.find("nav { display: flex; flex-wrap: wrap;"), std::string::npos);
  EXPECT_EQ(count(html, "<nav><a href=\"#example-"), 1);
}

TEST_F(Gallery, WithoutAnExampleThePageSaysSo) {
  fs::create_directories(project() / "examples");
  GalleryOutcome result = runGallery();
  ASSERT_EQ(result.status, 0) << result.errors;
  EXPECT_NE(page().find("There is no example"), std::string::npos);
  EXPECT_EQ(page().find("<section"), std::string::npos);
}

// A failing scenario, a missing folder or a bad option stops the job with a clear message, a
// non-zero exit and the earlier page left as it was.
// --help (or -h) prints the usage and what the program does, and runs nothing; --version the
// version, as kaleidon-host's does.
TEST_F(Gallery, HelpPrintsTheUsageAndVersionAnswers) {
  static const fs::path program = fs::path(KALEIDON_BUILD_BIN) / "kaleidon-gallery";
  for (const char* option : {"--help", "-h"}) {
    const std::string command = "cd " + ShellQuoted(dir().string()) + " && " + ShellQuoted(program.string()) + " " +
                                option + " > help.txt 2> errors.txt";
    const int raw = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << option;
    const std::string help = read("help.txt");
    EXPECT_EQ(help.rfind("usage: kaleidon-gallery [--host FILE] [FOLDER]\n       kaleidon-gallery -h | --help | --version\n", 0), 0u)
        << help;
    EXPECT_NE(help.find("\nRuns every scenario FOLDER/examples/*.kal with kaleidon-host"), std::string::npos) << help;
    EXPECT_NE(help.find("\n  --host FILE "), std::string::npos) << help;
    EXPECT_EQ(read("errors.txt"), "") << option;
  }
  const std::string command = "cd " + ShellQuoted(dir().string()) + " && " + ShellQuoted(program.string()) +
                              " --version > version.txt 2> errors.txt";
  const int raw = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0);
  EXPECT_EQ(read("version.txt"), "kaleidon-gallery 6.1.2\n");
  EXPECT_EQ(read("errors.txt"), "");
  EXPECT_FALSE(fs::exists(dir() / "out"));
}

TEST_F(Gallery, FailuresStopWithAMessageAndKeepTheEarlierPage) {
  fs::create_directories(project() / "out");
  WriteText(project() / "out" / "index.html", "earlier");
  struct Case {
    std::string arguments;
    int status;
    std::string message;
  };
  const Case cases[] = {
      {"project", 1, "/project/examples: no such folder"},
      {"--host nowhere project", 1, "/nowhere: no kaleidon-host there"},
      {"--bogus project", 2, "unknown option --bogus"},
      {"--host", 2, "--host needs a value"},
      {"project other", 2, "only one folder can be given"},
  };
  for (const Case& c : cases) {
    GalleryOutcome result = runGallery(c.arguments);
    EXPECT_EQ(result.status, c.status) << c.arguments;
    EXPECT_NE(result.errors.find(c.message), std::string::npos) << c.arguments << ": " << result.errors;
  }

  scenario("a", "new\nsave out/a.png\nfrobnicate\n");
  scenario("z", "new\nsave out/z.png\n");
  GalleryOutcome failed = runGallery();
  EXPECT_EQ(failed.status, 1);
  EXPECT_NE(failed.errors.find("examples/a.kal:3: unknown command \"frobnicate\""), std::string::npos) << failed.errors;
  EXPECT_NE(failed.errors.find("kaleidon-gallery: examples/a.kal: kaleidon-host ended with exit status 1"),
            std::string::npos)
      << failed.errors;
  EXPECT_EQ(page(), "earlier");
  EXPECT_TRUE(fs::is_regular_file(project() / "out" / "a.png"));
  EXPECT_FALSE(fs::exists(project() / "out" / "z.png"));
}

// What a run wrote and the page reach out/ through the host's writer: a link planted there,
// under a file's name or under the name a page once took while written, is replaced, never written
// through; a file written again keeps its mode.
TEST_F(Gallery, WritesIntoOutReplaceLinksAndKeepModes) {
  scenario("a", "new\nsave out/a.svg\nsave out/a.png\n");
  fs::create_directories(project() / "out");
  WriteText(dir() / "victim", "untouched");
  for (const char* name : {"a.svg", "index.html", "index.html.partial"})
    fs::create_symlink(dir() / "victim", project() / "out" / name);
  WriteText(project() / "out" / "a.png", "earlier");
  fs::permissions(project() / "out" / "a.png", fs::perms::owner_read | fs::perms::owner_write);
  GalleryOutcome result = runGallery();
  ASSERT_EQ(result.status, 0) << result.errors;
  EXPECT_EQ(ReadText(dir() / "victim"), "untouched");
  for (const char* name : {"a.svg", "index.html", "a.png"})
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(project() / "out" / name))) << name;
  EXPECT_NE(ReadText(project() / "out" / "a.svg").find("<svg"), std::string::npos);
  EXPECT_EQ(ReadText(project() / "out" / "a.png").substr(0, 8), kPngSignature);
  EXPECT_EQ(fs::status(project() / "out" / "a.png").permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_NE(page().find("<section id=\"example-a\">"), std::string::npos);
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(project() / "out")) left.push_back(entry.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"a.png", "a.svg", "index.html", "index.html.partial"}));
}

}  // namespace
