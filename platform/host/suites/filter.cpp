/*
 * Registers plug-in filters with the running host. addFilter copies the filter's name, category,
 * title and options into a FilterRecord, adds a menu item for it and stores the record with the
 * host's effects, whose handle goes back to the plug-in. getFilterMenuItem later finds that record
 * by handle to return its menu item.
 */
#include "platform/host/suites/filter.h"

#include "platform/host/suites/plugin_host.h"
#include "platform/host/utf.h"

namespace host {
namespace {

// The first byte is the length and the characters follow, so no terminator is read. For example,
// {3,'A','r','t'} gives "Art".
std::string textOf(const sdk::LengthPrefixedString& text) {
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

sdk::ErrorCode addFilter(sdk::PluginRef self, const char* name, const sdk::FilterData* data, int32_t options,
                         sdk::FilterHandle* filter) {
  HostApp* app = hostOfPlugin(self);
  if (app == nullptr || name == nullptr || *name == '\0' || data == nullptr || filter == nullptr) {
    return sdk::kBadParameter;
  }
  FilterRecord record;
  record.name = name;
  record.category = textOf(data->category);
  record.title = textOf(data->title);
  record.options = options;
  // The menu item is made before the record is stored so that the record can keep it; the item
  // shows the title after platformTextForDisplay.
  record.menuItem = app->menus().addFilterItem(name, platformTextForDisplay(record.title));
  *filter = app->effects().addFilter(std::move(record));
  return sdk::kNoError;
}

sdk::ErrorCode getFilterMenuItem(sdk::FilterHandle filter, sdk::MenuItemHandle* item) {
  // The call carries no plug-in reference, so it uses the current host; an unknown filter handle
  // gives kBadHandle.
  HostApp* app = HostApp::current();
  if (app == nullptr || item == nullptr) return sdk::kBadParameter;
  const FilterRecord* record = app->effects().findFilter(filter);
  if (record == nullptr) return sdk::kBadHandle;
  *item = record->menuItem;
  return sdk::kNoError;
}

constexpr sdk::FilterSuite kFilterSuite{addFilter, getFilterMenuItem};

}  // namespace

const sdk::FilterSuite& filterSuiteTable() { return kFilterSuite; }

}  // namespace host
