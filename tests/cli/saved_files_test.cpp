// What kaleidon-host writes over a user's file keeps the file as the user had it: its mode, and its
// owner and group where the run may give them; a new file takes what the umask gives, and what is
// no file under the name is never replaced.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/host_script.h"

namespace {

namespace fs = std::filesystem;
using kaleidon::testing::HostOutcome;

const fs::path kDocument = fs::path(KALEIDON_SOURCE_DIR) / "examples" / "border.svg";

class SavedFiles : public kaleidon::testing::HostScriptTest {
 protected:
  struct stat statusOf(const std::string& name) const {
    struct stat status {};
    EXPECT_EQ(lstat((dir() / name).c_str(), &status), 0) << name;
    return status;
  }
};

TEST_F(SavedFiles, AFileSavedOverKeepsItsModeOwnerAndGroup) {
  fs::copy_file(kDocument, dir() / "private.svg");
  ASSERT_EQ(chmod((dir() / "private.svg").c_str(), 0600), 0);
  write("shared.png", "earlier");
  ASSERT_EQ(chmod((dir() / "shared.png").c_str(), 0664), 0);
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chown((dir() / "private.svg").c_str(), 65534, 65534), 0);
  }
  launcher_ = "umask 027; ";
  const HostOutcome outcome = run("open private.svg\nsave private.svg\nsave shared.png\nsave new.json\n");
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  EXPECT_NE(read("private.svg"), kaleidon::testing::ReadText(kDocument));
  EXPECT_EQ(statusOf("private.svg").st_mode & 07777, 0600u);
  if (root) {
    EXPECT_EQ(statusOf("private.svg").st_uid, 65534u);
    EXPECT_EQ(statusOf("private.svg").st_gid, 65534u);
  }
  EXPECT_EQ(read("shared.png").substr(1, 3), "PNG");
  EXPECT_EQ(statusOf("shared.png").st_mode & 07777, 0664u);
  EXPECT_EQ(statusOf("new.json").st_mode & 07777, 0640u);
}

TEST_F(SavedFiles, WhatIsNoFileIsNeverSavedOver) {
  ASSERT_EQ(mkfifo((dir() / "fifo.svg").c_str(), 0600), 0);
  fs::create_directory(dir() / "folder.json");
  fs::create_symlink(dir() / "fifo.svg", dir() / "link.svg");
  struct Case {
    std::string name;
    std::string problem;
  };
  for (const Case& c : {Case{"fifo.svg", "is not a regular file"}, Case{"folder.json", "is a folder, not a file"},
                        Case{"link.svg", "is not a regular file"}}) {
    const struct stat before = statusOf(c.name);
    const HostOutcome outcome = run("new\nsave " + c.name + "\n");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.errors, "script.kal:2: " + c.name + ": cannot write the file: " + c.problem + "\n");
    EXPECT_EQ(statusOf(c.name).st_mode, before.st_mode) << c.name;
    EXPECT_EQ(statusOf(c.name).st_ino, before.st_ino) << c.name;
  }
}

}  // namespace
