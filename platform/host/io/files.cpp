#include "platform/host/io/files.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <system_error>
#include <vector>

namespace host::io {

namespace {
std::string location(const std::string& file, int line) {
  return line > 0 ? file + ":" + std::to_string(line) : file;
}

// A temporary file of `name` is ".NAME.tmp-PID-N", named after the process that writes it.
std::string temporaryPrefix(const std::filesystem::path& name) {
  std::string prefix(1, '.');
  prefix += name.string();
  prefix += ".tmp-";
  return prefix;
}

// The writing process of a temporary name of ours ("PID-N" after the prefix); 0 when it is not one.
pid_t temporaryOwner(std::string_view rest) {
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  std::size_t dash = rest.find('-');
  if (dash == std::string_view::npos || dash + 1 == rest.size()) return 0;
  std::string_view count = rest.substr(dash + 1);
  if (!std::all_of(count.begin(), count.end(), isDigit) || !std::all_of(rest.begin(), rest.begin() + dash, isDigit))
    return 0;
  pid_t pid = 0;
  auto [ptr, ec] = std::from_chars(rest.data(), rest.data() + dash, pid);
  return ec == std::errc() && ptr == rest.data() + dash && pid > 0 ? pid : 0;
}

// Removes the temporary files in `folder` whose writer no longer runs, of any file: saves that were
// killed.
void removeStaleTemporaries(const std::filesystem::path& folder) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    const std::size_t tmp = entry.rfind(".tmp-");
    if (entry.size() < 2 || entry[0] != '.' || tmp == std::string::npos || tmp < 2) continue;
    const pid_t owner = temporaryOwner(std::string_view(entry).substr(tmp + 5));
    std::error_code typeError;
    if (owner && std::filesystem::is_regular_file(it->symlink_status(typeError)) && kill(owner, 0) != 0 &&
        errno == ESRCH) {
      std::error_code ignored;
      std::filesystem::remove(it->path(), ignored);
    }
  }
}
}  // namespace

FileError::FileError(const std::string& file, int line, const std::string& message)
    : std::runtime_error(location(file, line) + ": " + message), file_(file), line_(line), message_(message) {}

std::string readFile(const std::filesystem::path& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) throw FileError(path.string(), 0, "is a folder, not a file");
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!in) throw FileError(path.string(), 0, "cannot open the file");
  // Read into a string of the file's size; a file that changed size meanwhile is read to its end.
  const auto size = std::filesystem::file_size(path, ec);
  std::string bytes(ec ? 0 : size, '\0');
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), in.get()));
  char more[4096];
  while (const std::size_t got = std::fread(more, 1, sizeof more, in.get())) bytes.append(more, got);
  if (std::ferror(in.get())) throw FileError(path.string(), 0, "cannot read the file");
  return bytes;
}

FileBytes readFileBytes(const std::filesystem::path& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) throw FileError(path.string(), 0, "is a folder, not a file");
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!in) throw FileError(path.string(), 0, "cannot open the file");
  std::size_t room = std::filesystem::file_size(path, ec);
  if (ec) room = 0;
  FileBytes file{std::make_unique_for_overwrite<char[]>(room), 0};
  for (;;) {
    file.size += std::fread(file.bytes.get() + file.size, 1, room - file.size, in.get());
    if (file.size < room) break;
    // A file that grew meanwhile is read to its end.
    const int next = std::fgetc(in.get());
    if (next == EOF) break;
    room = room * 2 + 4096;
    auto larger = std::make_unique_for_overwrite<char[]>(room);
    std::memcpy(larger.get(), file.bytes.get(), file.size);
    larger[file.size++] = static_cast<char>(next);
    file.bytes = std::move(larger);
  }
  if (std::ferror(in.get())) throw FileError(path.string(), 0, "cannot read the file");
  return file;
}

int lineInFile(const std::filesystem::path& path, std::size_t offset) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(path.c_str(), "rb"), &std::fclose);
  int line = 1;
  if (!in) return line;
  std::vector<char> block(std::size_t{1} << 20);
  for (std::size_t done = 0; done < offset;) {
    const std::size_t got = std::fread(block.data(), 1, std::min(block.size(), offset - done), in.get());
    if (!got) break;
    line += static_cast<int>(std::count(block.data(), block.data() + got, '\n'));
    done += got;
  }
  return line;
}

std::string writtenText(const std::function<void(OutputBuffer&)>& write) {
  std::string text;
  OutputBuffer out([&](std::string_view block) { text.append(block); });
  write(out);
  out.flush();
  return text;
}

void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  writeFileAtomically(path, [&](OutputBuffer& out) { out.append(bytes); });
}

void writeFileAtomically(const std::filesystem::path& path, const std::function<void(OutputBuffer&)>& write) {
  std::filesystem::path folder = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) throw FileError(path.string(), 0, "the folder does not exist");
  removeStaleTemporaries(folder);
  static std::atomic<unsigned> count{0};
  std::filesystem::path temp =
      folder / (temporaryPrefix(path.filename()) + std::to_string(getpid()) + "-" + std::to_string(++count));
  {
    std::FILE* file = std::fopen(temp.c_str(), "wb");
    bool written = file != nullptr;
    try {
      // A large file goes to the disk as it is written, and what is on the disk leaves the page
      // cache, so that saving it does not fill memory with the file and with the one it replaces.
      constexpr off_t kWindow = off_t{32} << 20;
      off_t total = 0, started = 0, before = 0;  // [before, started) is on its way to the disk
      OutputBuffer out([&](std::string_view block) {
        if (written && std::fwrite(block.data(), 1, block.size(), file) != block.size()) written = false;
        total += static_cast<off_t>(block.size());
        if (!written || total - started < kWindow || std::fflush(file) != 0) return;
        const int fd = fileno(file);
        sync_file_range(fd, started, total - started, SYNC_FILE_RANGE_WRITE);
        if (started > before) {
          sync_file_range(fd, before, started - before,
                          SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
          posix_fadvise(fd, before, started - before, POSIX_FADV_DONTNEED);
        }
        before = started;
        started = total;
      });
      write(out);
      out.flush();
    } catch (...) {
      if (file) std::fclose(file);
      std::filesystem::remove(temp, ec);
      throw;
    }
    if (file && std::fclose(file) != 0) written = false;
    if (!written) {
      std::filesystem::remove(temp, ec);
      throw FileError(path.string(), 0, "cannot write the file");
    }
  }
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    throw FileError(path.string(), 0, "cannot replace the file");
  }
}

int lineOfOffset(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

std::string formatNumber(double value) {
  char buffer[kMaxNumberText];
  return std::string(buffer, formatNumber(buffer, value));
}

void requireFinite(double value, std::string_view where) {
  if (!std::isfinite(value))
    throw FileError("", 0, "cannot save " + std::string(where) + ": it holds " + formatNumber(value) +
                               ", which is not a finite number");
}

std::optional<double> parseNumber(std::string_view text) {
  double value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = readDouble(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace host::io
