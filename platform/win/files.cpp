#include "platform/win/files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <thread>
#include <utility>

namespace win {

namespace {

std::string hostName() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0 || !name[0]) return "localhost";
  std::string text(name);
  // A temporary's name is one component: nothing of the host name may end or split it.
  for (char& c : text)
    if (c == '/') c = '_';
  return text;
}

const std::string& thisHost() {
  static const std::string name = hostName();
  return name;
}

bool allDigits(std::string_view text, bool hex) {
  if (text.empty()) return false;
  for (char c : text) {
    const bool digit = c >= '0' && c <= '9';
    if (!digit && !(hex && c >= 'a' && c <= 'f')) return false;
  }
  return true;
}

// The process that wrote a temporary named "...tmp-HOST-PID-XXXXXXXX" on this host; 0 for a name
// that is not one of ours, or one of another host's.
pid_t temporaryOwner(std::string_view name) {
  const std::size_t tmp = name.rfind(".tmp-");
  if (name.size() < 2 || name[0] != '.' || tmp == std::string_view::npos || tmp < 2) return 0;
  std::string_view rest = name.substr(tmp + 5);
  const std::size_t lastDash = rest.rfind('-');
  if (lastDash == std::string_view::npos || !allDigits(rest.substr(lastDash + 1), true)) return 0;
  rest = rest.substr(0, lastDash);
  const std::size_t pidDash = rest.rfind('-');
  if (pidDash == std::string_view::npos || rest.substr(0, pidDash) != thisHost()) return 0;
  const std::string_view digits = rest.substr(pidDash + 1);
  if (!allDigits(digits, false)) return 0;
  pid_t pid = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
  return ec == std::errc() && end == digits.data() + digits.size() && pid > 0 ? pid : 0;
}

// Removes, once per run and folder, the temporaries of this host and user whose process is gone.
void sweepOnce(const std::filesystem::path& folder) {
  static std::mutex mutex;
  static std::set<std::string> swept;
  {
    std::lock_guard lock(mutex);
    if (!swept.insert(folder.lexically_normal().string()).second) return;
  }
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const pid_t owner = temporaryOwner(it->path().filename().native());
    struct stat status {};
    if (owner && ::lstat(it->path().c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
        status.st_uid == ::getuid() && ::kill(owner, 0) != 0 && errno == ESRCH)
      ::unlink(it->path().c_str());
  }
}

std::string randomSuffix() {
  static std::mutex mutex;
  static std::mt19937_64 draw{std::random_device{}()};
  uint64_t value;
  {
    std::lock_guard lock(mutex);
    value = draw();
  }
  char text[17];
  const auto end = std::to_chars(text, text + 16, value & 0xffffffffffffull, 16).ptr;
  return std::string(text, end);
}

bool syncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
  ::close(fd);
  return synced;
}

}  // namespace

int openRegularFile(const std::filesystem::path& path, int& error) {
  error = 0;
  // O_NONBLOCK: opening a FIFO does not wait for a writer; the kind is checked before any read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return -1;
  }
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    error = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

std::string fileErrorText(int error) {
  switch (error) {
    case EISDIR: return "is a folder, not a file";
    case EINVAL: return "is not a regular file";
    case ENOENT: return "no such file";
    default: return std::strerror(error);
  }
}

FileReplacement::FileReplacement(const std::filesystem::path& target) : target_(target) {
  struct stat status {};
  if (::stat(target.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
    error_ = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
    return;
  }
  replacesFile_ = ::lstat(target.c_str(), &status) == 0 && S_ISREG(status.st_mode);
  if (replacesFile_) {
    mode_ = status.st_mode & 0777;
    owner_ = status.st_uid;
    group_ = status.st_gid;
  }
  const std::filesystem::path folder = target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
  sweepOnce(folder);
  const std::string prefix =
      "." + target.filename().native() + ".tmp-" + thisHost() + "-" + std::to_string(::getpid()) + "-";
  for (int attempt = 0; attempt < 64 && fd_ < 0; ++attempt) {
    temporary_ = folder / (prefix + randomSuffix());
    fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, replacesFile_ ? 0600 : 0666);
    error_ = fd_ < 0 ? errno : 0;
    if (fd_ < 0 && error_ != EEXIST) break;
  }
  if (fd_ < 0) temporary_.clear();
}

FileReplacement::~FileReplacement() { discard(); }

void FileReplacement::discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

bool FileReplacement::write(std::string_view bytes) {
  if (fd_ < 0) return false;
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      error_ = written < 0 ? errno : EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool FileReplacement::commit() {
  if (fd_ < 0) return false;
  const int fd = std::exchange(fd_, -1);
  if (replacesFile_) {
    // The owner and group as they were where this user may give them (root may; another user may
    // give a group of theirs), else the file is this user's; then the mode it had.
    struct stat status {};
    const bool same = ::fstat(fd, &status) == 0 && status.st_uid == owner_ && status.st_gid == group_;
    if (!same && ::fchown(fd, owner_, group_) != 0 && ::fchown(fd, static_cast<uid_t>(-1), group_) != 0) {
      // Neither goes: the file is this user's.
    }
    ::fchmod(fd, mode_);
  }
  const bool closed = ::fsync(fd) == 0 && ::close(fd) == 0;
  if (!closed) {
    error_ = errno;
    discard();
    return false;
  }
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
    error_ = errno;
    discard();
    return false;
  }
  temporary_.clear();
  syncFolder(target_.parent_path().empty() ? std::filesystem::path(".") : target_.parent_path());
  return true;
}

