// The plug-in groups plug-ins registered, by handle and by name. Texts are kept as the plug-in gave
// them, in the platform encoding.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/host/handle_records.h"
#include "platform/sdk/types.h"

namespace host {

struct PluginGroupRecord {
  std::string name;
  std::string description;  // platform encoding
  int32_t major = 0;
  int32_t minor = 0;
  int32_t options = 0;
  std::string defaultArtName;  // platform encoding; empty until set
};

class PluginGroups {
 public:
  // A new group, also for a name registered before.
  sdk::PluginGroupHandle add(PluginGroupRecord record) { return records_.add(std::move(record)); }
  // The record of a handle, or null.
  PluginGroupRecord* find(sdk::PluginGroupHandle group) { return records_.find(group); }
  // The first group registered under `name`, or null.
  sdk::PluginGroupHandle byName(const std::string& name) const;

  // Every group in the order of registration, texts as UTF-8.
  nlohmann::json toJson() const;

 private:
  HandleRecords<PluginGroupRecord, sdk::PluginGroupHandle> records_;
};

}  // namespace host
