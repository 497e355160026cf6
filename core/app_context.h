// A pushed host application context for the lifetime of the object: the host expects one around
// document work that does not come straight from a host message. Also the reference of the running
// plug-in, which pushing a context (and other host calls) needs.
#pragma once

#include "platform/sdk/types.h"

namespace kaleidon {

// The running plug-in's reference; null outside start-up and shut-down.
sdk::PluginRef CurrentPluginRef();
void SetCurrentPluginRef(sdk::PluginRef self);

class AppContext {
 public:
  // Throws sdk::HostError when the host refuses the push.
  explicit AppContext(sdk::PluginRef self);
  // For the running plug-in.
  AppContext() : AppContext(CurrentPluginRef()) {}
  ~AppContext();
  AppContext(const AppContext&) = delete;
  AppContext& operator=(const AppContext&) = delete;

 private:
  sdk::ContextHandle context_ = nullptr;
};

}  // namespace kaleidon
