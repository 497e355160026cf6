// Shared pieces of the preset tests: a scratch folder, the host suites the preset code calls, and
// whole-file reading and writing.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace kaleidon::test {

// A fresh folder under the system's temporary folder, removed with the object.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The path of `name` inside the folder, as the preset code takes paths.
  std::string file(std::string_view name) const { return (path_ / name).string(); }
  // The folder with a trailing separator.
  std::string folder() const { return path_.string() + "/"; }

 private:
  std::filesystem::path path_;
};

// Points the plug-in's suite pointers at the host's tables the preset code needs.
void UseHostSuites();

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, std::string_view bytes);

// `utf8` in the platform code page.
std::string ToPlatform(std::string_view utf8);

// Runs `operation` as an ordinary user, for whom file permissions count; its result is the exit code.
int RunWithoutPrivileges(const std::function<int()>& operation);
// Runs `operation` in a child process where no file may grow past `bytes`, as on a full disk;
// its result is the exit code.
int RunOnAFullDisk(std::size_t bytes, const std::function<int()>& operation);

}  // namespace kaleidon::test
