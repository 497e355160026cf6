// The controllers: the root of every feature's logic, the base of those whose view lives in one of
// the shared floating host panels, and the base of those that run a modal dialog. Also the side of
// the plug-in object that owns them: the one tool controller, the one path-generator controller,
// the help controller, the three shared panels and the preset manager.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "controllers/preset_manager.h"
#include "platform/sdk/types.h"
#include "platform/win/types.h"
#include "presets/records/record_common.h"

namespace mfc {
class CWnd;
}

namespace kaleidon {

class KALEIDON4Ctrlr {
 public:
  KALEIDON4Ctrlr() = default;
  // Virtual: the plug-in deletes its controllers through their bases. The preset manager forgets
  // a controller that owned it.
  virtual ~KALEIDON4Ctrlr();
  KALEIDON4Ctrlr(const KALEIDON4Ctrlr&) = delete;
  KALEIDON4Ctrlr& operator=(const KALEIDON4Ctrlr&) = delete;

  // Replaces the user-preset items of the controller's preset menu by these names (UTF-8).
  virtual void RebuildPresetMenu(std::span<const std::string> presetNames) {}
  // Loads preset `presetIndex` (-2 default, -1 last setting, 0.. user presets) into the view.
  virtual void ApplyPreset(PresetIndex presetIndex) {}

  mfc::CWnd* view = nullptr;  // the controller's window object; null without one
  PresetManager* presetManager = nullptr;
  ParamsHeader* currentRecord = nullptr;  // the record the view shows; null until bound
  int32_t result = 0;
};

// The flyout menu items of a shared panel, by id. The preset items (ids 7, 8, ...) stand between
// the separators 4 and 5; a panel made without preset items has only the about item.
enum FlyoutItemId : int32_t {
  kFlyoutDefaultSetting = 1,  // "初期設定"
  kFlyoutSeparator1 = 2,
  kFlyoutEditPresets = 3,  // "プリセットを編集..."
  kFlyoutSeparator2 = 4,
  kFlyoutSeparator3 = 5,
  kFlyoutAbout = 6,  // "このプラグインについて..."
  kFlyoutFirstPreset = 7,
};

struct ViewSize {
  double width = 0;
  double height = 0;
};

class KALEIDON4PanelCtrlr;

// The panel's size in pixels that its size-changed callback follows: the view grows and shrinks
// with the panel down to the smallest size.
struct PanelPixelSizes {
  int32_t lastWidth = 0;
  int32_t lastHeight = 0;
  int32_t minWidth = 0;
  int32_t minHeight = 0;
};

// One shared floating panel and its flyout menu, made by the first controller of its kind, and
// what the panel's callbacks act on: the controller attached last and the sizes it follows.
struct SharedPanel {
  sdk::PanelHandle panel = nullptr;
  sdk::FlyoutMenuHandle flyoutMenu = nullptr;
  KALEIDON4PanelCtrlr* attached = nullptr;
  PanelPixelSizes sizes;
};

// A controller whose view is the content of a shared host panel. The tool, path-generator and
// help controllers share the panel's making, the view's attachment and the panel's callbacks
// (shared_panels.cpp); they differ in the title, the sizes and what the callbacks show.
class KALEIDON4PanelCtrlr : public KALEIDON4Ctrlr {
 public:
  // Removes the previous preset items, enables every item but the about item and inserts one item
  // per name (ids from 7, before separator 5). Throws sdk::HostError for a name the host cannot
  // take as a string.
  void RebuildPresetMenu(std::span<const std::string> presetNames) override;
  // Enables or disables every flyout item but the about item, which stays usable.
  void EnableFlyoutItems(bool enable);
  // Whether the panel is shown; false without a panel or when the host cannot tell.
  bool PanelShown() const;

  // Called by a view whose window went without DetachView (the host destroyed the panel): the
  // controller lets go of it.
  void ForgetView(mfc::CWnd* gone);
  // What the panel's callbacks ask of the controller attached last: its view shows the record
  // again after a preset chosen in the flyout; its view grows by (dx, dy) pixels with the panel.
  virtual void ShowFlyoutPreset() {}
  virtual void ResizeViewBy(int32_t dx, int32_t dy) {}

