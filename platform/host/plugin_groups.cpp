/*
 * Looks up registered plug-in groups by name and renders them all as JSON, converting their
 * platform-encoded texts for display.
 */
#include "platform/host/plugin_groups.h"

#include <nlohmann/json.hpp>

#include "platform/host/utf.h"

namespace host {

sdk::PluginGroupHandle PluginGroups::byName(const std::string& name) const {
  // Answers the first match, since add accepts repeated names.
  for (const PluginGroupRecord& record : records_)
    if (record.name == name) return records_.handleOf(record);
  return nullptr;
}

nlohmann::json PluginGroups::toJson() const {
  nlohmann::json groups = nlohmann::json::array();
  for (const PluginGroupRecord& record : records_) {
    // The version is "major.minor" in decimal: major 3 and minor 12 give "3.12".
    groups.push_back({{"name", record.name},
                      {"description", platformTextForDisplay(record.description)},
                      {"version", std::to_string(record.major) + "." + std::to_string(record.minor)},
                      {"options", record.options},
                      {"defaultArtName", platformTextForDisplay(record.defaultArtName)}});
  }
  return groups;
}

}  // namespace host
