/*
 * Keeps the tool registry. Records sit in a handle table in registration order, and add gives each
 * one a sequential number plus group and toolset indices, either fresh or borrowed from an earlier
 * tool. Lookups scan the records linearly by number, by platform-encoded name, or by display text.
 * toJson writes every tool, nests the tool names by group and then toolset in ascending index
 * order, and names the current tool.
 */
#include "platform/host/tools.h"

#include <nlohmann/json.hpp>

#include "platform/host/utf.h"
#include "platform/sdk/suites/tool.h"

namespace host {

const ToolRecord* Tools::byNumber(int32_t number) const {
  for (const ToolRecord& record : records_)
    if (record.number == number) return &record;
  return nullptr;
}

const ToolRecord* Tools::byName(const std::string& name) const {
  for (const ToolRecord& record : records_)
    if (record.name == name) return &record;
  return nullptr;
}

sdk::ToolHandle Tools::handleNamed(const std::string& text) const {
  // The stored name is in platform encoding, so it is converted for display before it is compared
  // with the UTF-8 text; the title is compared as it is.
  for (const ToolRecord& record : records_)
    if (platformTextForDisplay(record.name) == text || record.title == text) return records_.handleOf(record);
  return nullptr;
}

std::vector<std::string> Tools::titles() const {
  std::vector<std::string> titles;
  for (const ToolRecord& record : records_) titles.push_back(record.title);
  return titles;
}

sdk::ErrorCode Tools::add(ToolRecord record, int32_t sameGroupAs, int32_t sameToolsetAs, sdk::ToolHandle* tool) {
  if (sameGroupAs == sdk::kNewToolGroup) {
    // A new group takes the next unused index, but groupCount_ moves only after the toolset check
    // passes, so a rejected add leaves both counters unchanged.
    record.group = groupCount_;
  } else if (const ToolRecord* member = byNumber(sameGroupAs)) {
    record.group = member->group;
  } else {
    return sdk::kNotFound;
  }
  if (sameToolsetAs == sdk::kNewToolset) {
    record.toolset = toolsetCount_;
  } else if (const ToolRecord* member = byNumber(sameToolsetAs)) {
    // A toolset belongs to a single group, so borrowing the toolset of a tool in another group is
    // refused.
    if (member->group != record.group) return sdk::kBadParameter;
    record.toolset = member->toolset;
  } else {
    return sdk::kNotFound;
  }
  // Counters advance only when the record took the fresh index: with groups 0 and 1 in use, a
  // new-group tool gets group 2 and groupCount_ becomes 3.
  if (record.group == groupCount_) ++groupCount_;
  if (record.toolset == toolsetCount_) ++toolsetCount_;
  // Each number is the registry size before insertion, so numbers run 0, 1, 2 and so on, and
  // byNumber finds any earlier tool by its number.
  record.number = static_cast<int32_t>(records_.size());
  *tool = records_.add(std::move(record));
  return sdk::kNoError;
}

nlohmann::json Tools::toJson(const std::map<int32_t, std::string>& iconFiles) const {
  const auto icon = [&](int32_t id) -> nlohmann::json {
    auto it = iconFiles.find(id);
    // An icon id with no entry in iconFiles still appears, with a null file.
    return {{"id", id}, {"file", it == iconFiles.end() ? nlohmann::json() : nlohmann::json(it->second)}};
  };
  nlohmann::json tools = nlohmann::json::array();
  // std::map orders groups and toolsets by index whatever the order of registration; names within
  // a toolset stay in registration order.
  std::map<int32_t, std::map<int32_t, nlohmann::json>> palette;  // group, toolset: tool names
  for (const ToolRecord& record : records_) {
    const std::string name = platformTextForDisplay(record.name);
    tools.push_back({{"name", name},
                     {"title", record.title},
                     {"tooltip", record.tooltip},
                     {"number", record.number},
                     {"options", record.options},
                     {"trailingFlag", record.trailingFlag},
                     {"lightIcon", icon(record.lightIconId)},
                     {"darkIcon", icon(record.darkIconId)}});
    palette[record.group][record.toolset].push_back(name);
  }
  nlohmann::json groups = nlohmann::json::array();
  for (const auto& [group, toolsets] : palette) {
    nlohmann::json sets = nlohmann::json::array();
    for (const auto& [toolset, names] : toolsets) sets.push_back(names);
    groups.push_back({{"toolsets", sets}});
  }
  // The "current" name is null when find yields no record for current_.
  const ToolRecord* current = records_.find(current_);
  return {{"tools", tools},
          {"groups", groups},
          {"current", current != nullptr ? nlohmann::json(platformTextForDisplay(current->name)) : nlohmann::json()}};
}

}  // namespace host
