// Reading and writing document files: errors that name the file and line, locale-independent
// numbers, and writes that never leave a half-written file behind.
#pragma once

#include <filesystem>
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

std::string readFile(const std::filesystem::path& path);
// Writes to a temporary file beside `path` and renames it over `path`, so that a failed write
// leaves no partial file. Temporary files of `path` left by a process that no longer runs (killed
// while saving) are removed first.
void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// The 1-based line of a byte offset in a text.
int lineOfOffset(std::string_view text, std::size_t offset);

// Shortest text that reads back as the same double, with "." whatever the locale.
std::string formatNumber(double value);
// Throws FileError (without a file name) for a number that is not finite: written into a document
// file, no reader would take it back. `where` names what holds it ("the path \"star\"").
void requireFinite(double value, std::string_view where);
// The whole text as a double (no leading "+", no blanks); nullopt when it is not one.
std::optional<double> parseNumber(std::string_view text);

}  // namespace host::io
