/*
 * PluginMain is the host's single entry point. It records the host's basic suite, passes the
 * message to Dispatch, and turns any escaping exception into an error code. Dispatch handles "SP
 * Interface" Startup and Shutdown itself, creating or deleting the KALEIDON4Plugin that lives in
 * `message->globals` between calls. It forwards every other message to that object, but only once
 * it exists and holds its suites. Unhandled messages are logged and answered as success, and any
 * other failure goes to the plug-in's ReportFailure.
 */
#include "plugin/plugin_main.h"

#include <cstring>
#include <new>
#include <string>

#include "suites/host_suites.h"
#include "plugin/kaleidon4_plugin.h"
#include "platform/win/debug_output.h"

namespace kaleidon {
namespace {

bool Is(const char* text, const char* expected) { return std::strcmp(text, expected) == 0; }

void WriteUnhandledMessageLine(const char* caller, const char* selector) {
  const std::string line =
      std::string("Warning: Unhandled plugin message: caller \"") + caller + "\" selector \"" + selector + "\"\n";
  win::outputDebugString(line.c_str());
}

sdk::ErrorCode StartPlugin(sdk::MessageHeader* message) {
  // The nothrow form lets a failed allocation be answered as kOutOfMemory instead of throwing
  // before the object exists.
  auto* plugin = new (std::nothrow) KALEIDON4Plugin(message);
  if (plugin == nullptr) {
    DefaultReportFailure(sdk::kOutOfMemory);
    return sdk::kOutOfMemory;
  }
  // The pointer is stored before Startup runs and cleared again if Startup fails, so later
  // messages never find a half-started plug-in.
  message->globals = static_cast<Plugin*>(plugin);
  const sdk::ErrorCode result = plugin->Startup(message);
  if (result != sdk::kNoError) {
    delete plugin;
    message->globals = nullptr;
    DefaultReportFailure(result);
  }
  return result;
}

sdk::ErrorCode StopPlugin(Plugin* plugin, sdk::MessageHeader* message) {
  const sdk::ErrorCode result = plugin->Shutdown(message);
  delete plugin;
  message->globals = nullptr;
  if (result != sdk::kNoError) DefaultReportFailure(result);
  return result;
}

sdk::ErrorCode Dispatch(const char* caller, const char* selector, sdk::MessageHeader* message) {
  auto* plugin = static_cast<Plugin*>(message->globals);
  if (Is(caller, "SP Interface")) {
    if (Is(selector, "Startup")) {
      // After a successful start the message is not returned here: it falls through with the new
      // object and, if suites are held, also reaches HandleMessage.
      if (const sdk::ErrorCode result = StartPlugin(message)) return result;
      plugin = static_cast<Plugin*>(message->globals);
    } else if (Is(selector, "Shutdown")) {
      // A Shutdown with no plug-in object, for example after a failed Startup, is answered as
      // success.
      return plugin == nullptr ? sdk::kNoError : StopPlugin(plugin, message);
    }
  }
  // Messages arriving before start-up or after shutdown are dropped as success.
  if (plugin == nullptr) return sdk::kNoError;

  sdk::ErrorCode result;
  if (Is(caller, "SP Access") && Is(selector, "Reload")) {
    plugin->ForgetAppNotifiers();
    result = plugin->Reload(message);
  } else if (!plugin->HoldsSuites()) {
    return sdk::kNoError;
  } else {
    result = plugin->HandleMessage(caller, selector, message);
  }

  // An unhandled message is only written to the debug output; the host sees success and
  // ReportFailure is not called.
  if (result == sdk::kUnhandledMessage) {
    WriteUnhandledMessageLine(caller, selector);
    return sdk::kNoError;
  }
  if (result != sdk::kNoError) plugin->ReportFailure(result, caller, selector, message);
  return result;
}

}  // namespace
}  // namespace kaleidon

extern "C" sdk::ErrorCode PluginMain(const char* caller, const char* selector, void* message) {
  auto* header = static_cast<sdk::MessageHeader*>(message);
  // The basic suite is stored on every call, before dispatching, because suite acquisition stops
  // with kSuiteNotFound while it is null.
  kaleidon::sBasic = header->basic;
  try {
    return kaleidon::Dispatch(caller, selector, header);
  } catch (const std::bad_alloc&) {
    return sdk::kOutOfMemory;
  } catch (...) {
    // Nothing may unwind into the host.
    return sdk::kUnexpected;
  }
}
