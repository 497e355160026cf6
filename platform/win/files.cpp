#include "platform/win/files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <map>
#include <mutex>
#include <random>
#include <set>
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
  const std::filesystem::path folder = target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
  sweepOnce(folder);
  const std::string prefix =
      "." + target.filename().native() + ".tmp-" + thisHost() + "-" + std::to_string(::getpid()) + "-";
  for (int attempt = 0; attempt < 64 && fd_ < 0; ++attempt) {
    temporary_ = folder / (prefix + randomSuffix());
    fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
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
}  // namespace

FolderLock::FolderLock(const std::filesystem::path& folder) {
  const std::string key = (folder.empty() ? std::filesystem::path(".") : folder).lexically_normal().string();
  std::lock_guard guard(gLocksMutex);
  HeldLock& held = gLocks[key];
  if (held.count == 0) {
    const std::filesystem::path file = std::filesystem::path(key) / ".kaleidon.lock";
    held.fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (held.fd < 0) {
      gLocks.erase(key);
      return;
    }
    while (::flock(held.fd, LOCK_EX) != 0 && errno == EINTR) {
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

}  // namespace win
