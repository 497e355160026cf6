// KALEIDON4Plugin: the plug-in object. It lives in the host's globals slot from a successful
// start-up until shut-down and overrides the router's handlers it serves.
#pragma once

#include <memory>

#include "core/globals.h"
#include "core/plugin.h"
#include "core/preset_manager.h"
#include "presets/records/prefs.h"

namespace kaleidon {

class KALEIDON4Plugin : public Plugin {
 public:
  explicit KALEIDON4Plugin(sdk::MessageHeader* message);

  // The base start-up, then the global record and every registration with the host (plug-in
  // groups, actions and records, menus, filter, live effects, tools, annotator, notifiers) and the
  // preferences record. Any failure, and any exception, ends start-up with 'EPN '; what the base
  // start-up took is given back then.
  sdk::ErrorCode Startup(sdk::MessageHeader* message) override;
  sdk::ErrorCode Shutdown(sdk::MessageHeader* message) override;
  // The router inside a guard: the host error exception becomes its code, any other exception
  // 'CANT'. Unhandled "AI Plugin Group" selectors answer 0; other failures pass the report filter.
  sdk::ErrorCode HandleMessage(const char* caller, const char* selector, sdk::MessageHeader* message) override;
  void RegisterInstance(Plugin* plugin) override;

  // Creates the cursor resource manager the first time the host reports it has started.
  sdk::ErrorCode OnAppStarted(sdk::MessageHeader* message) override;
  // The edited live object's filter becomes `editPG` (-1 for another group).
  sdk::ErrorCode OnPluginGroupNotifyEdits(sdk::MessageHeader* message) override;
  sdk::ErrorCode OnPluginGroupUpdate(sdk::MessageHeader* message) override;

  KALEIDON4Globals* globals = nullptr;  // copy of gGlobals
  PrefsData* prefs = nullptr;           // the host block "PrefsData"
  std::unique_ptr<PresetManager> presetManager;
  // Application started, document colour model changed, ruler units changed, document opened,
  // document closed, document changed, the plug-in's own internal notifier, symbol set detailed
  // change, application shutdown.
  sdk::NotifierHandle notifiers[9] = {};

 private:
  sdk::ErrorCode RunStartupSteps(sdk::MessageHeader* message);
};

// The current plug-in instance, through which free functions, panels and dialogs reach the plug-in;
// null outside start-up and shut-down.
KALEIDON4Plugin* CurrentPlugin();

}  // namespace kaleidon
