/*
 * Tables and registration calls that announce the plug-in to the host at start-up: plug-in groups
 * in current and previous formats, menus, the fractalize filter, live effects, the annotator and
 * notifiers. Each function stores the host's handles into gGlobals slots, or into the table its
 * caller passes in. Several functions run their host calls inside a FirstHostError lambda, where
 * an sdk::check failure ends the remaining steps and FirstHostError's result is returned. Group
 * names and descriptions are built from shared prefixes and version endings, passed through
 * PlatformText.
 */
#include "plugin/startup_registrations.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/host_call.h"
#include "core/host_string.h"
#include "suites/host_suites.h"
#include "core/pg_filters.h"
#include "filters/pg_actions.h"

namespace kaleidon {

// Rows are in EffectIndex order; a row's position picks its `effectHandles` slot in
// AddLiveEffects.
const std::array<EffectRegistration, kEffectCount> kEffectRegistrations = {{
    {"KALEIDON6", "KALEIDON4", "フラクタル化...", "KALEIDON6 フラクタル化...", 0x20001},
    {"KALEIDON6", "KALEIDON5_Warp", "遠近法ワープ...", "KALEIDON6 遠近法ワープ...", 2},
    {"KALEIDON6", "KALEIDON5_Wave", "マルチウェーブ...", "KALEIDON6 マルチウェーブ...", 2},
    {"KALEIDON6", "KALEIDON5_Lens", "レンズ...", "KALEIDON6 レンズ...", 2},
}};

// Registration follows this order. `number` picks the slot: 0 goes to `selectionNotifier`, n to
// `notifiers[n - 1]`. For example, "AI Document Opened Notifier" with 4 lands in `notifiers[3]`.
const std::array<NotifierRegistration, 10> kNotifierRegistrations = {{
    {"AI Application Started Notifier", 1},
    {"AI Document Color Model Changed Notifier", 2},
    {"AI Application Shutdown Notifier", 9},
    {"AI Document Ruler Unit Changed Notifier", 3},
    {"AI Art Selection Changed Notifier", 0},
    {"ZvBT KALEIDON4 Internal Notifier", 7},
    {"AI Document Opened Notifier", 4},
    {"AI Document Closed Notifier", 5},
    {"AI Document Changed Notifier", 6},
    {"AI Art Symbol Set Detailed Change Notifier", 8},
}};

namespace {

constexpr int32_t kGroupOptions = 4;
constexpr int32_t kGroupMajor = 1;
constexpr int32_t kGroupMinor = 0;
// Appended to both the group name and the description of every current-format group.
constexpr char kEnding[] = " ver5 ";
constexpr char kLegacyEnding[] = " ver4.5 ";
// From this host major version on, the caller's suffix is appended to the legacy ending.
constexpr int32_t kLegacySuffixFromMajor = 16;
constexpr char kDescriptionPrefix[] = "KALEIDON6 ライブ ";
constexpr char kDefaultArtNamePrefix[] = "KALEIDON6: ";

constexpr char kMenuGroup[] = "OrvikGraphicsEng_Plugins_Gr_Name";
constexpr char kNearGroup[] = "Window Utilities";
constexpr int32_t kMenuGroupOptions = 3;
constexpr int32_t kMenuGroupOptionsAgain = 4;
constexpr char kSubmenu[] = "KALEIDON6_Gr";
constexpr char kSeparatorName[] = "KALEIDON_Separator";
constexpr char kSeparatorText[] = "-";
constexpr int32_t kSeparatorOptions = 4;
constexpr int32_t kFilterItemOptions = 1;

constexpr char kFilterCategory[] = "KALEIDON6";
constexpr char kFilterTitle[] = "フラクタル化...";
constexpr char kFilterName[] = "ZvBT Fractalize Filter";
constexpr int32_t kFilterMenuAction = 1;
constexpr int32_t kFilterMenuSelectionCriterion = 2;

constexpr int32_t kEffectPreferredInput = 7;

constexpr char kAnnotatorName[] = "KALEIDON4 Annotator";
constexpr char kNotifierName[] = "ZvBT_KALEIDON6_Plugin";

// The host's result is not looked at; the caller gets whatever handle was written, which is null
// if none was.
sdk::PluginGroupHandle AddGroup(sdk::PluginRef self, const std::string& name, const std::string& description) {
  const sdk::PluginGroupData data{kGroupMajor, kGroupMinor, description.c_str()};
  sdk::PluginGroupHandle group = nullptr;
  sPluginGroup->addPluginGroup(self, name.c_str(), &data, kGroupOptions, &group);
  return group;
}

// Throws through sdk::check, so it is called only inside FirstHostError lambdas.
sdk::MenuItemHandle AddMenuItem(sdk::PluginRef self, const char* name, const char* text, int32_t options) {
  const HostString itemText(text);
  sdk::MenuItemHandle item = nullptr;
  sdk::check(sMenu->addMenuItem(self, name, kSubmenu, itemText.handle(), options, &item));
  return item;
}

// Writes a length byte followed by at most 255 bytes, with no terminator. A 300-byte text is
// stored as 255 and then its first 255 bytes.
void SetLengthPrefixed(sdk::LengthPrefixedString& out, const std::string& text) {
  const std::size_t length = std::min<std::size_t>(text.size(), 255);
  out[0] = static_cast<unsigned char>(length);
  std::copy_n(text.begin(), length, out + 1);
}

}  // namespace

sdk::ErrorCode RegisterPluginGroups(sdk::PluginRef self) {
  for (const PGIndex index : kPGRegistrationOrder) {
    const PGFilterIdentity& filter = PGIdentity(index);
    // For example, the prefix plus the filter's feature name is converted by PlatformText, and
    // then " ver5 " is added.
    const std::string description = PlatformText(std::string(kDescriptionPrefix) + filter.featureName) + kEnding;
    gGlobals->groupHandles[index] = AddGroup(self, std::string(filter.groupPrefix) + kEnding, description);
    const std::string artName = PlatformText(std::string(kDefaultArtNamePrefix) + filter.title);
    // A failing default art name stops the loop, so later groups, the actions and the records are
    // not registered.
    if (const sdk::ErrorCode error = sPluginGroup->setDefaultArtName(gGlobals->groupHandles[index], artName.c_str())) {
      return error;
    }
  }
  for (const ActionDescription* action : PGActions()) {
    if (const sdk::ErrorCode error = RegisterAction(*action, self)) return error;
  }
  // Parameter records are allocated only after every group and action succeeded.
  return AllocatePGParamBlocks();
}

sdk::ErrorCode RegisterLegacyPluginGroups(sdk::PluginRef self, const char* suffix,
                                          sdk::PluginGroupHandle (&table)[kLegacyGroupCount]) {
  int32_t major = 0;
  int32_t minor = 0;
  int32_t revision = 0;
  sRuntime->getHostVersion(&major, &minor, &revision);
  std::string ending = kLegacyEnding;
  // With major 16 and suffix "X" the ending is " ver4.5 X"; with major 15 it stays " ver4.5 ".
  if (major >= kLegacySuffixFromMajor) ending += suffix;
  for (const int entry : kLegacyRegistrationOrder) {
    const LegacyGroup& group = LegacyGroupMap[entry];
    std::string description = PlatformText(group.description);
    // Only groups flagged for it carry the ending in their description; every legacy group name
    // carries it.
    if (group.endingInDescription) description += ending;
    table[entry] = AddGroup(self, group.prefix + ending, description);
  }
  return sdk::kNoError;
}

sdk::ErrorCode AddMenus(sdk::PluginRef self) {
  return FirstHostError([&] {
    sdk::MenuGroupHandle group = nullptr;
    // The same group is added again at the end with different options; the second call overwrites
    // `group`.
    sdk::check(sMenu->addMenuGroup(kMenuGroup, kMenuGroupOptions, kNearGroup, &group));
    const HostString submenuText("KALEIDON6");
    sdk::MenuItemHandle submenuItem = nullptr;
    sdk::check(sMenu->addMenuItem(self, kSubmenu, kMenuGroup, submenuText.handle(), 0, &submenuItem));
    sdk::MenuGroupHandle submenu = nullptr;
    sdk::check(sMenu->addSubMenuGroup(kSubmenu, 0, submenuItem, &submenu));

    gGlobals->editLiveItem = AddMenuItem(self, "KALEIDON_Menu_ShowPanel", "選択Liveオブジェクトの編集", 0);
    AddMenuItem(self, kSeparatorName, kSeparatorText, kSeparatorOptions);
    for (int index = 0; index < kPGCount; ++index) {
      char name[32];
      // Item names are numbered with two digits, so index 3 becomes "KALEIDON6_03".
      std::snprintf(name, sizeof name, "KALEIDON6_%02d", index);
      gGlobals->pgMenuItems[index] = AddMenuItem(self, name, PGTitles[index], kFilterItemOptions);
    }
    AddMenuItem(self, kSeparatorName, kSeparatorText, kSeparatorOptions);
    gGlobals->prefsItem = AddMenuItem(self, "KALEIDON_Menu_Prefs", "環境設定...", 0);
    gGlobals->helpItem = AddMenuItem(self, "KALEIDON_Menu_Help", "ヘルプ", 0);

    sdk::check(sMenu->addMenuGroup(kMenuGroup, kMenuGroupOptionsAgain, kNearGroup, &group));
    // No path-generator filter is current once the menus exist.
    gGlobals->currentPG = kNoPG;
  });
}

sdk::ErrorCode AddFilters(sdk::PluginRef self) {
  return FirstHostError([&] {
    sdk::FilterData data{};
    // Category and title are converted for the platform, then stored length-prefixed in the filter
    // data.
    SetLengthPrefixed(data.category, PlatformText(kFilterCategory));
    SetLengthPrefixed(data.title, PlatformText(kFilterTitle));
    sdk::check(sFilter->addFilter(self, kFilterName, &data, 0, &gGlobals->filterHandles[0]));
    // The count is raised only after addFilter succeeded, so a failure leaves it at its previous
    // value.
    gGlobals->filterCount = 1;
    sdk::MenuItemHandle item = nullptr;
    sdk::check(sFilter->getFilterMenuItem(gGlobals->filterHandles[0], &item));
    sdk::MenuUpdateCriteria criteria;
    criteria.selected = kFilterMenuSelectionCriterion;
    sdk::check(sMenu->updateItemAutomatically(item, kFilterMenuAction, &criteria));
  });
}

sdk::ErrorCode AddLiveEffects(sdk::PluginRef self) {
  // The count is reset first and then raised only after an effect and its menu item both succeed.
  // A failure at index 2 leaves it at 2.
  gGlobals->effectCount = 0;
  return FirstHostError([&] {
    for (std::size_t index = 0; index < kEffectRegistrations.size(); ++index) {
      const EffectRegistration& row = kEffectRegistrations[index];
      const std::string category = PlatformText(row.category);
      const std::string menuTitle = PlatformText(row.menuTitle);
      const std::string effectTitle = PlatformText(row.effectTitle);
      sdk::LiveEffectData data;
      data.self = self;
      data.name = row.name;
      // The title points into a string local to this iteration, which stays alive through the
      // addLiveEffect call.
      data.title = effectTitle.c_str();
      data.preferredInput = kEffectPreferredInput;
      data.styleFilterFlags = row.styleFilterFlags;
      sdk::check(sLiveEffect->addLiveEffect(&data, &gGlobals->effectHandles[index]));
      const sdk::LiveEffectMenuData menu{category.c_str(), menuTitle.c_str()};
      sdk::check(sLiveEffect->addLiveEffectMenuItem(gGlobals->effectHandles[index], row.name, &menu, 0));
      gGlobals->effectCount = static_cast<int32_t>(index + 1);
    }
  });
}

sdk::ErrorCode AddAnnotator(sdk::PluginRef self) {
  // Any exception other than a host error that leaves FirstHostError is answered as kUnexpected.
  try {
    return FirstHostError([&] {
      sdk::check(sAnnotator->addAnnotator(self, kAnnotatorName, &gGlobals->annotator));
      sdk::check(sAnnotator->setAnnotatorActive(gGlobals->annotator, false));
    });
  } catch (...) {
    return sdk::kUnexpected;
  }
}

sdk::ErrorCode AddNotifiers(sdk::PluginRef self, sdk::NotifierHandle (&notifiers)[9]) {
  for (const NotifierRegistration& notifier : kNotifierRegistrations) {
    // The slot is chosen by reference, so addNotifier writes the handle straight into the global
    // or the caller's array.
    sdk::NotifierHandle& slot = notifier.number == 0 ? gGlobals->selectionNotifier : notifiers[notifier.number - 1];
    if (const sdk::ErrorCode error = sNotifier->addNotifier(self, kNotifierName, notifier.type, &slot)) return error;
  }
  return sdk::kNoError;
}

}  // namespace kaleidon