  sdk::PanelHandle panel = nullptr;
  sdk::FlyoutMenuHandle flyoutMenu = nullptr;
  ViewSize minViewSize;  // in panel units
  ViewSize maxViewSize;
  SharedPanel* sharedPanel = nullptr;  // the plug-in's record of the panel, once taken

 protected:
  // Takes the plug-in's shared panel, made first when there is none (with preset items when
  // `withPresets`, at the position stored under `key`); what a failed making left goes again.
  // Answers the host's error.
  sdk::ErrorCode TakeSharedPanel(SharedPanel& shared, bool withPresets, const char* key);
  // Puts the view into the panel: the title (none keeps the panel's), the preset items, the
  // callbacks, the view's size as the panel's smallest and twice that as its largest, shown, the
  // keyboard hook. Throws sdk::HostError when the title cannot be made.
  void AttachView(const char* title);
  // The callbacks let go of the controller; the view leaves the panel and its window is destroyed.
  void DetachView();
};

// The menu whose first popup a dialog's flyout button shows, and its commands. The preset items
// stand between the two separators after "プリセットを編集...".
constexpr int32_t kDialogFlyoutMenuId = 822;
enum DialogFlyoutCommand : int32_t {
  kCommandDefaultSetting = 40036,  // "初期設定"
  kCommandEditPresets = 40037,     // "プリセットを編集..."
  kCommandAbout = 40038,           // "このプラグインについて..."
  kCommandFirstPreset = 40039,     // user preset i is kCommandFirstPreset + i
};

// A controller of a modal dialog; the dialog is its view. The preset menu of such a dialog is the
// popup of its flyout button.
class KALEIDON4DialogCtrlr : public KALEIDON4Ctrlr {
 public:
  // Replaces the preset items of the open dialog's flyout popup (all but its first four and last
  // two items) by one item per name, from position 4 with the commands from kCommandFirstPreset;
  // a name longer than 255 UTF-16 units is cut to whole characters. Nothing while no dialog has
  // its menu.
  void RebuildPresetMenu(std::span<const std::string> presetNames) override;

  // The menu kDialogFlyoutMenuId that the open dialog loaded and owns; null while none is open.
  win::Menu flyoutMenu = nullptr;
};

class PGCtrlr;

// The plug-in object as its controllers and their views see it. It owns the controllers, the
// shared panels and the preset manager; there is one, for as long as the plug-in object lives.
class ControllerOwner {
 public:
  ControllerOwner();
  virtual ~ControllerOwner();
  ControllerOwner(const ControllerOwner&) = delete;
  ControllerOwner& operator=(const ControllerOwner&) = delete;

  // Opens the path-generator panel on filter `index` (a PGIndex); with `toggle` the menu item of
  // the filter whose panel is shown hides or shows it again.
  virtual sdk::ErrorCode ShowPGPanel(int16_t index, bool toggle) = 0;
  // Opens the help panel on `helpRow` of the global record (when not negative).
  virtual sdk::ErrorCode ShowHelpPanel(bool toggle) = 0;
  // Opens, without toggling, the path-generator panel of the filter whose live objects are
  // selected, after offering to convert live objects of the previous format; nothing when none is.
  virtual sdk::ErrorCode ShowSelectedLiveObjectPanel() = 0;

  std::unique_ptr<PresetManager> presetManager;
  SharedPanel toolPanel;
  SharedPanel pgPanel;
  SharedPanel helpPanel;
  KALEIDON4PanelCtrlr* toolCtrlr = nullptr;  // the one tool controller, or null
  PGCtrlr* pgCtrlr = nullptr;                // the one path-generator controller, or null
  KALEIDON4PanelCtrlr* helpCtrlr = nullptr;  // from the first use of help to shut-down
};

// The plug-in object while it lives, else null.
ControllerOwner* CurrentControllerOwner();

}  // namespace kaleidon
