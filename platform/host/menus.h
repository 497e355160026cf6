// The menus as plug-ins extended them: groups placed near the host's own groups, items in them,
// submenus, and the items the host made for filters. Handles are the records' addresses.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/host/handle_records.h"
#include "platform/sdk/suites/menu.h"

namespace host {

struct MenuItemRecord {
  std::string name;
  std::string group;  // the group the item is in; empty for an item the host made for a filter
  std::string text;   // UTF-8
  int32_t options = 0;
  std::string submenu;  // the group the item opens, or empty
  bool checked = false;
  bool updatesAutomatically = false;
  int32_t updateAction = 0;
  sdk::MenuUpdateCriteria updateCriteria;
};

struct MenuGroupRecord {
  std::string name;
  std::string nearGroup;         // empty for a submenu
  std::vector<int32_t> options;  // of every add of the group, in order
};

class Menus {
 public:
  // The host's own groups that plug-in groups can be placed near.
  static const std::vector<std::string>& hostGroups();

  sdk::ErrorCode addGroup(const std::string& name, int32_t options, const std::string& nearGroup,
                          sdk::MenuGroupHandle* group);
  sdk::ErrorCode addItem(const std::string& name, const std::string& group, std::string text, int32_t options,
                         sdk::MenuItemHandle* item);
  sdk::ErrorCode addSubMenu(const std::string& name, int32_t options, sdk::MenuItemHandle item,
                            sdk::MenuGroupHandle* group);
  // An item outside the plug-in groups, for a filter.
  sdk::MenuItemHandle addFilterItem(const std::string& name, std::string text);

  MenuItemRecord* findItem(sdk::MenuItemHandle item) { return items_.find(item); }
  const MenuItemRecord* findItem(sdk::MenuItemHandle item) const { return items_.find(item); }
  // The items of the plug-in groups that can be chosen (no separators, no submenus) with `text`.
  std::vector<sdk::MenuItemHandle> choosableItems(const std::string& text) const;
  // The texts of those items, each once, in the order added.
  std::vector<std::string> choosableTexts() const;

  // The host's own commands that plug-ins can run by id; 0 for a name the host does not have.
  static int32_t commandId(const std::string& name);
  // Runs a command: kept in the order run (by name). kNotFound for an unknown id.
  sdk::ErrorCode invokeCommand(int32_t commandId);
  const std::vector<std::string>& invokedCommands() const { return invokedCommands_; }
  // What the host does for a command besides keeping it (by name).
  void setCommandHandler(const std::string& name, std::function<sdk::ErrorCode()> handler) {
    commandHandlers_[name] = std::move(handler);
  }

  // The groups added near host groups, each with its items and their submenus, in order.
  nlohmann::json toJson() const;
  nlohmann::json itemJson(const MenuItemRecord& item) const;

 private:
  MenuGroupRecord* findGroup(const std::string& name);
  const MenuGroupRecord* findGroup(const std::string& name) const;
  nlohmann::json groupJson(const MenuGroupRecord& group) const;

  std::deque<MenuGroupRecord> groups_;
  std::vector<std::string> invokedCommands_;
  std::map<std::string, std::function<sdk::ErrorCode()>> commandHandlers_;
  HandleRecords<MenuItemRecord, sdk::MenuItemHandle> items_;
};

}  // namespace host
