// A folder made for one run and removed with everything in it at exit.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace kaleidon::host::cli {

class TemporaryFolder {
 public:
  // A run killed before it could remove its folder leaves it behind: a folder of ours that no run
  // holds and that has not changed for this long is removed when the next one is made.
  static constexpr std::chrono::hours kStaleAfter{1};

  // The folder is "<prefix>-XXXXXX" in the system's temporary folder. The run holds a lock on it
  // while it lasts.
  explicit TemporaryFolder(std::string_view prefix) {
    const std::filesystem::path system = std::filesystem::temp_directory_path();
    removeStale(system, prefix);
    std::string pattern = (system / (std::string(prefix) + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder " + pattern);
    path_ = pattern;
    lock_ = open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lock_ >= 0) flock(lock_, LOCK_EX);
  }
  ~TemporaryFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
    if (lock_ >= 0) close(lock_);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  // Removes the folders "<prefix>-XXXXXX" in `system` that are this user's, unchanged for
  // kStaleAfter and held by no run (a run that ended, however it ended, holds no lock).
  static void removeStale(const std::filesystem::path& system, std::string_view prefix) {
    const std::string start = std::string(prefix) + "-";
    const auto now = std::filesystem::file_time_type::clock::now();
    std::error_code ec;
    for (std::filesystem::directory_iterator it(system, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      const bool ours = name.size() == start.size() + 6 && name.starts_with(start) &&
                        std::all_of(name.begin() + static_cast<std::ptrdiff_t>(start.size()), name.end(),
                                    [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
      struct stat info;
      if (!ours || lstat(it->path().c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid())
        continue;
      std::error_code timeError;
      const auto changed = std::filesystem::last_write_time(it->path(), timeError);
      if (timeError || now - changed < kStaleAfter) continue;
      const int folder = open(it->path().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (folder < 0) continue;
      if (flock(folder, LOCK_EX | LOCK_NB) == 0) {
        std::error_code ignored;
        std::filesystem::remove_all(it->path(), ignored);
      }
      close(folder);
    }
  }

  std::filesystem::path path_;
  int lock_ = -1;
};

}  // namespace kaleidon::host::cli
