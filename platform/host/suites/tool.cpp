/*
 * Implements the tool suite over the host's tool registry. Plugins register tools, look up a
 * tool's number by name, and read or change the selected tool. Registration finds the host through
 * the calling plugin. The other entries use HostApp::current().
 */
#include "platform/host/suites/tool.h"

#include "platform/host/suites/plugin_host.h"
#include "platform/host/user_events.h"

namespace host {
namespace {

sdk::ErrorCode addTool(sdk::PluginRef self, const char* name, const sdk::ToolData* data, int32_t options,
                       sdk::ToolHandle* tool) {
  HostApp* app = hostOfPlugin(self);
  if (app == nullptr || name == nullptr || *name == '\0' || data == nullptr || tool == nullptr) {
    return sdk::kBadParameter;
  }
  // Title and tooltip are handles into the host string table. An unknown handle gives kBadHandle
  // before anything is added.
  const std::string* title = app->strings().find(data->title);
  const std::string* tooltip = app->strings().find(data->tooltip);
  if (title == nullptr || tooltip == nullptr) return sdk::kBadHandle;
  ToolRecord record;
  record.name = name;
  record.title = *title;
  record.tooltip = *tooltip;
  record.lightIconId = data->lightIconId;
  record.darkIconId = data->darkIconId;
  record.options = options;
  record.trailingFlag = data->trailingFlag;
  // The registry places the tool by the group and toolset it is told to share, and writes the
  // handle. Its error code is returned as is.
  return app->tools().add(std::move(record), data->sameGroupAs, data->sameToolsetAs, tool);
}

sdk::ErrorCode getToolNumberFromName(const char* name, int32_t* number) {
  HostApp* app = HostApp::current();
  if (app == nullptr || name == nullptr || number == nullptr) return sdk::kBadParameter;
  const ToolRecord* record = app->tools().byName(name);
  if (record == nullptr) return sdk::kNotFound;
  *number = record->number;
  return sdk::kNoError;
}

sdk::ErrorCode getSelectedTool(sdk::ToolHandle* tool) {
  HostApp* app = HostApp::current();
  if (app == nullptr || tool == nullptr) return sdk::kBadParameter;
  *tool = app->tools().current();
  return sdk::kNoError;
}

sdk::ErrorCode setSelectedTool(sdk::ToolHandle tool) {
  HostApp* app = HostApp::current();
  // Only tools the registry holds can be selected; selectTool's result is passed through.
  if (app == nullptr || !app->tools().contains(tool)) return sdk::kBadParameter;
  return selectTool(*app, tool);
}

constexpr sdk::ToolSuite kToolSuite{addTool, getToolNumberFromName, getSelectedTool, setSelectedTool};

}  // namespace

const sdk::ToolSuite& toolSuiteTable() { return kToolSuite; }

}  // namespace host
