// Reading and writing document files: errors that name the file and line, locale-independent
// numbers, and writes that never leave a half-written file behind.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace host::io {

// A file that cannot be read, parsed or written. what() is "FILE:LINE: MESSAGE" (or "FILE:
// MESSAGE" when no line applies).
class FileError : public std::runtime_error {
 public:
  FileError(const std::string& file, int line, const std::string& message);
  const std::string& file() const { return file_; }
  int line() const { return line_; }  // 0 when none applies
  const std::string& message() const { return message_; }

 private:
  std::string file_;
  int line_;
  std::string message_;
};

// How deep art may nest in a document file: art in a layer is at level 1, art in a group there at
// level 2. The readers refuse deeper files and the writers refuse to write them, because the host's
// tree walks and every edit's notification cost grow with the depth.
inline constexpr int kMaxNestingDepth = 1000;
// Symbols the SVG reader reads one within another at most (a symbol is read where a <use> first
// shows it): reading one costs the stack far more than a level of art does, and a file of a few
// thousand symbols each showing the next overflowed it.
inline constexpr int kMaxSymbolNesting = 100;

// Text written in large blocks, each handed to `drain` when the buffer fills and at finish():
// the writers format numbers and copy text into it in place, with no string per piece.
class OutputBuffer {
 public:
  // A megabyte: the kernel's share of saving falls by a third or more from blocks of 64 KB.
  static constexpr std::size_t kSize = 1 << 20;
  explicit OutputBuffer(std::function<void(std::string_view)> drain)
      : drain_(std::move(drain)), buffer_(new char[kSize]), end_(buffer_.get()) {}
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;

  void put(char c) {
    if (end_ == limit()) flush();
    *end_++ = c;
  }
  void append(std::string_view text) {
    if (text.empty()) return;
    if (text.size() > static_cast<std::size_t>(limit() - end_)) {
      flush();
      if (text.size() > kSize) return drain_(text);
    }
    std::memcpy(end_, text.data(), text.size());
    end_ += text.size();
  }
  void append(std::size_t count, char c) {
    while (count) {
      if (end_ == limit()) flush();
      std::size_t n = std::min(count, static_cast<std::size_t>(limit() - end_));
      std::memset(end_, c, n);
      end_ += n;
      count -= n;
    }
  }
  // Room for `size` bytes (at most kSize) at the returned place; commit() the end of what was put.
  char* room(std::size_t size) {
    if (size > static_cast<std::size_t>(limit() - end_)) flush();
    return end_;
  }
  void commit(char* end) { end_ = end; }
  // Hands on what is buffered.
  void flush() {
    if (end_ != buffer_.get()) drain_(std::string_view(buffer_.get(), static_cast<std::size_t>(end_ - buffer_.get())));
    end_ = buffer_.get();
  }

 private:
  char* limit() const { return buffer_.get() + kSize; }

  std::function<void(std::string_view)> drain_;
  std::unique_ptr<char[]> buffer_;
  char* end_;
};

// What `write` puts into a buffer, as one string.
std::string writtenText(const std::function<void(OutputBuffer&)>& write);

// A file open for reading, or FileError naming it: a FIFO, a folder or a device is refused at
// once, without waiting for a writer.
using ReadFile = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;
ReadFile openForReading(const std::filesystem::path& path);
// The size of an open file; 0 when it cannot be told.
std::size_t sizeOf(std::FILE* file);

// The file's bytes. FileError names the file when it cannot be read; a FIFO, a folder or a device
// is refused at once.
std::string readFile(const std::filesystem::path& path);
// A file's bytes in a block that is not cleared before the reading fills it, for a parser that
// works in place; the same errors as readFile.
struct FileBytes {
  std::unique_ptr<char[]> bytes;
  std::size_t size = 0;
};
FileBytes readFileBytes(const std::filesystem::path& path);
// The 1-based line of a byte offset in a file, counted in the file itself: for a reader whose text
// is no longer in memory as the file has it.
int lineInFile(const std::filesystem::path& path, std::size_t offset);
// Writes to a new temporary file beside `path` and renames it over `path`, so that a failed write
// leaves no partial file (win::FileReplacement: nothing planted there redirects it, and the file
// and its folder are synced).
void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);
// The same, for text written into the buffer by `write`, which reaches the file as it fills; when
// `write` throws, no file is left and its exception goes on.
void writeFileAtomically(const std::filesystem::path& path, const std::function<void(OutputBuffer&)>& write);

