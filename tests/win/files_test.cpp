// The file calls host and plug-in share: a replacement keeps the mode, owner and group of the file
// it replaces and never replaces what is no file; a folder's lock must be a regular file of this
// user's, and another run that keeps it too long stops the change.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include "platform/win/files.h"

namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct stat statusOf(const fs::path& file) {
  struct stat status {};
  EXPECT_EQ(::lstat(file.c_str(), &status), 0) << file;
  return status;
}

bool replace(const fs::path& target, const std::string& bytes) {
  win::FileReplacement file(target);
  return file.write(bytes) && file.commit();
}

// Runs `operation` in a child process as the user "nobody" when this is root; its exit code.
int asAnotherUser(const std::function<int()>& operation) {
  const pid_t child = fork();
  if (child == 0) {
    if (::geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(255);
    _exit(operation() & 0xff);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "kaleidon-win-files-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    win::takeFolderLockRefusal();
  }
  void TearDown() override {
    win::takeFolderLockRefusal();
    fs::remove_all(folder_);
  }
  fs::path folder_;
};

// A file replaced keeps its permission bits (never those that run it as its owner), and its owner
// and group where this user may give them; until the commit, the new bytes are this user's alone.
// A new file takes what the umask gives.
TEST_F(Files, AReplacementKeepsTheModeOwnerAndGroupOfTheFile) {
  for (const mode_t mode : {0600, 0640, 0604, 0755, 04750}) {
    SCOPED_TRACE(mode);
    const fs::path file = folder_ / "file.txt";
    std::ofstream(file) << "before";
    ASSERT_EQ(::chmod(file.c_str(), mode), 0);
    win::FileReplacement replacement(file);
    ASSERT_TRUE(replacement.ready());
    struct stat temporary {};
    ASSERT_EQ(::fstat(replacement.descriptor(), &temporary), 0);
    EXPECT_EQ(temporary.st_mode & 0777, 0600u);
    ASSERT_TRUE(replacement.write("after") && replacement.commit());
    EXPECT_EQ(readAll(file), "after");
    EXPECT_EQ(statusOf(file).st_mode & 07777, mode & 0777);
  }

  const mode_t before = ::umask(027);
  EXPECT_TRUE(replace(folder_ / "new.txt", "new"));
  ::umask(before);
  EXPECT_EQ(statusOf(folder_ / "new.txt").st_mode & 0777, 0640u);

  if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
  const fs::path given = folder_ / "given.txt";
  std::ofstream(given) << "theirs";
  ASSERT_EQ(::chown(given.c_str(), 65534, 65534), 0);
  ASSERT_EQ(::chmod(given.c_str(), 0600), 0);
  EXPECT_TRUE(replace(given, "still theirs"));
  EXPECT_EQ(statusOf(given).st_uid, 65534u);
  EXPECT_EQ(statusOf(given).st_gid, 65534u);
  EXPECT_EQ(statusOf(given).st_mode & 0777, 0600u);

  // A user who may not give the file to its owner keeps its mode and makes it their own.
  ASSERT_EQ(::chmod(folder_.c_str(), 0777), 0);
  const fs::path root = folder_ / "root.txt";
  std::ofstream(root) << "root's";
  ASSERT_EQ(::chmod(root.c_str(), 0640), 0);
  EXPECT_EQ(asAnotherUser([&] { return replace(root, "nobody's") ? 0 : 1; }), 0);
  EXPECT_EQ(readAll(root), "nobody's");
  EXPECT_EQ(statusOf(root).st_uid, 65534u);
  EXPECT_EQ(statusOf(root).st_mode & 0777, 0640u);
}

// What is no file, or a link to what is no file, is never replaced; a link to a file is replaced
// by the new file and the file it led to is left.
TEST_F(Files, WhatIsNoFileIsNeverReplaced) {
  ASSERT_EQ(::mkfifo((folder_ / "fifo").c_str(), 0600), 0);
  fs::create_directory(folder_ / "folder");
  fs::create_symlink(folder_ / "fifo", folder_ / "link-to-fifo");
  fs::create_symlink(folder_ / "folder", folder_ / "link-to-folder");
  fs::create_symlink("/dev/null", folder_ / "link-to-device");
  struct Case {
    const char* name;
    int error;
  };
  for (const Case& c : {Case{"fifo", EINVAL}, Case{"folder", EISDIR}, Case{"link-to-fifo", EINVAL},
                        Case{"link-to-folder", EISDIR}, Case{"link-to-device", EINVAL}}) {
    SCOPED_TRACE(c.name);
    const struct stat before = statusOf(folder_ / c.name);
    win::FileReplacement file(folder_ / c.name);
    EXPECT_FALSE(file.ready());
    EXPECT_EQ(file.error(), c.error);
    EXPECT_FALSE(file.write("x") || file.commit());
    EXPECT_EQ(statusOf(folder_ / c.name).st_mode, before.st_mode);
    EXPECT_EQ(statusOf(folder_ / c.name).st_ino, before.st_ino);
  }
  EXPECT_EQ(win::fileErrorText(EINVAL), "is not a regular file");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 5);

  std::ofstream(folder_ / "private") << "private";
  ASSERT_EQ(::chmod((folder_ / "private").c_str(), 0600), 0);
  fs::create_symlink(folder_ / "private", folder_ / "link");
  EXPECT_TRUE(replace(folder_ / "link", "saved"));
  EXPECT_TRUE(S_ISREG(statusOf(folder_ / "link").st_mode));
  EXPECT_EQ(readAll(folder_ / "private"), "private");
}

