/*
 * Gives the plug-in object its name, keeps the registered instance in a file-local pointer that
 * CurrentPlugin returns, and guards the host's start-up, shut-down and message calls. Startup runs
 * the base start-up and then allocates the global record, and it undoes the base start-up when
 * either step fails or throws. Shutdown frees the parameter blocks and the global record only when
 * the global record was fully set up. HandleMessage turns exceptions into error codes, excuses
 * unhandled messages from one caller, and reports the remaining failures through the filter.
 */
#include "core/kaleidon4_plugin.h"

#include <cstring>

namespace kaleidon {
namespace {

constexpr char kPluginName[] = "KALEIDON5";

KALEIDON4Plugin* gCurrentPlugin = nullptr;

}  // namespace

KALEIDON4Plugin* CurrentPlugin() { return gCurrentPlugin; }

KALEIDON4Plugin::KALEIDON4Plugin(sdk::MessageHeader* message) : Plugin(message) {
  // The name buffer must hold the whole text, including its terminating null.
  static_assert(sizeof kPluginName <= kNameSize);
  // sizeof includes the terminator, so the copied name is always terminated.
  std::memcpy(name, kPluginName, sizeof kPluginName);
}

void KALEIDON4Plugin::RegisterInstance(Plugin* plugin) { gCurrentPlugin = static_cast<KALEIDON4Plugin*>(plugin); }

sdk::ErrorCode KALEIDON4Plugin::Startup(sdk::MessageHeader* message) {
  sdk::ErrorCode result;
  try {
    result = Plugin::Startup(message);
    // The global record is allocated only after the base start-up has succeeded.
    if (result == sdk::kNoError) result = AllocateGlobals(&globals);
  } catch (...) {
    result = sdk::kStartupFailed;
  }
  if (result == sdk::kNoError) return sdk::kNoError;
  // The object is deleted after a failed start-up: the suites and the library hold go with it.
  KeepLoaded(false);
  // The base start-up's resources are returned here, so a failed start-up holds nothing
  // afterwards.
  Plugin::Shutdown(message);
  return sdk::kStartupFailed;
}

sdk::ErrorCode KALEIDON4Plugin::Shutdown(sdk::MessageHeader* message) {
  // Without a successful second stage the records are left to the host.
  if (globals != nullptr && globals->initialised != 0) {
    // The parameter blocks are freed first, while the global record that lists them still exists.
    FreePGParamBlocks();
    FreeGlobals();
    // Once this is cleared, a second shut-down skips the freeing step.
    globals = nullptr;
  }
  KeepLoaded(false);
  return Plugin::Shutdown(message);
}

sdk::ErrorCode KALEIDON4Plugin::HandleMessage(const char* caller, const char* selector,
                                              sdk::MessageHeader* message) {
  sdk::ErrorCode result;
  try {
    result = Plugin::HandleMessage(caller, selector, message);
  } catch (const sdk::HostError& error) {
    result = error.code();
  } catch (...) {
    result = sdk::kUnexpected;
  }
  if (result == sdk::kNoError) return sdk::kNoError;
  if (result == sdk::kUnhandledMessage) {
    // An unhandled message from "AI Plugin Group" counts as success. Other unhandled messages
    // return their code and are not reported.
    return std::strcmp(caller, "AI Plugin Group") == 0 ? sdk::kNoError : result;
  }
  if (PassesReportFilter(result)) DefaultReportFailure(result);
  return result;
}

}  // namespace kaleidon
