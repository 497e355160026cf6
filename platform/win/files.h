// The file calls host and plug-in share: reading only regular files, never waiting on one, writing
// a file whole or not at all, and a lock for a read-change-write of a file in a folder.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/win/api.h"

namespace win {

// Opens `path` for reading when it is a regular file. Anything else (a FIFO, a folder, a device)
// is refused at once, without waiting for a writer: -1 with `error` set to an errno value (EISDIR
// for a folder, EINVAL for another kind that is not a regular file).
WIN_API int openRegularFile(const std::filesystem::path& path, int& error);
// What a user is told when openRegularFile or a write failed with `error`: "is a folder, not a
// file", "is not a regular file", or the system's own text.
WIN_API std::string fileErrorText(int error);

// A file that replaces `target` only when it is whole. The bytes go to a new temporary file beside
// the target, ".NAME.tmp-HOST-PID-XXXXXXXX", made with O_CREAT|O_EXCL|O_NOFOLLOW (so that nothing
// planted under its name can redirect the write); commit() syncs it, renames it over the target
// and syncs the folder. Dropped without commit(), the temporary goes. The first write into a
// folder in a run removes the temporaries there that this machine's user left from runs that no
// longer exist (killed while writing).
//
// A regular file replaced keeps its read, write and run bits (not those that run it as its owner or
// group, which a write clears too), and its owner and group where this user may give them; until
// commit() the temporary is readable by this user alone, so a private file's new bytes are never
// open to others. A new file, or one that replaces a link (never followed),
// takes the mode the umask gives. A target that is neither a regular file nor missing (a folder,
// a FIFO, a device, or a link to one) is never replaced: ready() is false with error() EISDIR or
// EINVAL.
class WIN_API FileReplacement {
 public:
  explicit FileReplacement(const std::filesystem::path& target);
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // False, with error() set, when the target is refused or no temporary could be made.
  bool ready() const { return fd_ >= 0; }
  int descriptor() const { return fd_; }
  // Writes all of `bytes`; false, with error() set, when it could not.
  bool write(std::string_view bytes);
  // True when the target now holds what was written.
  bool commit();
  int error() const { return error_; }

 private:
  void discard();

  std::filesystem::path target_;
  std::filesystem::path temporary_;
  int fd_ = -1;
  int error_ = 0;
  // The regular file replaced: its permission bits, owner and group go to the replacement.
  bool replacesFile_ = false;
  unsigned mode_ = 0;
  unsigned owner_ = 0;
  unsigned group_ = 0;
};

// One read-change-write of files in `folder`: while it lasts, no other process holding one on that
// folder runs. The lock is the file ".kaleidon.lock" in the folder, made when missing, and it must
// be a regular file of this user's. Anything else there (a folder, a link, a FIFO, another user's
// file) refuses the change, and so does another process that holds the lock for kPatience; one
// that holds it for more than a second is told once in the process on the standard error, naming
// the folder. A folder refused is refused at once for the rest of the process, and the first
// refusal waits for the program to take it (takeFolderLockRefusal) and stop. A folder where no file
// can be made (read-only, missing) cannot hold the lock: the change goes on there and fails on its
// own, as no write can succeed.
class WIN_API FolderLock {
 public:
  static constexpr std::chrono::seconds kPatience{20};

  // Holds no lock: for a change in a folder that no other run shares.
  FolderLock() = default;
  explicit FolderLock(const std::filesystem::path& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  // The change must not go on: nothing in the folder may be written.
  bool refused() const { return refused_; }
  // Whether the folder's lock was refused in this process: every change there is refused, and the
  // first refusal was told.
  static bool refusedIn(const std::filesystem::path& folder);

 private:
  int fd_ = -1;
  bool refused_ = false;
};

// The first refusal of a folder's lock in this process that was not taken yet: the lock file or the
// folder, and why; nothing once taken.
WIN_API std::optional<std::string> takeFolderLockRefusal();

}  // namespace win