// A lock file that is not a regular file of this user's refuses the change, naming it; the folder
// is then refused at once, and the first refusal is taken once.
TEST_F(Files, ALockThatIsNoFileOfThisUsersRefusesTheChange) {
  std::ofstream(folder_ / "victim") << "untouched";
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> plant;
    const char* problem;
  };
  const Case cases[] = {
      {"folder", [](const fs::path& lock) { fs::create_directory(lock); }, "is a folder"},
      {"link", [&](const fs::path& lock) { fs::create_symlink(folder_ / "victim", lock); }, "is a symbolic link"},
      {"dangling link", [&](const fs::path& lock) { fs::create_symlink(folder_ / "none", lock); }, "is a symbolic link"},
      {"fifo", [](const fs::path& lock) { ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0); }, "is not a regular file"},
      // Only root can give a file to another user.
      {"another user's", ::geteuid() != 0 ? std::function<void(const fs::path&)>() : [](const fs::path& lock) {
         std::ofstream(lock) << "";
         ASSERT_EQ(::chown(lock.c_str(), 65534, 65534), 0);
       }, "is another user's file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (::geteuid() != 0 && c.plant == nullptr) continue;
    const fs::path settings = folder_ / c.name;
    fs::create_directory(settings);
    const fs::path lock = settings / ".kaleidon.lock";
    c.plant(lock);
    const auto start = std::chrono::steady_clock::now();
    {
      const win::FolderLock refused(settings);
      EXPECT_TRUE(refused.refused());
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(win::takeFolderLockRefusal(), lock.string() + ": " + c.problem +
                                                ", not a lock file of this user's; nothing in its folder was changed");
    EXPECT_EQ(win::takeFolderLockRefusal(), std::nullopt);
    EXPECT_TRUE(win::FolderLock(settings).refused());
    EXPECT_EQ(win::takeFolderLockRefusal(), std::nullopt);
    EXPECT_FALSE(win::FolderLock(folder_).refused());
  }
  EXPECT_EQ(readAll(folder_ / "victim"), "untouched");
  EXPECT_TRUE(S_ISREG(statusOf(folder_ / ".kaleidon.lock").st_mode));
}

// A lock another process holds is waited for: past a second the wait is told once, naming the
// folder, and the lock is taken once the other lets it go.
TEST_F(Files, ALockHeldElsewhereIsWaitedForAndTold) {
  const pid_t holder = fork();
  if (holder == 0) {
    const int fd = ::open((folder_ / ".kaleidon.lock").c_str(), O_RDONLY | O_CREAT, 0600);
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0) _exit(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    _exit(0);
  }
  while (!fs::exists(folder_ / ".kaleidon.lock")) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ::testing::internal::CaptureStderr();
  const auto start = std::chrono::steady_clock::now();
  bool refused = true;
  {
    const win::FolderLock lock(folder_);
    refused = lock.refused();
  }
  const auto waited = std::chrono::steady_clock::now() - start;
  const win::FolderLock again(folder_);
  const std::string told = ::testing::internal::GetCapturedStderr();
  int status = 0;
  waitpid(holder, &status, 0);
  EXPECT_FALSE(refused);
  EXPECT_FALSE(again.refused());
  EXPECT_GE(waited, std::chrono::milliseconds(1000));
  EXPECT_EQ(told, std::string(program_invocation_short_name) + ": waiting for " + folder_.string() +
                      ": another run holds its lock\n");
  EXPECT_EQ(win::takeFolderLockRefusal(), std::nullopt);
}

}  // namespace