namespace {
// A process holds one descriptor per locked folder, so that a lock taken again inside a change
// (which flock would see as another holder) goes on.
struct HeldLock {
  int fd = -1;
  int count = 0;
};
std::mutex gLocksMutex;
std::map<std::string, HeldLock> gLocks;
std::map<int, std::string> gLockNames;
// The folders whose lock was refused, and the first refusal not taken yet.
std::set<std::string> gRefusedFolders;
std::optional<std::string> gUntakenRefusal;
bool gToldOfWait = false;

// What a lock file that cannot serve is, for the refusal: "" when it is a regular file of this
// user's.
std::string lockFileProblem(const struct stat& status) {
  if (S_ISLNK(status.st_mode)) return "is a symbolic link";
  if (S_ISDIR(status.st_mode)) return "is a folder";
  if (!S_ISREG(status.st_mode)) return "is not a regular file";
  if (status.st_uid != ::geteuid()) return "is another user's file";
  return "";
}

// Opens and takes the lock file of `folder`: its descriptor, -1 with `problem` empty when the
// folder takes no file, or -1 with the reason the change must not go on.
int takeLockFile(const std::string& folder, std::string& problem) {
  const std::string file = (std::filesystem::path(folder) / ".kaleidon.lock").string();
  const auto refuse = [&](const std::string& why) {
    problem = why + "; nothing in its folder was changed";
    return -1;
  };
  // O_NONBLOCK: a FIFO planted there opens without waiting and is then refused.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  struct stat status {};
  if (fd < 0) {
    const int error = errno;
    if (::lstat(file.c_str(), &status) != 0) {
      // Nothing there, and the folder takes no new file (read-only, full, missing): no write can
      // succeed there either.
      for (const int noFile : {EACCES, EPERM, EROFS, ENOSPC, EDQUOT, ENOENT, ENOTDIR})
        if (error == noFile) return -1;
      return refuse(file + ": cannot be made (" + std::strerror(error) + ")");
    }
    const std::string what = lockFileProblem(status);
    return refuse(file + ": " + (what.empty() ? "cannot be opened (" + std::string(std::strerror(error)) + ")" : what) +
                  ", not a lock file of this user's");
  }
  if (::fstat(fd, &status) != 0 || !lockFileProblem(status).empty()) {
    ::close(fd);
    return refuse(file + ": " + lockFileProblem(status) + ", not a lock file of this user's");
  }
  const auto start = std::chrono::steady_clock::now();
  auto pause = std::chrono::milliseconds(1);
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    if (error == EINTR) continue;
    const auto waited = std::chrono::steady_clock::now() - start;
    if (error != EWOULDBLOCK || waited >= FolderLock::kPatience) {
      ::close(fd);
      return refuse(error != EWOULDBLOCK ? file + ": cannot be locked (" + std::strerror(error) + ")"
                                         : file + ": another run held the lock for " +
                                               std::to_string(FolderLock::kPatience.count()) + " seconds");
    }
    if (waited >= std::chrono::seconds(1) && !gToldOfWait) {
      gToldOfWait = true;
      std::fprintf(stderr, "%s: waiting for %s: another run holds its lock\n", program_invocation_short_name,
                   folder.c_str());
    }
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::milliseconds(50));
  }
  return fd;
}

// A folder as the locks are kept under: "x/y" for "x/y/" and "x/./y" alike.
std::string lockKey(const std::filesystem::path& folder) {
  std::filesystem::path key = (folder.empty() ? std::filesystem::path(".") : folder).lexically_normal();
  if (!key.has_filename() && key.has_parent_path() && key != key.root_path()) key = key.parent_path();
  return key.string();
}
}  // namespace

bool FolderLock::refusedIn(const std::filesystem::path& folder) {
  std::lock_guard guard(gLocksMutex);
  return gRefusedFolders.contains(lockKey(folder));
}

FolderLock::FolderLock(const std::filesystem::path& folder) {
  const std::string key = lockKey(folder);
  std::lock_guard guard(gLocksMutex);
  if (gRefusedFolders.contains(key)) {
    refused_ = true;
    return;
  }
  HeldLock& held = gLocks[key];
  if (held.count == 0) {
    std::string problem;
    held.fd = takeLockFile(key, problem);
    if (held.fd < 0) {
      gLocks.erase(key);
      if (!problem.empty()) {
        refused_ = true;
        gRefusedFolders.insert(key);
        if (!gUntakenRefusal) gUntakenRefusal = problem;
      }
      return;
    }
    gLockNames[held.fd] = key;
  }
  ++held.count;
  fd_ = held.fd;
}

FolderLock::~FolderLock() {
  if (fd_ < 0) return;
  std::lock_guard guard(gLocksMutex);
  const auto name = gLockNames.find(fd_);
  HeldLock& held = gLocks[name->second];
  if (--held.count > 0) return;
  ::close(held.fd);  // releases the lock
  gLocks.erase(name->second);
  gLockNames.erase(name);
}

std::optional<std::string> takeFolderLockRefusal() {
  std::lock_guard guard(gLocksMutex);
  return std::exchange(gUntakenRefusal, std::nullopt);
}

}  // namespace win
