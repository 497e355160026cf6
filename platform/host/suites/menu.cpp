/*
 * Implements the menu suite by checking arguments and forwarding to the host's menu registry,
 * which adds groups, items and submenus and runs commands. Item text arrives as a host string
 * handle and is resolved through the host's string table before the item is added. Automatic
 * updating and the check mark are stored directly on the item record.
 */
#include "platform/host/suites/menu.h"

#include "platform/host/suites/plugin_host.h"

namespace host {
namespace {

sdk::ErrorCode addMenuGroup(const char* name, int32_t options, const char* nearGroup, sdk::MenuGroupHandle* group) {
  HostApp* app = HostApp::current();
  // nearGroup is required here. By contrast, addSubMenuGroup passes its item handle to the
  // registry without checking it.
  if (app == nullptr || name == nullptr || nearGroup == nullptr || group == nullptr) return sdk::kBadParameter;
  return app->menus().addGroup(name, options, nearGroup, group);
}

sdk::ErrorCode addMenuItem(sdk::PluginRef self, const char* name, const char* groupName, sdk::HostStringHandle text,
                           int32_t options, sdk::MenuItemHandle* item) {
  // The host is found from the plug-in reference rather than from HostApp::current().
  HostApp* app = hostOfPlugin(self);
  if (app == nullptr || name == nullptr || groupName == nullptr || item == nullptr) return sdk::kBadParameter;
  const std::string* itemText = app->strings().find(text);
  // An unknown string handle gives kBadHandle, and no item is added.
  if (itemText == nullptr) return sdk::kBadHandle;
  return app->menus().addItem(name, groupName, *itemText, options, item);
}

sdk::ErrorCode addSubMenuGroup(const char* name, int32_t options, sdk::MenuItemHandle item,
                               sdk::MenuGroupHandle* group) {
  HostApp* app = HostApp::current();
  if (app == nullptr || name == nullptr || group == nullptr) return sdk::kBadParameter;
  return app->menus().addSubMenu(name, options, item, group);
}

sdk::ErrorCode updateItemAutomatically(sdk::MenuItemHandle item, int32_t action,
                                       const sdk::MenuUpdateCriteria* criteria) {
  HostApp* app = HostApp::current();
  if (app == nullptr || criteria == nullptr) return sdk::kBadParameter;
  MenuItemRecord* record = app->menus().findItem(item);
  if (record == nullptr) return sdk::kBadHandle;
  // The criteria are copied by value, so the caller's struct need not outlive this call.
  record->updatesAutomatically = true;
  record->updateAction = action;
  record->updateCriteria = *criteria;
  return sdk::kNoError;
}

sdk::ErrorCode checkItem(sdk::MenuItemHandle item, bool checked) {
  HostApp* app = HostApp::current();
  // When no host is running, this entry reports kBadHandle rather than kBadParameter.
  MenuItemRecord* record = app == nullptr ? nullptr : app->menus().findItem(item);
  if (record == nullptr) return sdk::kBadHandle;
  record->checked = checked;
  return sdk::kNoError;
}

sdk::ErrorCode invokeMenuCommand(int32_t commandId) {
  HostApp* app = HostApp::current();
  return app == nullptr ? sdk::kBadParameter : app->menus().invokeCommand(commandId);
}

// Aggregate initialization is positional, so this order must match the fields of sdk::MenuSuite.
constexpr sdk::MenuSuite kMenuSuite{addMenuGroup, addMenuItem, addSubMenuGroup, updateItemAutomatically, checkItem,
                                invokeMenuCommand};

}  // namespace

const sdk::MenuSuite& menuSuiteTable() { return kMenuSuite; }

}  // namespace host
