// What the plug-in registers with the host at start-up: the plug-in groups of the path-generator
// filters (current and previous format) with the filters' actions and records, the menus, the
// fractalize filter, the live effects, the annotator and the notifiers.
#pragma once

#include <array>
#include <cstdint>

#include "core/globals.h"

namespace kaleidon {

// The fifteen groups with their descriptions and default art names, the actions of eleven filters,
// and the fifteen parameter records.
sdk::ErrorCode RegisterPluginGroups(sdk::PluginRef self);
// The 25 groups of the previous format into `table`, named with `suffix` on hosts from version 16.
// The host's answers are not looked at: always 0.
sdk::ErrorCode RegisterLegacyPluginGroups(sdk::PluginRef self, const char* suffix,
                                          sdk::PluginGroupHandle (&table)[kLegacyGroupCount]);
// The "KALEIDON6" submenu near the host's window utilities.
sdk::ErrorCode AddMenus(sdk::PluginRef self);
// The fractalize filter.
sdk::ErrorCode AddFilters(sdk::PluginRef self);

// A live effect and its menu item (EffectRegistration), by EffectIndex.
struct EffectRegistration {
  const char* category;
  const char* name;
  const char* menuTitle;
  const char* effectTitle;
  int32_t styleFilterFlags;
};
extern const std::array<EffectRegistration, kEffectCount> kEffectRegistrations;
sdk::ErrorCode AddLiveEffects(sdk::PluginRef self);

// "KALEIDON4 Annotator", inactive.
sdk::ErrorCode AddAnnotator(sdk::PluginRef self);

// The plug-in's ten notifiers, in order, each into its field: notifier n of the plug-in object's
// nine (`notifiers[n - 1]`) or the global record's `selectionNotifier`.
struct NotifierRegistration {
  const char* type;
  int number;  // 1..9, or 0 for the selection notifier
};
extern const std::array<NotifierRegistration, 10> kNotifierRegistrations;
sdk::ErrorCode AddNotifiers(sdk::PluginRef self, sdk::NotifierHandle (&notifiers)[9]);

}  // namespace kaleidon
