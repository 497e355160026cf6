/*
 * Keeps the menu groups and items that plug-ins add and the host commands they may run, and
 * renders the plug-in menu tree as JSON. Groups live in a deque, so the addresses handed out as
 * group handles stay valid as more groups are added. Items live in HandleRecords, and findItem
 * turns their handles back into records. A group hangs either near a host group (addGroup) or
 * under an item (addSubMenu). toJson starts only from the first kind and reaches submenus through
 * the mutual recursion of itemJson and groupJson, which match items to groups by name.
 */
#include "platform/host/menus.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace host {

namespace {

// An item whose text is exactly this one character counts as a separator, not as a choosable
// entry.
constexpr char kSeparatorText[] = "-";

// An item of a plug-in group that does something when chosen: no separator, no submenu.
bool choosable(const MenuItemRecord& record) {
  // An empty group marks an item made by addFilterItem, so filter items are never choosable.
  return !record.group.empty() && record.text != kSeparatorText && record.submenu.empty();
}

struct HostCommand {
  const char* name;
  int32_t id;
};
// Every id here is nonzero, so commandId can use 0 for an unknown name.
constexpr HostCommand kHostCommands[] = {{"expandStyle", 2101}, {"expand", 2102}, {"undo", 1001}, {"redo", 1002}};


}  // namespace

const std::vector<std::string>& Menus::hostGroups() {
  // Built once on first call and shared; addGroup accepts only these names as nearGroup.
  static const std::vector<std::string> groups{"Window Utilities"};
  return groups;
}

MenuGroupRecord* Menus::findGroup(const std::string& name) {
  // Linear scan answering the first group with the name; addGroup and addSubMenu keep names
  // unique.
  for (MenuGroupRecord& group : groups_)
    if (group.name == name) return &group;
  return nullptr;
}

const MenuGroupRecord* Menus::findGroup(const std::string& name) const {
  return const_cast<Menus*>(this)->findGroup(name);
}

sdk::ErrorCode Menus::addGroup(const std::string& name, int32_t options, const std::string& nearGroup,
                               sdk::MenuGroupHandle* group) {
  const auto& host = hostGroups();
  // An empty name, or a nearGroup that is not a host group, fails before anything is stored.
  if (name.empty() || std::find(host.begin(), host.end(), nearGroup) == host.end()) return sdk::kNotFound;
  MenuGroupRecord* record = findGroup(name);
  // Adding a name again reuses the existing record: its nearGroup stays the first one given, and
  // the same handle is returned.
  if (record == nullptr) {
    groups_.push_back({name, nearGroup, {}});
    record = &groups_.back();
  }
  // Each add's options are appended, so adding "A" twice with 1 then 4 leaves options [1, 4].
  record->options.push_back(options);
  *group = reinterpret_cast<sdk::MenuGroupHandle>(record);
  return sdk::kNoError;
}

sdk::ErrorCode Menus::addItem(const std::string& name, const std::string& group, std::string text, int32_t options,
                              sdk::MenuItemHandle* item) {
  // The group may be a submenu group as well as one placed near a host group; duplicate item names
  // are accepted.
  if (name.empty() || findGroup(group) == nullptr) return sdk::kNotFound;
  MenuItemRecord record;
  record.name = name;
  record.group = group;
  record.text = std::move(text);
  record.options = options;
  *item = items_.add(std::move(record));
  return sdk::kNoError;
}

sdk::ErrorCode Menus::addSubMenu(const std::string& name, int32_t options, sdk::MenuItemHandle item,
                                 sdk::MenuGroupHandle* group) {
  MenuItemRecord* record = findItem(item);
  if (record == nullptr) return sdk::kBadHandle;
  // An item opens at most one submenu, and submenu names share the namespace of all groups.
  if (name.empty() || !record->submenu.empty() || findGroup(name) != nullptr) return sdk::kBadParameter;
  // An empty nearGroup keeps this group out of the top level of toJson; it appears only nested
  // under its item.
  groups_.push_back({name, "", {options}});
  record->submenu = name;
  *group = reinterpret_cast<sdk::MenuGroupHandle>(&groups_.back());
  return sdk::kNoError;
}

// No group is set, so the item is neither choosable nor listed under any group in the JSON.
sdk::MenuItemHandle Menus::addFilterItem(const std::string& name, std::string text) {
  MenuItemRecord record;
  record.name = name;
  record.text = std::move(text);
  return items_.add(std::move(record));
}

int32_t Menus::commandId(const std::string& name) {
  for (const HostCommand& command : kHostCommands)
    if (name == command.name) return command.id;
  // 0 doubles as "not found", which the table's ids never use.
  return 0;
}

sdk::ErrorCode Menus::invokeCommand(int32_t commandId) {
  for (const HostCommand& command : kHostCommands) {
    if (command.id != commandId) continue;
    // The name is recorded before the handler runs, so a failing handler still shows up in
    // invokedCommands.
    invokedCommands_.push_back(command.name);
    auto handler = commandHandlers_.find(command.name);
    // A command without a handler succeeds with no other effect; otherwise the handler's own
    // result is passed back.
    return handler == commandHandlers_.end() ? sdk::kNoError : handler->second();
  }
  return sdk::kNotFound;
}

std::vector<sdk::MenuItemHandle> Menus::choosableItems(const std::string& text) const {
  std::vector<sdk::MenuItemHandle> found;
  for (const MenuItemRecord& record : items_) {
    if (choosable(record) && record.text == text) found.push_back(items_.handleOf(record));
  }
  return found;
}

std::vector<std::string> Menus::choosableTexts() const {
  std::vector<std::string> texts;
  for (const MenuItemRecord& record : items_) {
    // Duplicates are dropped by a linear search, keeping the first occurrence's position.
    if (choosable(record) && std::find(texts.begin(), texts.end(), record.text) == texts.end())
      texts.push_back(record.text);
  }
  return texts;
}

nlohmann::json Menus::itemJson(const MenuItemRecord& item) const {
  nlohmann::json json{{"name", item.name}, {"text", item.text}, {"options", item.options}};
  if (item.checked) json["checked"] = true;
  // addSubMenu creates the group before setting submenu, so the lookup finds it; the submenu's own
  // items may nest further.
  if (!item.submenu.empty()) json["submenu"] = groupJson(*findGroup(item.submenu));
  if (item.updatesAutomatically) {
    const sdk::MenuUpdateCriteria& c = item.updateCriteria;
    json["autoUpdate"] = {{"action", item.updateAction}, {"inArtwork", c.inArtwork},
                          {"notInArtwork", c.notInArtwork}, {"selected", c.selected},
                          {"notSelected", c.notSelected}, {"ifTrue", c.ifTrue},
                          {"ifNotTrue", c.ifNotTrue}};
  }
  return json;
}

nlohmann::json Menus::groupJson(const MenuGroupRecord& group) const {
  nlohmann::json items = nlohmann::json::array();
  for (const MenuItemRecord& item : items_)
    if (item.group == group.name) items.push_back(itemJson(item));
  nlohmann::json json{{"group", group.name}, {"options", group.options}, {"items", items}};
  if (!group.nearGroup.empty()) json["near"] = group.nearGroup;
  return json;
}

nlohmann::json Menus::toJson() const {
  nlohmann::json groups = nlohmann::json::array();
  for (const MenuGroupRecord& group : groups_)
    if (!group.nearGroup.empty()) groups.push_back(groupJson(group));
  return groups;
}

}  // namespace host
