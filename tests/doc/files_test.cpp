// The host's file calls: reads that refuse what is not a file at once, writes that go through a
// new temporary file and cannot be redirected, and preferences shared by two runs.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/host/io/document_files.h"
#include "platform/host/io/files.h"
#include "platform/host/preferences.h"

namespace host::io {
namespace {

namespace fs = std::filesystem;

class Folder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "kaleidon-files-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { fs::remove_all(folder_); }
  fs::path folder_;
};

// A FIFO, a folder or a device where a file is read is refused at once, naming it; nothing waits
// for a writer that never comes.
TEST_F(Folder, WhatIsNoFileIsRefusedAtOnce) {
  ASSERT_EQ(mkfifo((folder_ / "fifo.json").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo((folder_ / "fifo.svg").c_str(), 0600), 0);
  fs::create_directory(folder_ / "folder.json");
  fs::create_directory(folder_ / "folder.svg");
  struct Case {
    fs::path file;
    std::string message;
  };
  const Case cases[] = {{folder_ / "fifo.json", "is not a regular file"},
                        {folder_ / "fifo.svg", "is not a regular file"},
                        {folder_ / "folder.json", "is a folder, not a file"},
                        {folder_ / "folder.svg", "is a folder, not a file"},
                        {"/dev/null", "is not a regular file"}};
  const auto start = std::chrono::steady_clock::now();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.string());
    const auto expectRefused = [&](const auto& read) {
      try {
        read();
        ADD_FAILURE() << "read";
      } catch (const FileError& e) {
        EXPECT_EQ(e.what(), c.file.string() + ": " + c.message);
      }
    };
    expectRefused([&] { readFile(c.file); });
    expectRefused([&] { readFileBytes(c.file); });
    if (c.file.extension() == ".json" || c.file.extension() == ".svg") expectRefused([&] { openDocument(c.file); });
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

// A link at the target is replaced by the file, never written through; links planted under the
// names a temporary file once had are never followed; nothing but the file is left.
TEST_F(Folder, APlantedLinkNeverRedirectsAWrite) {
  const fs::path victim = folder_ / "victim.txt";
  writeFileAtomically(victim, "untouched");
  fs::create_directory(folder_ / "save");
  const fs::path target = folder_ / "save" / "out.txt";
  fs::create_symlink(victim, target);
  for (int n = 0; n < 50; ++n) {
    fs::create_symlink(victim, folder_ / "save" / (".out.txt.tmp-" + std::to_string(getpid()) + "-" + std::to_string(n)));
  }
  fs::create_symlink(victim, folder_ / "save" / "out.txtTm");
  writeFileAtomically(target, "saved");
  EXPECT_EQ(readFile(victim), "untouched");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
  EXPECT_EQ(readFile(target), "saved");
  int entries = 0;
  for (const auto& entry : fs::directory_iterator(folder_ / "save")) entries += !entry.is_symlink();
  EXPECT_EQ(entries, 1);
}

// Temporary files that a killed run of this machine left are removed by the first write into their
// folder in a run, not by every write.
TEST_F(Folder, StaleTemporariesAreSweptOncePerRun) {
  char hostName[256] = {};
  ASSERT_EQ(gethostname(hostName, sizeof hostName - 1), 0);
  // No process has an id of pid_max or above.
  const std::string dead = std::to_string(std::stol(readFile("/proc/sys/kernel/pid_max")));
  const fs::path stale = folder_ / (".a.txt.tmp-" + std::string(hostName) + "-" + dead + "-9f");
  const auto plant = [&] { std::ofstream(stale) << "partial"; };
  plant();
  writeFileAtomically(folder_ / "a.txt", "a");
  EXPECT_FALSE(fs::exists(stale));
  plant();
  writeFileAtomically(folder_ / "b.txt", "b");
  EXPECT_TRUE(fs::exists(stale));
}

// Two hosts on one preferences file keep each other's values; something other than a file there is
// refused naming it.
TEST_F(Folder, PreferencesKeepWhatAnotherRunWrote) {
  const fs::path file = folder_ / "Host Preferences.json";
  Preferences first(file), second(file);
  first.putPoint("a", "x", {1, 2});
  second.putPoint("b", "y", {3, 4});
  Preferences reread(file);
  ASSERT_TRUE(reread.point("a", "x"));
  EXPECT_EQ(reread.point("a", "x")->h, 1);
  ASSERT_TRUE(reread.point("b", "y"));
  EXPECT_EQ(reread.point("b", "y")->v, 4);

  const fs::path fifo = folder_ / "fifo.json";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directory(folder_ / "folder.json");
  for (const fs::path& bad : {fifo, folder_ / "folder.json"}) {
    try {
      Preferences refused(bad);
      ADD_FAILURE() << bad;
    } catch (const FileError& e) {
      EXPECT_EQ(e.file(), bad.string());
    }
  }
}

}  // namespace
}  // namespace host::io
