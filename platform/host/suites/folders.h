// The host side of the folders suite: the folders the host knows by kind.
#pragma once

#include <filesystem>

#include "platform/sdk/suites/folders.h"

namespace host {

const sdk::FoldersSuite& foldersSuiteTable();

// The folder of each kind comes from the running host's options: the user profile folder, the
// folder of the plug-in file and, for the user's settings, "AppData/Roaming" below the profile.
// A test may put another folder in place of one kind, or none (an empty path).
void setHostFolder(sdk::FolderKind kind, std::filesystem::path folder);
void resetHostFolders();

}  // namespace host
