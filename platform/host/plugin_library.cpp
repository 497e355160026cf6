/*
 * Loads a plug-in shared library after checking its property list. The file is mapped read-only,
 * the named ELF section is located within bounds, and its entries are parsed into
 * PluginProperties. Only if that succeeds is the library opened with dlopen and its named entry
 * point resolved. Every failure surfaces as PluginLoadError.
 */
#include "platform/host/plugin_library.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <iterator>

namespace host {
namespace {

constexpr int32_t kPropertyListVersion = 1;
constexpr int32_t kRequiredInterfaceVersion = 2;
// Files above 1 GiB are refused before mapping.
constexpr std::size_t kMaxLibrarySize = std::size_t{1} << 30;

// Reads the property list's little-endian fields, never past its end.
class Reader {
 public:
  explicit Reader(std::span<const unsigned char> bytes) : bytes_(bytes) {}

  uint32_t read(std::size_t width) {
    need(width);
    uint32_t value = 0;
    // Assembles the value little-endian: bytes 01 02 give 0x0201 for width 2.
    for (std::size_t i = 0; i < width; ++i) value |= uint32_t{bytes_[pos_ + i]} << (8 * i);
    pos_ += width;
    return value;
  }
  std::span<const unsigned char> take(std::size_t count) {
    need(count);
    auto part = bytes_.subspan(pos_, count);
    pos_ += count;
    return part;
  }

 private:
  void need(std::size_t count) const {
    // Subtraction avoids overflow in pos_ + count; pos_ never exceeds the size, so this cannot
    // wrap.
    if (bytes_.size() - pos_ < count) throw PluginLoadError("the plug-in property list is cut short");
  }
  std::span<const unsigned char> bytes_;
  std::size_t pos_ = 0;
};

// A four-character code stored least significant byte first, as its characters.
std::string fourChars(uint32_t value) {
  // The highest byte becomes the first character, so a field whose file bytes are b0 b1 b2 b3
  // reads as the text b3 b2 b1 b0.
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
          static_cast<char>(value)};
}

// A zero-padded text property: the bytes up to the first zero, which must be there.
std::string paddedText(std::span<const unsigned char> data, const char* what) {
  // An empty span also has no zero byte, so it throws. Bytes "ab\0\0" give "ab".
  const void* end = std::memchr(data.data(), 0, data.size());
  if (end == nullptr) throw PluginLoadError(std::string("the plug-in's ") + what + " is not terminated");
  return std::string(reinterpret_cast<const char*>(data.data()), static_cast<const unsigned char*>(end) - data.data());
}

// The plug-in's file, mapped read-only: finding the property section reads the few pages it looks
// at, not the whole library (the loader maps it again to run it).
class MappedFile {
 public:
  explicit MappedFile(const std::filesystem::path& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw PluginLoadError("cannot open the plug-in " + path.string());
    struct stat status {};
    const bool regular = fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    size_ = regular ? static_cast<std::size_t>(status.st_size) : 0;
    // The descriptor is closed by hand on each path, since nothing else owns it.
    if (regular && size_ > kMaxLibrarySize) {
      close(fd);
      throw PluginLoadError("the plug-in " + path.string() + " is too large");
    }
    // Only a non-empty regular file is mapped; the descriptor can be closed right after, because
    // the mapping stays valid.
    void* mapped = regular && size_ > 0 ? mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0) : MAP_FAILED;
    close(fd);
    if (!regular) throw PluginLoadError("cannot read the plug-in " + path.string());
    // An empty file leaves data_ null and bytes() empty, which elfSection then rejects as too
    // short.
    if (size_ == 0) return;
    if (mapped == MAP_FAILED) throw PluginLoadError("cannot read the plug-in " + path.string());
    data_ = static_cast<const unsigned char*>(mapped);
  }
  ~MappedFile() {
    if (data_ != nullptr) munmap(const_cast<unsigned char*>(data_), size_);
  }
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  std::span<const unsigned char> bytes() const { return {data_, data_ != nullptr ? size_ : 0}; }

 private:
  const unsigned char* data_ = nullptr;
  std::size_t size_ = 0;
};

