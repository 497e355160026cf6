/*
 * Helpers for the preset tests: a scratch folder under the temporary directory, installation of
 * the host suite tables that preset code calls through global pointers, whole-file binary reading
 * and writing, and conversion of UTF-8 to the platform encoding. Two runners fork a child to run
 * an operation, either as an unprivileged user or with a file-size limit, and return its exit
 * status. Only the low eight bits of the operation's result survive, and -1 means the child did
 * not exit normally.
 */
#include "tests/presets/test_support.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "suites/host_suites.h"
#include "platform/host/suites/character_encoding.h"
#include "platform/host/suites/file_path.h"
#include "platform/host/suites/folders.h"
#include "platform/host/suites/unicode_string.h"
#include "platform/host/suites/user.h"
#include "platform/host/suites/context.h"

namespace kaleidon::test {

ScratchFolder::ScratchFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kaleidon-presets-XXXXXX").string();
  // mkdtemp replaces the trailing X's in place, so the pattern's own buffer becomes the folder
  // name.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a scratch folder");
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code error;
  // Owner permissions are added back first, so folders that a test left unreadable or unwritable
  // can still be removed; errors are collected, not thrown, from the destructor.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, error);
  std::filesystem::remove_all(path_, error);
}

void UseHostSuites() {
  // Preset code reads these globals, so this must run before any test that converts text or
  // touches files through the suites.
  sCharacterEncoding = &host::characterEncodingSuiteTable();
  sFilePath = &host::filePathSuiteTable();
  sFolders = &host::foldersSuiteTable();
  sUnicodeString = &host::unicodeStringSuiteTable();
  sUser = &host::userSuiteTable();
  sContext = &host::contextSuiteTable();
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ToPlatform(std::string_view utf8) {
  // The buffer is twice the UTF-8 size plus one; it is cut to the length the conversion reports.
  std::string out(utf8.size() * 2 + 1, '\0');
  int32_t length = 0;
  const sdk::ErrorCode error = host::characterEncodingSuiteTable().convert(
      utf8.data(), static_cast<int32_t>(utf8.size()), sdk::kEncodingUtf8, out.data(), static_cast<int32_t>(out.size()),
      sdk::kEncodingPlatform, &length);
  EXPECT_EQ(error, sdk::kNoError);
  out.resize(static_cast<size_t>(length));
  return out;
}

int RunWithoutPrivileges(const std::function<int()>& operation) {
  // A user who is not root already meets file permissions, so the operation runs in this process.
  if (geteuid() != 0) return operation();
  const pid_t child = fork();
  if (child == 0) {
    // The group is changed before the user, since after giving up root the group could no longer
    // be changed; if either call fails, the child exits with 255.
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(255);
    // An exit status holds eight bits, so the result is masked to them.
    _exit(operation() & 0xff);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A child ended by a signal gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunOnAFullDisk(std::size_t bytes, const std::function<int()>& operation) {
  const pid_t child = fork();
  if (child == 0) {
    // A write past the limit fails with EFBIG rather than ending the process.
    signal(SIGXFSZ, SIG_IGN);
    // Soft and hard limits are both set, only in the child, so the test process itself can still
    // write files freely.
    const rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(255);
    _exit(operation() & 0xff);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace kaleidon::test
