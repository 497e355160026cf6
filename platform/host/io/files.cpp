/*
 * Holds the file plumbing shared by the readers and writers: FileError texts, whole-file reads
 * that keep reading when a file grows during the read, and line numbers from byte offsets. It also
 * writes through win::FileReplacement, which receives the OutputBuffer's blocks as they fill and
 * replaces the target only after every block was written, and it formats and parses numbers.
 */
#include "platform/host/io/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <system_error>
#include <vector>

#include "platform/win/files.h"

namespace host::io {

namespace {
std::string location(const std::string& file, int line) {
  // A line of 0 or less leaves out the ":LINE" part.
  return line > 0 ? file + ":" + std::to_string(line) : file;
}

}  // namespace

FileError::FileError(const std::string& file, int line, const std::string& message)
    : std::runtime_error(location(file, line) + ": " + message), file_(file), line_(line), message_(message) {}

ReadFile openForReading(const std::filesystem::path& path) {
  int error = 0;
  const int fd = win::openRegularFile(path, error);
  // For EISDIR and EINVAL the platform's own error text is shown; every other failure gets the
  // general message.
  if (fd < 0) throw FileError(path.string(), 0, error == EISDIR || error == EINVAL ? win::fileErrorText(error) : "cannot open the file");
  ReadFile in(fdopen(fd, "rb"), &std::fclose);
  if (!in) {
    // When fdopen fails, no FILE owns the descriptor, so it has to be closed here.
    close(fd);
    throw FileError(path.string(), 0, "cannot open the file");
  }
  return in;
}

std::size_t sizeOf(std::FILE* file) {
  struct stat status {};
  // When fstat fails, the result is 0; callers then read the whole file through their growth
  // loops.
  return fstat(fileno(file), &status) == 0 ? static_cast<std::size_t>(status.st_size) : 0;
}

std::string readFile(const std::filesystem::path& path) {
  const auto in = openForReading(path);
  // Read into a string of the file's size; a file that changed size meanwhile is read to its end.
  std::string bytes(sizeOf(in.get()), '\0');
  // A short read, for example when the file shrank, trims the string to what was actually read.
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), in.get()));
  char more[4096];
  while (const std::size_t got = std::fread(more, 1, sizeof more, in.get())) bytes.append(more, got);
  if (std::ferror(in.get())) throw FileError(path.string(), 0, "cannot read the file");
  return bytes;
}

FileBytes readFileBytes(const std::filesystem::path& path) {
  const auto in = openForReading(path);
  std::size_t room = sizeOf(in.get());
  // The block starts with the size the file reported. When that size is 0, the first pass reads
  // nothing and moves on to the byte check below.
  FileBytes file{std::make_unique_for_overwrite<char[]>(room), 0};
  for (;;) {
    file.size += std::fread(file.bytes.get() + file.size, 1, room - file.size, in.get());
    // A read shorter than the room means end of file or an error; ferror tells the two apart after
    // the loop.
    if (file.size < room) break;
    // A file that grew meanwhile is read to its end.
    const int next = std::fgetc(in.get());
    if (next == EOF) break;
    // Example: room goes from 0 to 4096, and then to 12288.
    room = room * 2 + 4096;
    auto larger = std::make_unique_for_overwrite<char[]>(room);
    std::memcpy(larger.get(), file.bytes.get(), file.size);
    // The byte read by the check is stored right after the bytes already copied.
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
    // The loop reads only up to `offset` and stops early when the file is shorter.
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
  // Needed because up to a megabyte can still sit in the buffer after `write` returns.
  out.flush();
  return text;
}

void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  writeFileAtomically(path, [&](OutputBuffer& out) { out.append(bytes); });
}

void writeFileAtomically(const std::filesystem::path& path, const std::function<void(OutputBuffer&)>& write) {
  // A bare file name is checked against the current folder.
  std::filesystem::path folder = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) throw FileError(path.string(), 0, "the folder does not exist");
  win::FileReplacement file(path);
  if (!file.ready()) throw FileError(path.string(), 0, "cannot write the file: " + win::fileErrorText(file.error()));
  // After the first failed write, later blocks are not written but are still counted. The failure
  // is reported once the writing ends.
  bool written = true;
  {
    // A large file goes to the disk as it is written, and what is on the disk leaves the page
    // cache, so that saving it does not fill memory with the file and with the one it replaces.
    constexpr off_t kWindow = off_t{32} << 20;
    // Each time another 32 MB has been written, writeback of [started, total) begins. The disk
    // write of the previous range [before, started) is then awaited, and that range is dropped
    // from the page cache. Example: at 64 MB the range [32, 64) MB starts, and [0, 32) MB is
    // waited for and dropped.
    off_t total = 0, started = 0, before = 0;  // [before, started) is on its way to the disk
    const int fd = file.descriptor();
    OutputBuffer out([&](std::string_view block) {
      if (written && !file.write(block)) written = false;
      total += static_cast<off_t>(block.size());
      if (!written || total - started < kWindow) return;
      sync_file_range(fd, started, total - started, SYNC_FILE_RANGE_WRITE);
      if (started > before) {
        sync_file_range(fd, before, started - before,
                        SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
        posix_fadvise(fd, before, started - before, POSIX_FADV_DONTNEED);
      }
      before = started;
      started = total;
    });
    // If `write` throws, the exception leaves here, so commit is never reached.
    write(out);
    out.flush();
  }
  if (!written) throw FileError(path.string(), 0, "cannot write the file: " + win::fileErrorText(file.error()));
  // The target is replaced only after every block was written.
  if (!file.commit()) throw FileError(path.string(), 0, "cannot replace the file: " + win::fileErrorText(file.error()));
}

int lineOfOffset(std::string_view text, std::size_t offset) {
  // An offset past the end counts the lines of the whole text.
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
  // Rejects empty text, trailing characters ("1.5x" stops at the 'x'), out-of-range values
  // ("1e400"), and infinities or NaN that from_chars accepts ("inf").
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace host::io
