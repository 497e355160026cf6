#include "platform/host/io/mapped_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

namespace host::io {

namespace {

// The mappings a bus error may come from: a page of a mapped file is gone once the file is
// shortened, and reading it raises SIGBUS. The handler puts a page of zeros in its place and
// marks the mapping as not intact; a fault anywhere else goes to the handler there was before.
constexpr int kSlots = 16;
struct Slot {
  std::atomic<char*> begin{nullptr};
  std::atomic<std::size_t> size{0};
  std::atomic<bool> lost{false};
};
Slot gSlots[kSlots];
std::atomic<bool> gSlotTaken[kSlots];
struct sigaction gPrevious {};
std::size_t gPageSize = 4096;

void onBusError(int signal, siginfo_t* info, void* context) {
  char* const at = static_cast<char*>(info->si_addr);
  for (Slot& slot : gSlots) {
    char* const begin = slot.begin.load();
    if (!begin || at < begin || at >= begin + slot.size.load()) continue;
    char* const page = begin + static_cast<std::size_t>(at - begin) / gPageSize * gPageSize;
    if (::mmap(page, gPageSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) != MAP_FAILED) {
      slot.lost.store(true);
      return;
    }
  }
  if (gPrevious.sa_flags & SA_SIGINFO) return gPrevious.sa_sigaction(signal, info, context);
  if (gPrevious.sa_handler != SIG_DFL && gPrevious.sa_handler != SIG_IGN) return gPrevious.sa_handler(signal);
  // The default action, when the faulting access runs again.
  ::sigaction(SIGBUS, &gPrevious, nullptr);
}

bool handleBusErrors() {
  static const bool installed = [] {
    if (const long page = ::sysconf(_SC_PAGESIZE); page > 0) gPageSize = static_cast<std::size_t>(page);
    struct sigaction action {};
    action.sa_sigaction = onBusError;
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    return ::sigaction(SIGBUS, &action, &gPrevious) == 0;
  }();
  return installed;
}

int takeSlot() {
  for (int i = 0; i < kSlots; ++i)
    if (!gSlotTaken[i].exchange(true)) return i;
  return -1;
}

}  // namespace

MappedFile::MappedFile(const std::filesystem::path& path) {
  if (!handleBusErrors()) return;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);  // never waits on a FIFO
  if (fd < 0) return;
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0 || (slot_ = takeSlot()) < 0) {
    ::close(fd);
    return;
  }
  const auto size = static_cast<std::size_t>(status.st_size);
  void* const at = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, 0);
  ::close(fd);
  if (at == MAP_FAILED) {
    gSlotTaken[slot_].store(false);
    slot_ = -1;
    return;
  }
  bytes_ = static_cast<char*>(at);
  size_ = size;
  Slot& slot = gSlots[slot_];
  slot.lost.store(false);
  slot.size.store(size);
  slot.begin.store(bytes_);
  // The pages are read in now, in large runs. Asked of a writable mapping, MAP_POPULATE would
  // copy them all.
#if defined(MADV_POPULATE_READ)
  ::madvise(at, size, MADV_POPULATE_READ);
#endif
}

MappedFile::~MappedFile() {
  if (!bytes_) return;
  gSlots[slot_].begin.store(nullptr);
  ::munmap(bytes_, size_);
  gSlotTaken[slot_].store(false);
}

bool MappedFile::intact() const { return slot_ < 0 || !gSlots[slot_].lost.load(); }

}  // namespace host::io
