#include "platform/host/preferences.h"

#include <nlohmann/json.hpp>

#include "platform/host/io/files.h"
#include "platform/win/files.h"

namespace host {

namespace {
using Points = std::map<std::string, std::map<std::string, sdk::IntPoint>>;

// The values of the file; none when it is missing or not preferences. FileError for what is there
// but no file (a folder, a FIFO).
Points readPoints(const std::filesystem::path& file) {
  Points points;
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(file, ec);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    throw io::FileError(file.string(), 0,
                        std::filesystem::is_directory(status) ? "is a folder, not a file" : "is not a regular file");
  std::string text;
  try {
    text = io::readFile(file);
  } catch (const io::FileError&) {
    return points;
  }
  const nlohmann::json stored = nlohmann::json::parse(text, nullptr, false);
  if (!stored.is_object()) return points;
  for (const auto& [prefix, values] : stored.items()) {
    if (!values.is_object()) continue;
    for (const auto& [suffix, value] : values.items()) {
      if (value.is_array() && value.size() == 2 && value[0].is_number_integer() && value[1].is_number_integer()) {
        points[prefix][suffix] = {value[0].get<int32_t>(), value[1].get<int32_t>()};
      }
    }
  }
  return points;
}

nlohmann::json toJsonOf(const Points& points) {
  nlohmann::json all = nlohmann::json::object();
  for (const auto& [prefix, values] : points)
    for (const auto& [suffix, value] : values) all[prefix][suffix] = {value.h, value.v};
  return all;
}
}  // namespace

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) { points_ = readPoints(file_); }

std::optional<sdk::IntPoint> Preferences::point(const std::string& prefix, const std::string& suffix) const {
  const auto section = points_.find(prefix);
  if (section == points_.end()) return std::nullopt;
  const auto value = section->second.find(suffix);
  if (value == section->second.end()) return std::nullopt;
  return value->second;
}

void Preferences::putPoint(const std::string& prefix, const std::string& suffix, sdk::IntPoint value) {
  points_[prefix][suffix] = value;
  if (file_.empty()) return;
  std::error_code ignored;
  std::filesystem::create_directories(file_.parent_path(), ignored);
  // Another run on the same folder may have changed other values since: they are read again, under
  // the folder's lock, and kept. A lock refused leaves the value to this session (the program takes
  // the refusal and stops).
  const win::FolderLock lock(file_.parent_path());
  if (lock.refused()) return;
  try {
    Points stored = readPoints(file_);
    stored[prefix][suffix] = value;
    for (const auto& [storedPrefix, values] : stored)
      for (const auto& [storedSuffix, storedValue] : values) points_[storedPrefix].try_emplace(storedSuffix, storedValue);
    io::writeFileAtomically(file_, toJsonOf(stored).dump(2) + "\n");
  } catch (const io::FileError&) {
    // A folder where the file cannot be written leaves the value to this session.
  }
}

nlohmann::json Preferences::toJson() const { return toJsonOf(points_); }

}  // namespace host
