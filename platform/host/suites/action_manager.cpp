#include "platform/host/suites/action_manager.h"

#include "platform/host/suites/plugin_host.h"

namespace host {
namespace {

sdk::ErrorCode newActionParamType(sdk::ActionParamTypeHandle* type) {
  HostApp* app = HostApp::current();
  if (app == nullptr || type == nullptr) return sdk::kBadParameter;
  *type = app->actions().newParamType();
  return sdk::kNoError;
}

sdk::ErrorCode actionParamTypeSetKey(sdk::ActionParamTypeHandle type, uint32_t key, sdk::HostStringHandle label,
                                     uint32_t typeCode, bool shown) {
  HostApp* app = HostApp::current();
  if (app == nullptr) return sdk::kBadParameter;
  const std::string* text = app->strings().find(label);
  if (text == nullptr) return sdk::kBadHandle;
  return app->actions().setParamTypeKey(type, {key, *text, typeCode, shown});
}

sdk::ErrorCode disposeActionParamType(sdk::ActionParamTypeHandle type) {
  HostApp* app = HostApp::current();
  return app == nullptr ? sdk::kBadParameter : app->actions().disposeParamType(type);
}

sdk::ErrorCode registerActionEvent(const char* name, const char* localizedName, int32_t version,
                                   int32_t callbackFlags, sdk::PluginRef self, void* userData,
                                   sdk::ActionParamTypeHandle type) {
  HostApp* app = hostOfPlugin(self);
  if (app == nullptr || name == nullptr || localizedName == nullptr) return sdk::kBadParameter;
  return app->actions().registerAction({name, localizedName, version, callbackFlags, userData, {}}, type);
}

constexpr sdk::ActionManagerSuite kTable{newActionParamType, actionParamTypeSetKey, disposeActionParamType,
                                         registerActionEvent};

}  // namespace

const sdk::ActionManagerSuite& actionManagerSuiteTable() { return kTable; }

}  // namespace host
