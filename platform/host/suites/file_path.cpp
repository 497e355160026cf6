/*
 * Gives the plug-in path objects as opaque handles, each wrapping a std::filesystem::path,
 * together with the suite functions that build, edit, test and print them. Every handle made by
 * newFilePath is recorded in one process-wide set. Each suite function that takes a handle first
 * looks it up through pathOf, so a handle that was never handed out, or was already disposed,
 * yields kBadHandle instead of being dereferenced. Text comes in as UTF-8 and must pass
 * utf8ToUtf16 before use. Text goes out as UTF-8, or as UTF-16 through copyOut.
 */
#include "platform/host/suites/file_path.h"

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <system_error>

#include "platform/host/utf.h"

// The object behind each handle; the plug-in only ever holds its address.
struct sdk::FilePathHandleOpaque {
  std::filesystem::path path;
};

namespace host {
namespace {

// Handles created and not yet disposed. It is a function-local static, so it is built on first
// use, before any handle is inserted.
std::set<sdk::FilePathHandle>& livePaths() {
  static std::set<sdk::FilePathHandle> paths;
  return paths;
}

// Null for a handle not in the live set, so the member access only happens for live handles.
std::filesystem::path* pathOf(sdk::FilePathHandle handle) {
  return livePaths().contains(handle) ? &handle->path : nullptr;
}

// Writes the text plus a terminating zero, with bufferSize counted in char16_t units including
// that zero. For example, "ab" needs 3, so bufferSize 2 gives kBufferTooSmall. A null buffer gives
// kBadParameter, while a negative size gives kBufferTooSmall.
sdk::ErrorCode copyOut(const std::u16string& text, char16_t* buffer, int32_t bufferSize) {
  if (buffer == nullptr || bufferSize < 0 || text.size() + 1 > static_cast<std::size_t>(bufferSize)) {
    return buffer == nullptr ? sdk::kBadParameter : sdk::kBufferTooSmall;
  }
  std::memcpy(buffer, text.data(), text.size() * sizeof(char16_t));
  buffer[text.size()] = u'\0';
  return sdk::kNoError;
}

sdk::ErrorCode newFromUtf8(const char* text, sdk::FilePathHandle* result) {
  // Empty text, and text that utf8ToUtf16 rejects, are refused; the UTF-8 bytes themselves become
  // the path.
  if (text == nullptr || *text == '\0' || result == nullptr || !utf8ToUtf16(text)) return sdk::kBadParameter;
  *result = newFilePath(text);
  return sdk::kNoError;
}

sdk::ErrorCode dispose(sdk::FilePathHandle handle) {
  // erase returns 0 for an unknown or already disposed handle, so a second dispose is reported
  // instead of deleting twice; the handle leaves the set before it is deleted.
  if (livePaths().erase(handle) == 0) return sdk::kBadHandle;
  delete handle;
  return sdk::kNoError;
}

sdk::ErrorCode setFromUtf8(sdk::FilePathHandle handle, const char* text) {
  std::filesystem::path* path = pathOf(handle);
  if (path == nullptr) return sdk::kBadHandle;
  if (text == nullptr || *text == '\0' || !utf8ToUtf16(text)) return sdk::kBadParameter;
  *path = text;
  return sdk::kNoError;
}

// For "a/b/" the first parent_path gives "a/b" and the second gives "a". For "a/b" only the second
// runs, which also gives "a".
sdk::ErrorCode removeLastComponent(sdk::FilePathHandle handle) {
  std::filesystem::path* path = pathOf(handle);
  if (path == nullptr) return sdk::kBadHandle;
  if (!path->has_filename()) *path = path->parent_path();  // "a/b/" names the folder b
  *path = path->parent_path();
  return sdk::kNoError;
}

sdk::ErrorCode addComponent(sdk::FilePathHandle handle, const char* name) {
  std::filesystem::path* path = pathOf(handle);
  if (path == nullptr) return sdk::kBadHandle;
  // A name containing '/' is refused, as are empty names and text that fails UTF-8 conversion.
  if (name == nullptr || *name == '\0' || std::strchr(name, '/') != nullptr || !utf8ToUtf16(name)) {
    return sdk::kBadParameter;
  }
  *path /= name;
  return sdk::kNoError;
}

sdk::ErrorCode setExtension(sdk::FilePathHandle handle, const char* extension) {
  std::filesystem::path* path = pathOf(handle);
  if (path == nullptr) return sdk::kBadHandle;
  // An empty extension is accepted, and replace_extension then removes the current one. An
  // extension without a dot gets one: "png" on "a.txt" gives "a.png".
  if (extension == nullptr || std::strchr(extension, '/') != nullptr) return sdk::kBadParameter;
  path->replace_extension(extension);
  return sdk::kNoError;
}

sdk::ErrorCode exists(sdk::FilePathHandle handle, bool* exists, bool* isFolder) {
  std::filesystem::path* path = pathOf(handle);
  if (path == nullptr) return sdk::kBadHandle;
  if (exists == nullptr) return sdk::kBadParameter;
  // Errors from status are ignored, so a path that cannot be queried reads as not existing;
  // isFolder may be null.
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(*path, error);
  *exists = std::filesystem::exists(status);
  if (isFolder != nullptr) *isFolder = std::filesystem::is_directory(status);
  return sdk::kNoError;
}

sdk::ErrorCode getUtf8(sdk::FilePathHandle handle, char* buffer, int32_t bufferSize) {
  std::filesystem::path* path = pathOf(handle);
  if (path == nullptr) return sdk::kBadHandle;
  if (buffer == nullptr || bufferSize < 0) return sdk::kBadParameter;
  // string() is the native narrow form; bufferSize counts bytes including the terminator that is
  // copied with it.
  const std::string text = path->string();
  if (text.size() + 1 > static_cast<std::size_t>(bufferSize)) return sdk::kBufferTooSmall;
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return sdk::kNoError;
}

sdk::ErrorCode getUtf16(sdk::FilePathHandle handle, char16_t* buffer, int32_t bufferSize) {
  std::filesystem::path* path = pathOf(handle);
  if (path == nullptr) return sdk::kBadHandle;
  // The narrow string is converted as UTF-8, and if it does not convert the call fails before the
  // buffer is looked at.
  const auto text = utf8ToUtf16(path->string());
  if (!text) return sdk::kBadParameter;
  return copyOut(*text, buffer, bufferSize);
}

// Unreserved URL characters plus '/' are copied as they are; every other byte is percent-encoded.
bool isUrlCharacter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~' || c == '/';
}

sdk::ErrorCode getUrl(sdk::FilePathHandle handle, char16_t* buffer, int32_t bufferSize) {
  std::filesystem::path* path = pathOf(handle);
  if (path == nullptr) return sdk::kBadHandle;
  std::error_code error;
  // A relative path is resolved against the current working directory.
  const std::filesystem::path absolute = std::filesystem::absolute(*path, error);
  if (error) return sdk::kBadParameter;
  constexpr char kHex[] = "0123456789ABCDEF";
  std::u16string url = u"file://";
  // Each byte is encoded on its own. A space, 0x20, gives kHex[2] and kHex[0], that is "%20".
  for (const unsigned char c : absolute.string()) {
    if (isUrlCharacter(c)) {
      url += static_cast<char16_t>(c);
    } else {
      url += u'%';
      url += static_cast<char16_t>(kHex[c >> 4]);
      url += static_cast<char16_t>(kHex[c & 0xF]);
    }
  }
  return copyOut(url, buffer, bufferSize);
}

// Aggregate initialisation is positional, so this order must match the fields of
// sdk::FilePathSuite.
constexpr sdk::FilePathSuite kFilePathSuite{newFromUtf8,  dispose,  setFromUtf8, removeLastComponent, addComponent,
                                    setExtension, exists,   getUtf8,     getUtf16,            getUrl};

}  // namespace

const sdk::FilePathSuite& filePathSuiteTable() { return kFilePathSuite; }

// The unique_ptr frees the object if insert throws; ownership passes to the caller through release
// only once the handle is in the live set.
sdk::FilePathHandle newFilePath(std::filesystem::path path) {
  auto handle = std::make_unique<sdk::FilePathHandleOpaque>(sdk::FilePathHandleOpaque{std::move(path)});
  livePaths().insert(handle.get());
  return handle.release();
}

const std::filesystem::path* findFilePath(sdk::FilePathHandle handle) { return pathOf(handle); }

std::size_t filePathsInUse() { return livePaths().size(); }

}  // namespace host
