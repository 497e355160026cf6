// The installed folder as a user gets it: `cmake --install` into a folder of the test's own, laid
// out the GNU way (bin/, lib/kaleidon/, share/kaleidon/), copied elsewhere as `cp -a` copies and the
// original removed. The copy runs the bundled border scenario on its own, and its programs use the
// plug-in, the window library and the plug-in's data of the copy, never the build's.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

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

const fs::path kBuildBin = KALEIDON_BUILD_BIN;
const fs::path kExamples = fs::path(KALEIDON_SOURCE_DIR) / "examples";

struct Outcome {
  int status = -1;
  std::string output;
  std::string errors;
};

// Runs a shell command in `dir`, capturing what it writes.
Outcome RunIn(const fs::path& dir, const std::string& command) {
  const std::string line = "cd " + ShellQuoted(dir.string()) + " && " + command + " > output.txt 2> errors.txt";
  const int raw = std::system(line.c_str());
  Outcome outcome{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadText(dir / "output.txt"), ReadText(dir / "errors.txt")};
  fs::remove(dir / "output.txt");
  fs::remove(dir / "errors.txt");
  return outcome;
}

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class InstalledFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "kaleidon-install-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    const fs::path installed = root_ / "installed";
    const Outcome install = RunIn(root_, ShellQuoted(KALEIDON_CMAKE_COMMAND) + " --install " +
                                             ShellQuoted(KALEIDON_BUILD_DIR) + " --prefix " +
                                             ShellQuoted(installed.string()));
    ASSERT_EQ(install.status, 0) << install.errors;
    folder_ = root_ / "elsewhere" / "KALEIDON";
    fs::create_directories(folder_.parent_path());
    fs::copy(installed, folder_, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    fs::remove_all(installed);
  }
  void TearDown() override {
    if (!root_.empty()) fs::remove_all(root_);
  }

  // A folder to run scenarios in, with the examples and an empty out/ as the main job has them.
  fs::path workFolder(const std::string& name) const {
    const fs::path work = root_ / name;
    fs::create_directories(work / "out");
    fs::create_directory_symlink(kExamples, work / "examples");
    return work;
  }
  Outcome host(const fs::path& program, const fs::path& work, const std::string& scenario) const {
    return RunIn(work, ShellQuoted(program.string()) + " " + ShellQuoted(scenario));
  }

  fs::path bin() const { return folder_ / "bin"; }
  fs::path plugins() const { return folder_ / "lib" / "kaleidon"; }
  fs::path data() const { return folder_ / "share" / "kaleidon"; }

  fs::path root_;
  fs::path folder_;  // the copy
};

TEST_F(InstalledFolder, TheCopyRunsTheBorderScenarioAsTheBuildDoes) {
  EXPECT_EQ(Names(folder_), (std::vector<std::string>{"bin", "lib", "share"}));
  EXPECT_EQ(Names(bin()), (std::vector<std::string>{"kaleidon-gallery", "kaleidon-host"}));
  EXPECT_EQ(Names(folder_ / "lib"), std::vector<std::string>{"kaleidon"});
  EXPECT_EQ(Names(plugins()), (std::vector<std::string>{"KALEIDON.aip", "KALEIDON6_Default_Settings", "KALEIDON6_Help",
                                                        "libkaleidon_win.so"}));
  EXPECT_EQ(Names(data()), (std::vector<std::string>{"KALEIDON6_Default_Settings", "KALEIDON6_Help"}));
  // The plug-in finds its data beside itself, through links that move with the folder.
  for (const char* name : {"KALEIDON6_Default_Settings", "KALEIDON6_Help"}) {
    ASSERT_TRUE(fs::is_symlink(plugins() / name)) << name;
    EXPECT_EQ(fs::read_symlink(plugins() / name), fs::path("../../share/kaleidon") / name);
    EXPECT_EQ(Names(plugins() / name), Names(kBuildBin / name)) << name;
  }
  const fs::path settings = data() / "KALEIDON6_Default_Settings";
  ASSERT_EQ(Names(settings), Names(kBuildBin / "KALEIDON6_Default_Settings"));
  // The defaults are written whole: no lock file was made for them, nor is one installed.
  EXPECT_FALSE(fs::exists(settings / ".kaleidon.lock"));
  for (const std::string& name : Names(settings))
    EXPECT_EQ(ReadText(settings / name), ReadText(kBuildBin / "KALEIDON6_Default_Settings" / name)) << name;

  const fs::path copied = workFolder("copied");
  const Outcome run = host(bin() / "kaleidon-host", copied, "examples/border.kal");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(Names(copied / "out"),
            (std::vector<std::string>{"border-panel.png", "border.json", "border.png", "border.svg"}));

  const fs::path built = workFolder("built");
  const Outcome reference = host(kBuildBin / "kaleidon-host", built, "examples/border.kal");
  ASSERT_EQ(reference.status, 0) << reference.errors;
  for (const char* file : {"border.json", "border.svg"})
    EXPECT_EQ(ReadText(copied / "out" / file), ReadText(built / "out" / file)) << file;
}

// The path ldd shows for the window library of `program`, made canonical; "" when it shows none.
std::string WindowLibraryOf(const fs::path& root, const fs::path& program) {
  const Outcome ldd = RunIn(root, "ldd " + ShellQuoted(program.string()));
  EXPECT_EQ(ldd.status, 0) << program << ": " << ldd.errors;
  const std::string arrow = "libkaleidon_win.so => ";
  const std::size_t at = ldd.output.find(arrow);
  if (at == std::string::npos) return "";
  const std::size_t start = at + arrow.size();
  const fs::path shown = ldd.output.substr(start, ldd.output.find(' ', start) - start);
  std::error_code ec;
  const fs::path canonical = fs::canonical(shown, ec);
  return ec ? shown.string() : canonical.string();
}

TEST_F(InstalledFolder, TheCopiedProgramsLoadOnlyWhatIsInTheCopy) {
  for (const fs::path& program : {bin() / "kaleidon-host", plugins() / "KALEIDON.aip"})
    EXPECT_EQ(WindowLibraryOf(root_, program), fs::canonical(plugins() / "libkaleidon_win.so").string()) << program;

  const fs::path work = workFolder("work");
  const fs::path library = plugins() / "libkaleidon_win.so";
  fs::rename(library, root_ / "library-away");
  const Outcome withoutLibrary = host(bin() / "kaleidon-host", work, "examples/border.kal");
  EXPECT_NE(withoutLibrary.status, 0);
  EXPECT_NE(withoutLibrary.errors.find("libkaleidon_win.so"), std::string::npos) << withoutLibrary.errors;
  fs::rename(root_ / "library-away", library);

  fs::remove(plugins() / "KALEIDON.aip");
  const Outcome withoutPlugin = host(bin() / "kaleidon-host", work, "examples/border.kal");
  EXPECT_EQ(withoutPlugin.status, 1);
  EXPECT_EQ(withoutPlugin.errors, "kaleidon-host: no plug-in at " + (plugins() / "KALEIDON.aip").string() +
                                      " nor at " + (bin() / "KALEIDON.aip").string() + " (--plugin FILE names one)\n");
  EXPECT_EQ(Names(work / "out"), std::vector<std::string>{});
}

}  // namespace
