// The host's "AI Notifier Suite", version 5: a plug-in subscribes to a notification type and
// receives "AI Notifier" / "AI Notify" for each one. A plug-in may also define its own types and
// send them.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct NotifierSuite {
  static constexpr char kName[] = "AI Notifier Suite";
  static constexpr int32_t kVersion = 5;

  ErrorCode (*addNotifier)(PluginRef self, const char* name, const char* type, NotifierHandle* notifier);
  // Sends `type` with `data` to every notifier of that type. Inside a plug-in call the delivery
  // waits until the outermost call has returned; `data` must stay valid until then.
  ErrorCode (*notify)(const char* type, void* data);
};

}  // namespace sdk
