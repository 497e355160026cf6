// The three floating host panels that the panel controllers share (tool options, path-generator
// filter, help): made once by the first controller of each kind and kept until shut-down, each
// placed where the user left it in the previous session (the host preference "Location" under the
// panel's key).
#pragma once

#include <cstdint>

#include "platform/sdk/types.h"

namespace kaleidon {

constexpr char kToolPanelKey[] = "__ZvBT_KALEIDON4Tool_v46_PrefsPrefix__";
constexpr char kPGPanelKey[] = "__ZvBT_KALEIDON4PG_v46_PrefsPrefix__";
constexpr char kHelpPanelKey[] = "__ZvBT_KALEIDON4Help_v46_PrefsPrefix__";
constexpr char kPanelLocationSuffix[] = "Location";
constexpr int32_t kPanelIconId = 19000;
constexpr int32_t kPanelDarkIconId = 19100;

// Makes the flyout menu (with the preset items' frame when `withPresets`, always the about item)
// and the panel titled "KALEIDON6" with id `key`, sets its icons and moves it to the stored
// position (or the next cascade position). Answers the first error of the flyout or panel
// creation; the handles made so far are set. Throws sdk::HostError for an item text the host
// cannot take as a string.
sdk::ErrorCode CreateSharedPanel(sdk::PanelHandle& panel, sdk::FlyoutMenuHandle& flyoutMenu, bool withPresets,
                                 const char* key);
// Stores the panel's position under `key` (the cascade position for one that would be off the
// screen), hides it and destroys it and its flyout menu; both handles are cleared.
sdk::ErrorCode DestroySharedPanel(sdk::PanelHandle& panel, sdk::FlyoutMenuHandle& flyoutMenu, const char* key);

// The callbacks of every shared panel, acting on the controller attached last. The flyout: the
// about box; for a controller with a record, the preset editor, or the default setting (item 1)
// or user preset itemId - 7 loaded into the record, shown, with the manager owned meanwhile. The
// size: at or above the smallest size, the view grows by the change since the size last followed.
void SharedPanelFlyoutMenuProc(sdk::PanelHandle panel, int32_t itemId);
void SharedPanelSizeChangedProc(sdk::PanelHandle panel);

}  // namespace kaleidon