// The contents of a named section of a 64-bit little-endian ELF file.
std::span<const unsigned char> elfSection(std::span<const unsigned char> file, std::string_view wanted) {
  const auto bad = [] { return PluginLoadError("the plug-in is not a 64-bit ELF library"); };
  Elf64_Ehdr header;
  // Copying the header out avoids reading through a possibly misaligned pointer into the mapping.
  if (file.size() < sizeof header) throw bad();
  std::memcpy(&header, file.data(), sizeof header);
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
      header.e_ident[EI_DATA] != ELFDATA2LSB || header.e_shentsize != sizeof(Elf64_Shdr)) {
    throw bad();
  }
  const auto sectionAt = [&](std::size_t index) {
    const std::size_t offset = header.e_shoff + index * sizeof(Elf64_Shdr);
    // Each section header must lie wholly inside the file before it is copied.
    if (header.e_shoff > file.size() || offset > file.size() || file.size() - offset < sizeof(Elf64_Shdr)) {
      throw bad();
    }
    Elf64_Shdr section;
    std::memcpy(&section, file.data() + offset, sizeof section);
    return section;
  };
  const auto contents = [&](const Elf64_Shdr& section) {
    // A NOBITS section has no bytes in the file, so it cannot hold the property list.
    if (section.sh_type == SHT_NOBITS || section.sh_offset > file.size() ||
        file.size() - section.sh_offset < section.sh_size) {
      throw bad();
    }
    return file.subspan(section.sh_offset, section.sh_size);
  };
  // The section-name table's index must name a real section.
  if (header.e_shstrndx >= header.e_shnum) throw bad();
  const auto names = contents(sectionAt(header.e_shstrndx));
  for (std::size_t i = 0; i < header.e_shnum; ++i) {
    const Elf64_Shdr section = sectionAt(i);
    if (section.sh_name >= names.size()) continue;
    const auto* name = reinterpret_cast<const char*>(names.data() + section.sh_name);
    // strnlen stops at the end of the name table, so a name missing its terminator cannot run past
    // it. The first section with the wanted name is returned.
    if (std::string_view(name, strnlen(name, names.size() - section.sh_name)) == wanted) return contents(section);
  }
  throw PluginLoadError("the library has no plug-in property list");
}

}  // namespace

PluginProperties parsePluginProperties(std::span<const unsigned char> bytes) {
  Reader reader(bytes);
  // The header is a 2-byte version, 4 skipped bytes and a 4-byte entry count.
  if (reader.read(2) != kPropertyListVersion) throw PluginLoadError("unknown plug-in property list version");
  reader.read(4);
  const uint32_t count = reader.read(4);
  PluginProperties properties;
  bool haveKind = false, haveVersion = false;
  for (uint32_t i = 0; i < count; ++i) {
    const std::string vendor = fourChars(reader.read(4));
    const std::string key = fourChars(reader.read(4));
    reader.read(4);  // id
    // Each entry is vendor, key and id (4 bytes each), then a 4-byte length and that many data
    // bytes. Entries from other vendors are skipped but their data is still consumed.
    const auto data = reader.take(reader.read(4));
    if (vendor != "ADBE") continue;
    Reader value(data);
    // A key that appears again overwrites the earlier value; unknown keys are ignored.
    if (key == "kind") {
      properties.kind = fourChars(value.read(4));
      haveKind = true;
    } else if (key == "ivrs") {
      properties.interfaceVersion = static_cast<int32_t>(value.read(4));
      haveVersion = true;
    } else if (key == "wx86") {
      properties.entryPoint = paddedText(data, "entry point name");
    } else if (key == "pinm") {
      properties.name = paddedText(data, "name");
    }
  }
  // Kind, interface version, entry point and name are all required; a missing one fails the load.
  if (!haveKind || properties.kind != "SPEA") throw PluginLoadError("the library is not a plug-in of kind SPEA");
  if (!haveVersion || properties.interfaceVersion != kRequiredInterfaceVersion) {
    throw PluginLoadError("the plug-in's interface version is not 2");
  }
  if (properties.entryPoint.empty()) throw PluginLoadError("the plug-in names no entry point");
  if (properties.name.empty()) throw PluginLoadError("the plug-in has no name");
  return properties;
}

PluginProperties readPluginProperties(const std::filesystem::path& library) {
  const MappedFile file(library);
  // The mapping lives only for this call; the returned properties hold copies of the texts.
  return parsePluginProperties(elfSection(file.bytes(), kPropertySectionName));
}

PluginLibrary::PluginLibrary(const std::filesystem::path& path)
    : path_(std::filesystem::absolute(path)), properties_(readPluginProperties(path_)) {
  // An absolute path contains a slash, so dlopen loads that file rather than searching. RTLD_NOW
  // makes unresolved symbols fail here rather than later.
  handle_ = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) throw PluginLoadError(std::string("cannot load the plug-in: ") + dlerror());
  entry_ = reinterpret_cast<sdk::PluginMainFn>(dlsym(handle_, properties_.entryPoint.c_str()));
  if (entry_ == nullptr) {
    // A throwing constructor skips the destructor, so the handle is closed here.
    dlclose(handle_);
    throw PluginLoadError("the plug-in does not export " + properties_.entryPoint);
  }
}

PluginLibrary::~PluginLibrary() { dlclose(handle_); }

}  // namespace host
