// What the suite functions that take the plug-in's reference share: the running host, when the
// reference is its plug-in's.
#pragma once

#include "platform/host/app.h"

namespace host {

inline HostApp* hostOfPlugin(sdk::PluginRef self) {
  HostApp* app = HostApp::current();
  return app != nullptr && self == app->pluginRef() ? app : nullptr;
}

}  // namespace host
