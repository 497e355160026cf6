/*
 * Serves the access suite: acquiring hands back the plug-in's own reference and adds one hold on
 * the host; releasing removes one.
 */
#include "platform/host/suites/access.h"

#include "platform/host/suites/plugin_host.h"

namespace host {
namespace {

// The access reference is the plug-in's own reference: the host has one plug-in.
sdk::ErrorCode acquireAccess(sdk::PluginRef self, sdk::AccessRef* access) {
  HostApp* app = hostOfPlugin(self);
  if (app == nullptr || access == nullptr) return sdk::kBadParameter;
  app->changeAccessHolds(+1);
  *access = reinterpret_cast<sdk::AccessRef>(self);
  return sdk::kNoError;
}

sdk::ErrorCode releaseAccess(sdk::AccessRef access) {
  HostApp* app = HostApp::current();
  // Only the host's own plug-in reference with at least one hold is accepted, so the hold count
  // cannot go negative.
  if (app == nullptr || access != reinterpret_cast<sdk::AccessRef>(app->pluginRef()) || app->accessHolds() == 0) {
    return sdk::kBadParameter;
  }
  app->changeAccessHolds(-1);
  return sdk::kNoError;
}

constexpr sdk::AccessSuite kAccessSuite{acquireAccess, releaseAccess};

}  // namespace

const sdk::AccessSuite& accessSuiteTable() { return kAccessSuite; }

}  // namespace host
