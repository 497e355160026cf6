#include "platform/host/preferences.h"

#include <fstream>

#include <nlohmann/json.hpp>

namespace host {

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) {
  std::ifstream in(file_);
  if (!in) return;
  const nlohmann::json stored = nlohmann::json::parse(in, nullptr, false);
  if (!stored.is_object()) return;
  for (const auto& [prefix, values] : stored.items()) {
    if (!values.is_object()) continue;
    for (const auto& [suffix, value] : values.items()) {
      if (value.is_array() && value.size() == 2 && value[0].is_number_integer() && value[1].is_number_integer()) {
        points_[prefix][suffix] = {value[0].get<int32_t>(), value[1].get<int32_t>()};
      }
    }
  }
}

std::optional<sdk::IntPoint> Preferences::point(const std::string& prefix, const std::string& suffix) const {
  const auto section = points_.find(prefix);
  if (section == points_.end()) return std::nullopt;
  const auto value = section->second.find(suffix);
  if (value == section->second.end()) return std::nullopt;
  return value->second;
}

void Preferences::putPoint(const std::string& prefix, const std::string& suffix, sdk::IntPoint value) {
  points_[prefix][suffix] = value;
  save();
}

nlohmann::json Preferences::toJson() const {
  nlohmann::json all = nlohmann::json::object();
  for (const auto& [prefix, values] : points_)
    for (const auto& [suffix, value] : values) all[prefix][suffix] = {value.h, value.v};
  return all;
}

void Preferences::save() const {
  if (file_.empty()) return;
  std::error_code ignored;
  std::filesystem::create_directories(file_.parent_path(), ignored);
  std::ofstream(file_) << toJson().dump(2) << "\n";
}

}  // namespace host