// The 1-based line of a byte offset in a text.
int lineOfOffset(std::string_view text, std::size_t offset);

// Shortest text that reads back as the same double, with "." whatever the locale; 0 for -0.
std::string formatNumber(double value);
inline constexpr std::size_t kMaxNumberText = 32;
// The same text put at `out`, which has room for kMaxNumberText bytes; returns its end.
inline char* formatNumber(char* out, double value) {
  // Whole numbers below 100,000, the most common, without the search for the shortest digits
  // (from there on the shortest text may be "1e+05"); -0 comes out as 0 here too.
  if (std::fabs(value) < 1e5) {
    if (const auto whole = static_cast<int32_t>(value); whole == value)
      return std::to_chars(out, out + kMaxNumberText, whole).ptr;
  }
  return std::to_chars(out, out + kMaxNumberText, value).ptr;
}
inline void appendNumber(OutputBuffer& out, double value) {
  out.commit(formatNumber(out.room(kMaxNumberText), value));
}
// Throws FileError (without a file name) for a number that is not finite: written into a document
// file, no reader would take it back. `where` names what holds it ("the path \"star\"").
void requireFinite(double value, std::string_view where);
// std::from_chars for a double, with the same result. Most numbers in files have at most 19
// digits, below 2^53 as an integer, and a power of ten within 1e22: both are exact as doubles and
// one multiplication or division rounds them as the full reading does (Clinger's fast path). The
// rest go to from_chars.
inline std::from_chars_result readDouble(const char* first, const char* last, double& value) {
  const auto isDigit = [&](const char* at) { return at != last && static_cast<unsigned char>(*at - '0') < 10; };
  const char* p = first;
  const bool negative = p != last && *p == '-';
  if (negative) ++p;
  uint64_t digits = 0;
  const char* const whole = p;
  for (; isDigit(p); ++p) digits = digits * 10 + static_cast<uint64_t>(*p - '0');
  long count = p - whole;
  int exponent = 0;
  if (p != last && *p == '.') {
    const char* const decimals = ++p;
    for (; isDigit(p); ++p) digits = digits * 10 + static_cast<uint64_t>(*p - '0');
    exponent = -static_cast<int>(p - decimals);
    count += p - decimals;
  }
  if (count == 0 || count > 19) return std::from_chars(first, last, value);
  if (p != last && (*p == 'e' || *p == 'E')) {
    // An exponent without digits is no part of the number.
    const char* q = p + 1;
    const bool minus = q != last && *q == '-';
    if (q != last && (*q == '-' || *q == '+')) ++q;
    if (isDigit(q)) {
      int power = 0;
      for (const char* const powerStart = q; isDigit(q); ++q) {
        if (q - powerStart == 4) return std::from_chars(first, last, value);
        power = power * 10 + (*q - '0');
      }
      exponent += minus ? -power : power;
      p = q;
    }
  }
  if (digits > uint64_t{1} << 53 || exponent < -22 || exponent > 22) return std::from_chars(first, last, value);
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const double mantissa = static_cast<double>(digits);
  const double magnitude = exponent < 0 ? mantissa / kPowers[-exponent] : mantissa * kPowers[exponent];
  value = negative ? -magnitude : magnitude;
  return {p, std::errc()};
}
// The whole text as a double (no leading "+", no blanks); nullopt when it is not one.
std::optional<double> parseNumber(std::string_view text);

}  // namespace host::io
