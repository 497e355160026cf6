/*
 * Registers plug-in notifiers by name and type, and broadcasts a notification of a given type,
 * with an opaque data pointer, through the running host.
 */
#include "platform/host/suites/notifier.h"

#include "platform/host/suites/plugin_host.h"

namespace host {
namespace {

sdk::ErrorCode addNotifier(sdk::PluginRef self, const char* name, const char* type, sdk::NotifierHandle* notifier) {
  HostApp* app = hostOfPlugin(self);
  if (app == nullptr || name == nullptr || type == nullptr || notifier == nullptr) return sdk::kBadParameter;
  *notifier = app->notifications().add(name, type);
  return sdk::kNoError;
}

sdk::ErrorCode notify(const char* type, void* data) {
  HostApp* app = HostApp::current();
  if (app == nullptr || type == nullptr) return sdk::kBadParameter;
  // data is passed along uninterpreted. Because notify returns nothing, this call always reports
  // success once the arguments pass.
  app->notify(type, data);
  return sdk::kNoError;
}

constexpr sdk::NotifierSuite kNotifierSuite{addNotifier, notify};

}  // namespace

const sdk::NotifierSuite& notifierSuiteTable() { return kNotifierSuite; }

}  // namespace host
