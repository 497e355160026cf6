// The host's preferences: values kept for the plug-ins between sessions, each under a prefix (a
// plug-in's section) and a suffix (the value's name). With a file they are read when the host
// starts and written whenever one changes, under the folder's lock and keeping the values another
// run wrote meanwhile.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/sdk/types.h"

namespace host {

class Preferences {
 public:
  // In memory only.
  Preferences() = default;
  // Kept in `file`; a missing file or one that holds no preferences starts empty. io::FileError,
  // naming the file, when something other than a file is there (a folder, a FIFO).
  explicit Preferences(std::filesystem::path file);

  std::optional<sdk::IntPoint> point(const std::string& prefix, const std::string& suffix) const;
  void putPoint(const std::string& prefix, const std::string& suffix, sdk::IntPoint value);

  // {"prefix": {"suffix": [h, v]}}
  nlohmann::json toJson() const;

 private:
  std::filesystem::path file_;
  std::map<std::string, std::map<std::string, sdk::IntPoint>> points_;
};

}  // namespace host
