// A pushed host application context for the lifetime of the object: the host expects one around
// document work that does not come straight from a host message.
#pragma once

#include "platform/sdk/types.h"

namespace kaleidon {

class AppContext {
 public:
  // Throws sdk::HostError when the host refuses the push.
  explicit AppContext(sdk::PluginRef self);
  ~AppContext();
  AppContext(const AppContext&) = delete;
  AppContext& operator=(const AppContext&) = delete;

 private:
  sdk::ContextHandle context_ = nullptr;
};

}  // namespace kaleidon
