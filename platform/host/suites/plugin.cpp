/*
 * Reads and writes the option word kept in the running host's registration, through a constant
 * two-entry suite table. Each call first checks that the reference belongs to the host's own
 * plug-in.
 */
#include "platform/host/suites/plugin.h"

#include "platform/host/suites/plugin_host.h"

namespace host {
namespace {

sdk::ErrorCode getPluginOptions(sdk::PluginRef self, int32_t* options) {
  HostApp* app = hostOfPlugin(self);
  if (app == nullptr || options == nullptr) return sdk::kBadParameter;
  *options = app->registration().options;
  return sdk::kNoError;
}

sdk::ErrorCode setPluginOptions(sdk::PluginRef self, int32_t options) {
  HostApp* app = hostOfPlugin(self);
  if (app == nullptr) return sdk::kBadParameter;
  // The word is stored exactly as given, with no check of which bits are set.
  app->registration().options = options;
  return sdk::kNoError;
}

constexpr sdk::PluginSuite kPluginSuite{getPluginOptions, setPluginOptions};

}  // namespace

const sdk::PluginSuite& pluginSuiteTable() { return kPluginSuite; }

}  // namespace host
