// The three floating host panels that the panel controllers share (tool options, path-generator
// filter, help): made once by the first controller of each kind and kept until shut-down, each
// placed where the user left it in the previous session (the host preference "Location" under the
// panel's key).
#pragma once

#include <cstdint>
#include <functional>

#include "platform/mfc/mfc.h"
#include "platform/sdk/suites/panel.h"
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

class KALEIDON4PanelCtrlr;

// The panel's size in pixels that its size-changed callback follows: the view grows and shrinks
// with the panel down to the smallest size.
struct PanelPixelSizes {
  int32_t lastWidth = 0;
  int32_t lastHeight = 0;
  int32_t minWidth = 0;
  int32_t minHeight = 0;
};

// Makes the view's size (kept in the controller, in panel units) the panel's smallest, preferred
// and constrained size and twice that its largest.
void SizePanelToView(KALEIDON4PanelCtrlr& controller, mfc::CWnd* view);
// Starts `sizes` at the view's size, installs `sizeChanged`, and shows the panel at that size.
void ShowPanelAtViewSize(KALEIDON4PanelCtrlr& controller, PanelPixelSizes& sizes,
                         sdk::PanelSizeChangedProc sizeChanged);
// The work of a size-changed callback: at or above the smallest size, `resizeBy` gets the change
// since the size last followed, and then that size is kept.
void FollowPanelSize(sdk::PanelHandle panel, PanelPixelSizes& sizes,
                     const std::function<void(int32_t dx, int32_t dy)>& resizeBy);

}  // namespace kaleidon
