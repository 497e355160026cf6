// The host's "AI Context Suite", version 10: the application context a plug-in pushes before it
// works on the document outside a host message (from a window procedure) and pops afterwards;
// also the host application's own window.
#pragma once

#include "platform/sdk/types.h"
#include "platform/win/types.h"

namespace sdk {

struct ContextSuite {
  static constexpr char kName[] = "AI Context Suite";
  static constexpr int32_t kVersion = 10;

  ErrorCode (*pushAppContext)(PluginRef self, ContextHandle* context);
  ErrorCode (*popAppContext)(ContextHandle context);
  // The host application's main window; null while it has none.
  ErrorCode (*getApplicationWindow)(win::Window* window);
};

}  // namespace sdk
