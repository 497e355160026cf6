// The file calls host and plug-in share: reading only regular files, never waiting on one, writing
// a file whole or not at all, and a lock for a read-change-write of a file in a folder.
#pragma once

#include <filesystem>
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
class WIN_API FileReplacement {
 public:
  explicit FileReplacement(const std::filesystem::path& target);
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // False, with error() set, when no temporary could be made.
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
};

// One read-change-write of files in `folder`: while it lasts, no other process holding one on that
// folder runs. The lock is the file ".kaleidon.lock" in the folder; a folder where it cannot be
// made is not locked (held() false) and the change goes on, as it would without locks.
class WIN_API FolderLock {
 public:
  explicit FolderLock(const std::filesystem::path& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace win
