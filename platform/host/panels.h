// The host's floating panels and their flyout menus, as plug-ins made them. A panel's platform
// window is a top-level window of the window layer (captioned with the panel's title) in which the
// plug-in puts its views; one panel unit is one pixel. New panels
// appear at the workspace origin; positions given to move are relative to it. Handles are the
// records' addresses.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/host/handle_records.h"
#include "platform/sdk/suites/panel.h"
#include "platform/win/types.h"

namespace host {

struct FlyoutItemRecord {
  int32_t id = 0;
  std::string text;  // UTF-8; empty for a separator
  bool separator = false;
  bool enabled = true;
};

struct FlyoutMenuRecord {
  std::vector<FlyoutItemRecord> items;
  bool destroyed = false;

  FlyoutItemRecord* item(int32_t id);
};

struct PanelRecord {
  std::string id;
  std::string title;
  int32_t stateCount = 0;
  sdk::PanelSize creationMinimum;
  bool resizable = false;
  sdk::FlyoutMenuHandle flyoutMenu = nullptr;
  void* userData = nullptr;
  int32_t lightIconId = 0;
  int32_t darkIconId = 0;
  // Set by the plug-in after creation; until then the creation minimum holds.
  std::optional<sdk::PanelSize> minimumSize, preferredUnconstrained, preferredConstrained, maximumSize;
  bool docked = true;
  bool flyoutDimmed = false;
  sdk::PanelFlyoutMenuProc flyoutProc = nullptr;
  sdk::PanelSizeChangedProc sizeChangedProc = nullptr;
  win::Window window = nullptr;
  bool destroyed = false;
};

class Panels {
 public:
  // Where new panels appear on the screen: (0, 0) of the workspace.
  static constexpr win::Point kWorkspaceOrigin{48, 96};
  static constexpr double kPixelsPerPanelUnit = 1.0;

  Panels() = default;
  ~Panels();
  Panels(const Panels&) = delete;
  Panels& operator=(const Panels&) = delete;

  sdk::FlyoutMenuHandle createFlyoutMenu();
  // Null for a handle never handed out or destroyed.
  FlyoutMenuRecord* findFlyoutMenu(sdk::FlyoutMenuHandle menu);
  const FlyoutMenuRecord* findFlyoutMenu(sdk::FlyoutMenuHandle menu) const;

  // kBadParameter when `id` names a panel that exists.
  sdk::ErrorCode create(const std::string& id, std::string title, int32_t stateCount, sdk::PanelSize minimum,
                        bool resizable, sdk::FlyoutMenuHandle flyoutMenu, void* userData, sdk::PanelHandle* panel);
  // Destroys the platform window and the views in it.
  void destroy(sdk::PanelHandle panel);
  PanelRecord* find(sdk::PanelHandle panel);
  const PanelRecord* find(sdk::PanelHandle panel) const;
  // The live panel with this id, or null.
  sdk::PanelHandle byId(const std::string& id) const;
  std::vector<sdk::PanelHandle> livePanels() const;

  bool shown(const PanelRecord& panel) const;
  void show(PanelRecord& panel, bool show);
  sdk::PanelSize size(const PanelRecord& panel) const;
  // Clamped to the panel's minimum and maximum sizes.
  void setSize(PanelRecord& panel, sdk::PanelSize size);
  void setTitle(PanelRecord& panel, std::string title);
  void move(PanelRecord& panel, sdk::IntPoint position);
  // The panel's position in the workspace.
  sdk::IntPoint position(const PanelRecord& panel) const;

  // --- What the user does
  // The user picks an enabled item of the panel's flyout menu: the panel's flyout callback runs.
  // False when the flyout button is dimmed or the item is missing, disabled or a separator.
  bool chooseFlyoutItem(sdk::PanelHandle panel, int32_t itemId);
  // The user drags the panel's edge: the size within its limits, then the size callback.
  void resizeByUser(sdk::PanelHandle panel, sdk::PanelSize size);
  // The user drags the panel by its title to a point of the screen.
  void moveByUser(sdk::PanelHandle panel, win::Point screenPoint);

  // Destroys what the plug-in left (at its shut-down) and answers the ids of those panels.
  std::vector<std::string> destroyAll();

  // Every live panel: id, title, shown, position, size, limits, icons, docking and its flyout items.
  nlohmann::json toJson() const;

 private:
  HandleRecords<PanelRecord, sdk::PanelHandle> panels_;
  HandleRecords<FlyoutMenuRecord, sdk::FlyoutMenuHandle> flyoutMenus_;
};

}  // namespace host
