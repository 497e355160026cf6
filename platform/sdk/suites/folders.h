// The host's "AI Folders Suite", version 5: the folders the host knows by kind.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

enum FolderKind : int32_t {
  kFolderUserProfile = 0,    // the user's profile (home) folder
  kFolderPlugin = 1,         // the folder of the plug-in's own file
  kFolderUserSettings = 16,  // the host's settings folder of the user; older plug-in versions kept presets below it
};

struct FoldersSuite {
  static constexpr char kName[] = "AI Folders Suite";
  static constexpr int32_t kVersion = 5;

  // A new path object for the folder of `kind`; the caller disposes of it. kNotFound when the host
  // has no such folder, kBadParameter for a kind it does not know.
  ErrorCode (*findFolder)(int32_t kind, FilePathHandle* folder);
};

}  // namespace sdk
