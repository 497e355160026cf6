// A file's pages mapped privately, for a parser that works in place: no copy of the file and no
// fresh memory for the kernel to clear (the larger part of opening a large file), and a page is
// copied only where the parser writes into it.
#pragma once

#include <cstddef>
#include <filesystem>

namespace host::io {

class MappedFile {
 public:
  // Maps the file; an empty mapping (see mapped()) where it is no regular file, is empty or cannot
  // be mapped, so that the caller reads it instead.
  explicit MappedFile(const std::filesystem::path& path);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  bool mapped() const { return bytes_ != nullptr; }
  char* bytes() const { return bytes_; }
  std::size_t size() const { return size_; }
  // False once another process shortened the file while it was mapped: the pages it took away
  // read as zeros rather than ending the process, and what was read from them is not the file.
  bool intact() const;

 private:
  char* bytes_ = nullptr;
  std::size_t size_ = 0;
  int slot_ = -1;  // where the mapping is known to the bus error handler
};

}  // namespace host::io
