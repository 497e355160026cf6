// The host's "AI File Path Suite", version 8. File path objects: a path the host keeps for the
// plug-in, built and taken apart component by component. Texts are UTF-8 with '/' separators.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct FilePathSuite {
  static constexpr char kName[] = "AI File Path Suite";
  static constexpr int32_t kVersion = 8;

  // A new path object; the caller disposes of it. kBadParameter for an empty or invalid text.
  ErrorCode (*newFromUtf8)(const char* path, FilePathHandle* result);
  ErrorCode (*dispose)(FilePathHandle path);
  // Replaces the path an object holds.
  ErrorCode (*setFromUtf8)(FilePathHandle path, const char* text);
  // Drops the last component (the file or folder name), leaving its folder.
  ErrorCode (*removeLastComponent)(FilePathHandle path);
  // Appends one component; kBadParameter for an empty name or one holding a separator.
  ErrorCode (*addComponent)(FilePathHandle path, const char* name);
  // Replaces (or adds) the extension of the last component; `extension` has no dot.
  ErrorCode (*setExtension)(FilePathHandle path, const char* extension);
  // Whether something of that name exists, and whether it is a folder.
  ErrorCode (*exists)(FilePathHandle path, bool* exists, bool* isFolder);
  // The full path with a terminator; kBufferTooSmall, with nothing written, when it does not fit.
  ErrorCode (*getUtf8)(FilePathHandle path, char* buffer, int32_t bufferSize);
  // The same in UTF-16 code units.
  ErrorCode (*getUtf16)(FilePathHandle path, char16_t* buffer, int32_t bufferSize);
  // The path as a "file://" URL in UTF-16, bytes outside the URL character set percent-encoded.
  ErrorCode (*getUrl)(FilePathHandle path, char16_t* buffer, int32_t bufferSize);
};

}  // namespace sdk
