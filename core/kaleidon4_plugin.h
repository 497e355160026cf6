// KALEIDON4Plugin: the plug-in object. It lives in the host's globals slot from a successful
// start-up until shut-down and overrides the router's handlers it serves.
#pragma once

#include "core/globals.h"
#include "core/plugin.h"

namespace kaleidon {

class KALEIDON4Plugin : public Plugin {
 public:
  explicit KALEIDON4Plugin(sdk::MessageHeader* message);

  // Any failure, and any exception, ends start-up with 'EPN '; what the base start-up took is given
  // back then.
  sdk::ErrorCode Startup(sdk::MessageHeader* message) override;
  sdk::ErrorCode Shutdown(sdk::MessageHeader* message) override;
  // The router inside a guard: the host error exception becomes its code, any other exception
  // 'CANT'. Unhandled "AI Plugin Group" selectors answer 0; other failures pass the report filter.
  sdk::ErrorCode HandleMessage(const char* caller, const char* selector, sdk::MessageHeader* message) override;
  void RegisterInstance(Plugin* plugin) override;

  KALEIDON4Globals* globals = nullptr;  // copy of gGlobals
};

// The current plug-in instance, through which free functions, panels and dialogs reach the plug-in;
// null outside start-up and shut-down.
KALEIDON4Plugin* CurrentPlugin();

}  // namespace kaleidon
