/*
 * Implements the flyout menu suite on menu records kept in the host's panel registry. Items live
 * in a vector in display order, each with an int id that place keeps unique within a menu.
 * Insertion and removal find an item by id, then turn the returned pointer back into a vector
 * position. Destroying a menu empties it and flags the record.
 */
#include "platform/host/suites/panel_flyout_menu.h"

#include <algorithm>

#include "platform/host/app.h"

namespace host {
namespace {

// Returns null when no host is running or the handle is unknown, and callers turn that into
// kBadHandle.
FlyoutMenuRecord* findMenu(sdk::FlyoutMenuHandle menu) {
  HostApp* app = HostApp::current();
  return app != nullptr ? app->panels().findFlyoutMenu(menu) : nullptr;
}

const std::string* findText(sdk::HostStringHandle text) {
  HostApp* app = HostApp::current();
  return app != nullptr ? app->strings().find(text) : nullptr;
}

sdk::ErrorCode create(sdk::FlyoutMenuHandle* menu) {
  HostApp* app = HostApp::current();
  if (app == nullptr || menu == nullptr) return sdk::kBadParameter;
  *menu = app->panels().createFlyoutMenu();
  return sdk::kNoError;
}

sdk::ErrorCode destroy(sdk::FlyoutMenuHandle menu) {
  FlyoutMenuRecord* record = findMenu(menu);
  if (record == nullptr) return sdk::kBadHandle;
  // The record is flagged here, not removed from the registry.
  record->items.clear();
  record->destroyed = true;
  return sdk::kNoError;
}

// Puts the item before `before` (at the end when null); kBadParameter for an id in use.
sdk::ErrorCode place(FlyoutMenuRecord& menu, const FlyoutItemRecord* before, FlyoutItemRecord item) {
  // The duplicate check runs before any insert, so on failure the menu is unchanged.
  if (menu.item(item.id) != nullptr) return sdk::kBadParameter;
  // before must point into menu.items, and its offset from data() gives the index; for example,
  // the third item gives begin() + 2. The pointer is converted before insert, because insert may
  // reallocate and invalidate it.
  const auto at = before != nullptr ? menu.items.begin() + (before - menu.items.data()) : menu.items.end();
  menu.items.insert(at, std::move(item));
  return sdk::kNoError;
}

sdk::ErrorCode appendItem(sdk::FlyoutMenuHandle menu, int32_t id, sdk::HostStringHandle text) {
  FlyoutMenuRecord* record = findMenu(menu);
  const std::string* itemText = findText(text);
  // Both lookups run before either result is checked, and either one missing gives kBadHandle.
  if (record == nullptr || itemText == nullptr) return sdk::kBadHandle;
  return place(*record, nullptr, {id, *itemText});
}

sdk::ErrorCode appendSeparator(sdk::FlyoutMenuHandle menu, int32_t id) {
  FlyoutMenuRecord* record = findMenu(menu);
  if (record == nullptr) return sdk::kBadHandle;
  // A separator is an item with empty text and its third field set to true. It takes an id like
  // any other item, so its id can clash with an item's.
  return place(*record, nullptr, {id, "", true});
}

sdk::ErrorCode insertItem(sdk::FlyoutMenuHandle menu, int32_t beforeId, int32_t id, sdk::HostStringHandle text) {
  FlyoutMenuRecord* record = findMenu(menu);
  const std::string* itemText = findText(text);
  if (record == nullptr || itemText == nullptr) return sdk::kBadHandle;
  const FlyoutItemRecord* before = record->item(beforeId);
  // An unknown beforeId gives kNotFound rather than falling back to an append.
  if (before == nullptr) return sdk::kNotFound;
  return place(*record, before, {id, *itemText});
}

sdk::ErrorCode removeItem(sdk::FlyoutMenuHandle menu, int32_t id) {
  FlyoutMenuRecord* record = findMenu(menu);
  if (record == nullptr) return sdk::kBadHandle;
  const FlyoutItemRecord* item = record->item(id);
  if (item == nullptr) return sdk::kNotFound;
  // This uses the same pointer-to-index conversion as place, and later items shift down by one.
  record->items.erase(record->items.begin() + (item - record->items.data()));
  return sdk::kNoError;
}

sdk::ErrorCode countItems(sdk::FlyoutMenuHandle menu, int32_t* count) {
  FlyoutMenuRecord* record = findMenu(menu);
  // A null count is reported as kBadHandle here, not kBadParameter.
  if (record == nullptr || count == nullptr) return sdk::kBadHandle;
  *count = static_cast<int32_t>(record->items.size());
  return sdk::kNoError;
}

sdk::ErrorCode enableItem(sdk::FlyoutMenuHandle menu, int32_t id, bool enable) {
  FlyoutMenuRecord* record = findMenu(menu);
  if (record == nullptr) return sdk::kBadHandle;
  FlyoutItemRecord* item = record->item(id);
  if (item == nullptr) return sdk::kNotFound;
  // Separators can also be enabled or disabled, since they are found by id like ordinary items.
  item->enabled = enable;
  return sdk::kNoError;
}

constexpr sdk::PanelFlyoutMenuSuite kPanelFlyoutMenuSuite{create,     destroy,    appendItem, appendSeparator,
                                           insertItem, removeItem, countItems, enableItem};

}  // namespace

const sdk::PanelFlyoutMenuSuite& panelFlyoutMenuSuiteTable() { return kPanelFlyoutMenuSuite; }

}  // namespace host
