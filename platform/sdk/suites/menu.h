// The host's "AI Menu Suite", version 11: the plug-in's items in the host's menus. Choosing an
// item sends "AI Menu" / "AI Go" with it.
#pragma once

#include <cstdint>

#include "platform/sdk/types.h"

namespace sdk {

// The criteria under which the host enables an item that updates automatically; 0 is "any".
struct MenuUpdateCriteria {
  int32_t inArtwork = 0;
  int32_t notInArtwork = 0;
  int32_t selected = 0;
  int32_t notSelected = 0;
  int32_t ifTrue = 0;
  int32_t ifNotTrue = 0;
};

struct MenuSuite {
  static constexpr char kName[] = "AI Menu Suite";
  static constexpr int32_t kVersion = 11;

  // Adds a menu group near a group the host knows; adding a group that exists sets its options.
  // kNotFound for an unknown near group.
  ErrorCode (*addMenuGroup)(const char* name, int32_t options, const char* nearGroup, MenuGroupHandle* group);
  // Appends an item to a group; kNotFound for an unknown group.
  ErrorCode (*addMenuItem)(PluginRef self, const char* name, const char* groupName, HostStringHandle text,
                           int32_t options, MenuItemHandle* item);
  // Makes the item open a new group `name` of its own.
  ErrorCode (*addSubMenuGroup)(const char* name, int32_t options, MenuItemHandle item, MenuGroupHandle* group);
  ErrorCode (*updateItemAutomatically)(MenuItemHandle item, int32_t action, const MenuUpdateCriteria* criteria);
  // Shows or removes the check mark of an item.
  ErrorCode (*checkItem)(MenuItemHandle item, bool checked);
  // Runs one of the host's commands (command manager ids) as if the user had chosen it.
  ErrorCode (*invokeMenuCommand)(int32_t commandId);
};

}  // namespace sdk
