/*
 * Answers the plug-in's requests for folders by kind. findFolder first derives a folder from the
 * current host's options, then lets an entry set through setHostFolder replace it, and returns the
 * result as a new path object from newFilePath. The replacements live in one process-wide map that
 * resetHostFolders empties.
 */
#include "platform/host/suites/folders.h"

#include <map>
#include <optional>

#include "platform/host/app.h"
#include "platform/host/suites/file_path.h"

namespace host {
namespace {

std::map<sdk::FolderKind, std::filesystem::path>& overrides() {
  static std::map<sdk::FolderKind, std::filesystem::path> folders;
  return folders;
}

// Unknown kinds give nullopt, which findFolder reports as kBadParameter even if an override exists
// for that kind.
std::optional<std::filesystem::path> folderFromOptions(const HostApp& app, int32_t kind) {
  const HostOptions& options = app.options();
  switch (kind) {
    case sdk::kFolderUserProfile:
      return options.userProfileDir;
    case sdk::kFolderPlugin:
      // The plug-in folder is the parent of the loaded plug-in file, or of the configured plug-in
      // path when nothing is loaded yet.
      return (app.pluginLoaded() ? app.pluginFilePath() : options.pluginPath).parent_path();
    case sdk::kFolderUserSettings:
      // With no profile folder the settings folder is empty too, so it reads as not found. A
      // profile "/home/u" gives "/home/u/AppData/Roaming".
      return options.userProfileDir.empty() ? std::filesystem::path()
                                            : options.userProfileDir / "AppData" / "Roaming";
    default:
      return std::nullopt;
  }
}

sdk::ErrorCode findFolder(int32_t kind, sdk::FilePathHandle* folder) {
  const HostApp* app = HostApp::current();
  if (app == nullptr || folder == nullptr) return sdk::kBadParameter;
  auto path = folderFromOptions(*app, kind);
  if (!path) return sdk::kBadParameter;
  if (auto found = overrides().find(static_cast<sdk::FolderKind>(kind)); found != overrides().end()) {
    // An override always wins over the options, and an empty override makes the kind report
    // kNotFound.
    path = found->second;
  }
  if (path->empty()) return sdk::kNotFound;
  *folder = newFilePath(*path);
  return sdk::kNoError;
}

constexpr sdk::FoldersSuite kFoldersSuite{findFolder};

}  // namespace

const sdk::FoldersSuite& foldersSuiteTable() { return kFoldersSuite; }

void setHostFolder(sdk::FolderKind kind, std::filesystem::path folder) { overrides()[kind] = std::move(folder); }

void resetHostFolders() { overrides().clear(); }

}  // namespace host
