/*
 * Manages plug-in panels as top-level platform windows plus their flyout menus. Both panels and
 * menus are kept in HandleRecords, and a destroyed flag hides retired entries, so old handles
 * resolve to null instead of dangling. Size and position are read back from the window itself
 * rather than stored, converting between panel units and pixels and between workspace and screen
 * coordinates. The user-action methods check the panel's flags first, then call the plug-in's
 * callbacks.
 */
#include "platform/host/panels.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/win/text.h"
#include "platform/win/window.h"

namespace host {
namespace {

constexpr char16_t kPanelClassName[] = u"KaleidonHostPanel";

// A panel's close box hides it; the panel stays for the plug-in.
win::LResult panelWindowProc(win::Window w, uint32_t message, win::WParam wp, win::LParam lp) {
  // Hiding instead of letting the default close destroy the window keeps the window and the
  // plug-in's views alive.
  if (message == win::msg::Close) {
    win::showWindow(w, win::Show::Hide);
    return 0;
  }
  return win::defWindowProc(w, message, wp, lp);
}

// Rounds to the nearest pixel: 100.4 units becomes 100 pixels at the current scale of 1.0.
int32_t toPixels(double units) { return static_cast<int32_t>(std::lround(units * Panels::kPixelsPerPanelUnit)); }

nlohmann::json sizeJson(const sdk::PanelSize& size) { return {size.width, size.height}; }
nlohmann::json optionalSizeJson(const std::optional<sdk::PanelSize>& size) {
  // A limit the plug-in never set serializes as JSON null.
  return size ? sizeJson(*size) : nlohmann::json(nullptr);
}

}  // namespace

FlyoutItemRecord* FlyoutMenuRecord::item(int32_t id) {
  auto it = std::find_if(items.begin(), items.end(), [id](const FlyoutItemRecord& item) { return item.id == id; });
  return it == items.end() ? nullptr : &*it;
}

Panels::~Panels() { destroyAll(); }

sdk::FlyoutMenuHandle Panels::createFlyoutMenu() { return flyoutMenus_.add({}); }

FlyoutMenuRecord* Panels::findFlyoutMenu(sdk::FlyoutMenuHandle menu) {
  FlyoutMenuRecord* record = flyoutMenus_.find(menu);
  // Destroyed menus stay stored, so this check is what makes their handles invalid.
  return record != nullptr && !record->destroyed ? record : nullptr;
}

const FlyoutMenuRecord* Panels::findFlyoutMenu(sdk::FlyoutMenuHandle menu) const {
  return const_cast<Panels*>(this)->findFlyoutMenu(menu);
}

sdk::ErrorCode Panels::create(const std::string& id, std::string title, int32_t stateCount, sdk::PanelSize minimum,
                              bool resizable, sdk::FlyoutMenuHandle flyoutMenu, void* userData,
                              sdk::PanelHandle* panel) {
  // Ids must be unique only among live panels, so a destroyed panel's id can be reused; a null
  // flyout menu is allowed.
  if (byId(id) != nullptr || (flyoutMenu != nullptr && findFlyoutMenu(flyoutMenu) == nullptr)) {
    return sdk::kBadParameter;
  }
  win::registerClass({kPanelClassName, panelWindowProc, win::rgb(240, 240, 240), true});
  // The initial rectangle has its corner at the workspace origin and the minimum size: a minimum
  // of 200x150 gives (48,96)-(248,246).
  const win::Window window =
      win::createWindow({kPanelClassName, win::utf16(title), win::style::Popup | win::style::Caption | win::style::ClipChildren,
                         {kWorkspaceOrigin.x, kWorkspaceOrigin.y, kWorkspaceOrigin.x + toPixels(minimum.width),
                          kWorkspaceOrigin.y + toPixels(minimum.height)}});
  if (window == nullptr) return sdk::kUnexpected;
  PanelRecord record;
  record.id = id;
  record.title = std::move(title);
  record.stateCount = stateCount;
  record.creationMinimum = minimum;
  record.resizable = resizable;
  record.flyoutMenu = flyoutMenu;
  record.userData = userData;
  record.window = window;
  *panel = panels_.add(std::move(record));
  return sdk::kNoError;
}

void Panels::destroy(sdk::PanelHandle panel) {
  PanelRecord* record = find(panel);
  if (record == nullptr) return;
  // The record is kept and only marked, so find and byId then treat the handle as gone.
  record->destroyed = true;
  // The window may already be gone, so it is destroyed only if it still exists.
  if (win::isWindow(record->window)) win::destroyWindow(record->window);
  record->window = nullptr;
}

PanelRecord* Panels::find(sdk::PanelHandle panel) {
  PanelRecord* record = panels_.find(panel);
  return record != nullptr && !record->destroyed ? record : nullptr;
}

const PanelRecord* Panels::find(sdk::PanelHandle panel) const { return const_cast<Panels*>(this)->find(panel); }

sdk::PanelHandle Panels::byId(const std::string& id) const {
  for (const PanelRecord& record : panels_)
    if (!record.destroyed && record.id == id) return panels_.handleOf(record);
  return nullptr;
}

std::vector<sdk::PanelHandle> Panels::livePanels() const {
  std::vector<sdk::PanelHandle> live;
  for (const PanelRecord& record : panels_)
    if (!record.destroyed) live.push_back(panels_.handleOf(record));
  return live;
}

bool Panels::shown(const PanelRecord& panel) const { return win::isWindowVisible(panel.window); }

void Panels::show(PanelRecord& panel, bool show) {
  win::showWindow(panel.window, show ? win::Show::ShowNoActivate : win::Show::Hide);
}

sdk::PanelSize Panels::size(const PanelRecord& panel) const {
  const win::Rect rect = win::windowRect(panel.window);
  return {rect.width() / kPixelsPerPanelUnit, rect.height() / kPixelsPerPanelUnit};
}

void Panels::setSize(PanelRecord& panel, sdk::PanelSize size) {
  // A minimum set by the plug-in replaces the creation minimum.
  const sdk::PanelSize minimum = panel.minimumSize.value_or(panel.creationMinimum);
  size.width = std::max(size.width, minimum.width);
  size.height = std::max(size.height, minimum.height);
  // The maximum is applied after the minimum, so it wins when the two conflict. With min 200x150,
  // max 400x300 and a request of 500x100, the result is 400x150.
  if (panel.maximumSize) {
    size.width = std::min(size.width, panel.maximumSize->width);
    size.height = std::min(size.height, panel.maximumSize->height);
  }
  win::setWindowPosition(panel.window, 0, 0, toPixels(size.width), toPixels(size.height),
                         win::position::NoMove | win::position::NoZOrder);
}

void Panels::setTitle(PanelRecord& panel, std::string title) {
  win::setWindowText(panel.window, win::utf16(title));
  panel.title = std::move(title);
}

void Panels::move(PanelRecord& panel, sdk::IntPoint position) {
  // The position is relative to the workspace origin: (10,20) puts the window's corner at screen
  // (58,116), and position reverses this.
  win::setWindowPosition(panel.window, kWorkspaceOrigin.x + position.h, kWorkspaceOrigin.y + position.v, 0, 0,
                         win::position::NoSize | win::position::NoZOrder);
}

sdk::IntPoint Panels::position(const PanelRecord& panel) const {
  const win::Rect rect = win::windowRect(panel.window);
  return {rect.left - kWorkspaceOrigin.x, rect.top - kWorkspaceOrigin.y};
}

bool Panels::chooseFlyoutItem(sdk::PanelHandle panel, int32_t itemId) {
  PanelRecord* record = find(panel);
  // A dimmed flyout button blocks every item, before the menu is even looked up.
  if (record == nullptr || record->flyoutDimmed) return false;
  FlyoutMenuRecord* menu = findFlyoutMenu(record->flyoutMenu);
  const FlyoutItemRecord* item = menu != nullptr ? menu->item(itemId) : nullptr;
  if (item == nullptr || item->separator || !item->enabled) return false;
  // Without a callback the choice still counts as accepted and returns true.
  if (record->flyoutProc != nullptr) record->flyoutProc(panel, itemId);
  return true;
}

void Panels::resizeByUser(sdk::PanelHandle panel, sdk::PanelSize size) {
  PanelRecord* record = find(panel);
  // A non-resizable panel ignores the drag entirely, and no callback runs.
  if (record == nullptr || !record->resizable) return;
  setSize(*record, size);
  // The callback runs after the clamped size is applied, so it sees the final size.
  if (record->sizeChangedProc != nullptr) record->sizeChangedProc(panel);
}

void Panels::moveByUser(sdk::PanelHandle panel, win::Point screenPoint) {
  PanelRecord* record = find(panel);
  if (record == nullptr) return;
  // Takes screen coordinates directly, not workspace ones, and undocks the panel.
  record->docked = false;
  win::setWindowPosition(record->window, screenPoint.x, screenPoint.y, 0, 0,
                         win::position::NoSize | win::position::NoZOrder);
}

std::vector<std::string> Panels::destroyAll() {
  std::vector<std::string> left;
  // The live list is taken up front, and each id is read before destroy marks its record.
  for (sdk::PanelHandle panel : livePanels()) {
    left.push_back(find(panel)->id);
    destroy(panel);
  }
  return left;
}

nlohmann::json Panels::toJson() const {
  nlohmann::json all = nlohmann::json::array();
  for (sdk::PanelHandle handle : livePanels()) {
    const PanelRecord& panel = *find(handle);
    nlohmann::json items = nlohmann::json::array();
    // A panel with no menu, or one whose menu was destroyed, gets an empty flyout list.
    if (const FlyoutMenuRecord* menu = findFlyoutMenu(panel.flyoutMenu)) {
      for (const FlyoutItemRecord& item : menu->items) {
        items.push_back(item.separator ? nlohmann::json{{"id", item.id}, {"separator", true}}
                                       : nlohmann::json{{"id", item.id}, {"text", item.text}, {"enabled", item.enabled}});
      }
    }
    const sdk::IntPoint at = position(panel);
    all.push_back({{"id", panel.id},
                   {"title", panel.title},
                   {"shown", shown(panel)},
                   {"position", {at.h, at.v}},
                   {"size", sizeJson(size(panel))},
                   {"minimumSize", optionalSizeJson(panel.minimumSize)},
                   {"maximumSize", optionalSizeJson(panel.maximumSize)},
                   {"icons", {panel.lightIconId, panel.darkIconId}},
                   {"docked", panel.docked},
                   {"flyoutDimmed", panel.flyoutDimmed},
                   {"flyout", items}});
  }
  return all;
}

}  // namespace host
