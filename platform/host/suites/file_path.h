// The host side of the file path suite: path objects handed to the plug-in.
#pragma once

#include <cstddef>
#include <filesystem>

#include "platform/sdk/suites/file_path.h"

namespace host {

const sdk::FilePathSuite& filePathSuiteTable();

// A new path object, as the suite's constructors make one.
sdk::FilePathHandle newFilePath(std::filesystem::path path);
// The path an object holds, or null for a handle the host did not hand out or that was disposed.
const std::filesystem::path* findFilePath(sdk::FilePathHandle handle);
// Path objects handed out and not yet disposed of.
std::size_t filePathsInUse();

}  // namespace host
