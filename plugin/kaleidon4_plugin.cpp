/*
 * Creates the plug-in object, brings it up through a fixed chain of host registrations, and wraps
 * every host message so exceptions become error codes. Start-up runs the base Plugin::Startup
 * first, because it acquires the host suites that every later step calls through. It then
 * allocates the globals that the legacy group steps and the later handlers read. CurrentPlugin
 * answers whatever RegisterInstance last stored, so it is null until the base start-up runs and
 * again once the suites are released. Plug-in group updates are passed on to
 * DispatchLiveArtUpdate.
 */
#include "plugin/kaleidon4_plugin.h"

#include <cstring>
#include <functional>
#include <new>

#include "core/app_context.h"
#include "suites/host_suites.h"
#include "plugin/live_art_dispatch.h"
#include "plugin/startup_registrations.h"
#include "presets/record_table.h"
#include "tools/tool_registration.h"

namespace kaleidon {
namespace {

constexpr char kPluginName[] = "KALEIDON5";
constexpr char kPrefsBlockName[] = "PrefsData";
constexpr char kPrefsFileName[] = "KALEIDON6_PST_Prefs.txt";
// Bit mask removed from the host's plug-in options during start-up; every other option bit is
// written back unchanged.
constexpr int32_t kPluginOptionCleared = 2;

KALEIDON4Plugin* gCurrentPlugin = nullptr;

}  // namespace

KALEIDON4Plugin* CurrentPlugin() { return gCurrentPlugin; }

KALEIDON4Plugin::KALEIDON4Plugin(sdk::MessageHeader* message) : Plugin(message) {
  // sizeof counts the terminating null, so this proves that the name and its terminator fit the
  // base class's name buffer.
  static_assert(sizeof kPluginName <= kNameSize);
  std::memcpy(name, kPluginName, sizeof kPluginName);
}

void KALEIDON4Plugin::RegisterInstance(Plugin* plugin) {
  gCurrentPlugin = static_cast<KALEIDON4Plugin*>(plugin);
  SetCurrentPluginRef(gCurrentPlugin != nullptr ? gCurrentPlugin->self : nullptr);
}

sdk::ErrorCode KALEIDON4Plugin::RunStartupSteps(sdk::MessageHeader* message) {
  // The steps run in this order, and the first non-zero code ends start-up without running later
  // steps. The globals must exist before the legacy group steps read their fields. Steps that
  // already finished are not undone here; Startup deals with the failure.
  const std::function<sdk::ErrorCode()> steps[] = {
      [&] { return Plugin::Startup(message); },
      [&] { return AllocateGlobals(&globals); },
      [&] { return RegisterPluginGroups(self); },
      [&] { return RegisterLegacyPluginGroups(self, "for Mac AICS6", globals->legacyGroupsMac); },
      [&] { return RegisterLegacyPluginGroups(self, "for Win AICS6", globals->legacyGroupsWin); },
      [&] {
        presetManager.reset(new (std::nothrow) PresetManager{});
        return presetManager ? sdk::kNoError : sdk::kOutOfMemory;
      },
      [&] { return AddMenus(self); },
      [&] { return AddFilters(self); },
      [&] { return AddLiveEffects(self); },
      [&] {
        int32_t options = 0;
        if (const sdk::ErrorCode error = sPlugin->getPluginOptions(self, &options)) return error;
        // Only the bits of kPluginOptionCleared are removed: options 3 become 1, and options 4
        // stay 4.
        return sPlugin->setPluginOptions(self, options & ~kPluginOptionCleared);
      },
      [&] { return AddTools(self); },
      [&] { return AddAnnotator(self); },
      [&] { return AddNotifiers(self, notifiers); },
      [&] {
        void* block = nullptr;
        if (const sdk::ErrorCode error = sBlocks->allocateBlock(sizeof(PrefsData), kPrefsBlockName, &block)) {
          return error;
        }
        // The block is zeroed before its header gets the file name and the defaults are filled in,
        // so any field SetDefaultPrefsData leaves alone reads as zero.
        std::memset(block, 0, sizeof(PrefsData));
        prefs = static_cast<PrefsData*>(block);
        SetPresetFileName(prefs->header, kPrefsFileName);
        SetDefaultPrefsData(*prefs);
        return sdk::kNoError;
      },
  };
  for (const auto& step : steps) {
    if (const sdk::ErrorCode error = step()) return error;
  }
  return sdk::kNoError;
}

sdk::ErrorCode KALEIDON4Plugin::Startup(sdk::MessageHeader* message) {
  sdk::ErrorCode result;
  try {
    result = RunStartupSteps(message);
  } catch (...) {
    result = sdk::kStartupFailed;
  }
  if (result == sdk::kNoError) return sdk::kNoError;
  // The object is deleted after a failed start-up: the suites and the library hold go with it.
  KeepLoaded(false);
  // If the failure came inside the base start-up, no hold was taken and KeepLoaded(false) leaves
  // the count at 0. After a later failure, it gives back the hold the base start-up took. The base
  // shutdown then releases the suites and clears the current instance.
  Plugin::Shutdown(message);
  return sdk::kStartupFailed;
}

sdk::ErrorCode KALEIDON4Plugin::HandleMessage(const char* caller, const char* selector,
                                              sdk::MessageHeader* message) {
  sdk::ErrorCode result;
  try {
    result = Plugin::HandleMessage(caller, selector, message);
  } catch (const sdk::HostError& error) {
    result = error.code();
  } catch (const std::bad_alloc&) {
    result = sdk::kOutOfMemory;
  } catch (...) {
    result = sdk::kUnexpected;
  }
  if (result == sdk::kNoError) return sdk::kNoError;
  // An unhandled message is never reported. Plug-in group callers get 0, annotation selectors go
  // to HandleAnnotation, and anything still unhandled returns as kUnhandledMessage.
  if (result == sdk::kUnhandledMessage) {
    if (std::strcmp(caller, "AI Plugin Group") == 0) return sdk::kNoError;
    if (std::strcmp(caller, "AI Annotation") == 0) result = HandleAnnotation(selector, message);
    if (result == sdk::kNoError || result == sdk::kUnhandledMessage) return result;
  }
  if (PassesReportFilter(result)) DefaultReportFailure(result);
  return result;
}

sdk::ErrorCode KALEIDON4Plugin::HandleAnnotation(const char* selector, sdk::MessageHeader* message) {
  try {
    if (std::strcmp(selector, "AI Draw") == 0) {
      return DrawAnnotation(*reinterpret_cast<const sdk::AnnotatorMessage*>(message));
    }
    if (std::strcmp(selector, "AI Invalidate") == 0) return InvalidateAnnotation();
  } catch (const sdk::HostError& error) {
    return error.code();
  } catch (...) {
    return sdk::kUnexpected;
  }
  return sdk::kUnhandledMessage;
}

sdk::ErrorCode KALEIDON4Plugin::OnAppStarted(sdk::MessageHeader* message) {
  // The manager is created once; later application-started notifications keep it and answer 0.
  if (globals->cursorManager != nullptr) return sdk::kNoError;
  return sUser->createCursorResourceManager(self, &globals->cursorManager);
}

sdk::ErrorCode KALEIDON4Plugin::OnPluginGroupNotifyEdits(sdk::MessageHeader* message) {
  if (globals->initialised == 0) return sdk::kNoError;
  const auto& edit = *reinterpret_cast<const sdk::PluginGroupMessage*>(message);
  // editPG is reset first, so a group matching no slot leaves kNoPG. The loop does not stop at a
  // match, so the last matching index wins. A null group never matches, not even a null slot.
  globals->editPG = kNoPG;
  for (int index = 0; index < kPGCount; ++index) {
    if (edit.group != nullptr && edit.group == globals->groupHandles[index]) globals->editPG = static_cast<int16_t>(index);
  }
  return sdk::kNoError;
}

sdk::ErrorCode KALEIDON4Plugin::OnPluginGroupUpdate(sdk::MessageHeader* message) {
  return DispatchLiveArtUpdate(*reinterpret_cast<const sdk::PluginGroupMessage*>(message));
}

}  // namespace kaleidon
