// Plugin: the router that turns a host message (caller, selector, record) into one virtual handler,
// with the suite acquisition of start-up, the failure-report filter, the counted access lock and
// the two application notifiers. A handler the plug-in does not override answers as below:
// kUnhandledMessage ('!MSG') or 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "plugin/suite_table.h"
#include "platform/sdk/messages.h"

namespace kaleidon {

// The report a failure comes to when it passes the filter; it shows nothing.
void DefaultReportFailure(sdk::ErrorCode code);

class Plugin {
 public:
  static constexpr std::size_t kNameSize = 256;
  static constexpr int32_t kRepeatSeconds = 5;

  explicit Plugin(sdk::MessageHeader* message);
  virtual ~Plugin();
  Plugin(const Plugin&) = delete;
  Plugin& operator=(const Plugin&) = delete;

  // The repeat filter in front of DefaultReportFailure: silent codes and the same code again within
  // `repeatSeconds` of its last report are dropped.
  virtual void ReportFailure(sdk::ErrorCode code, const char* caller, const char* selector,
                             sdk::MessageHeader* message);
  // true takes one more hold on the library, false gives one back.
  virtual void KeepLoaded(bool keep);

  virtual sdk::ErrorCode Startup(sdk::MessageHeader* message);
  virtual sdk::ErrorCode OnAppStarted(sdk::MessageHeader* message) { return sdk::kNoError; }
  virtual sdk::ErrorCode OnAppShutdown(sdk::MessageHeader* message) { return sdk::kNoError; }
  virtual sdk::ErrorCode Shutdown(sdk::MessageHeader* message);
  virtual sdk::ErrorCode Unload(sdk::MessageHeader* message);
  virtual sdk::ErrorCode Reload(sdk::MessageHeader* message);
  virtual sdk::ErrorCode OnPropertiesAcquire(sdk::MessageHeader* message) { return sdk::kUnhandledMessage; }
  virtual sdk::ErrorCode OnPropertiesRelease(sdk::MessageHeader* message) { return sdk::kUnhandledMessage; }
  virtual sdk::ErrorCode OnPurge(sdk::MessageHeader* message) { return sdk::kNoError; }
  virtual sdk::ErrorCode HandleMessage(const char* caller, const char* selector, sdk::MessageHeader* message);
  // Sets the current plug-in instance (null when the plug-in ends).
  virtual void RegisterInstance(Plugin* plugin) {}
  virtual void RetryOptionalSuites();
  virtual sdk::ErrorCode OnNotify(sdk::MessageHeader* message) { return sdk::kNoError; }
  virtual sdk::ErrorCode OnDoAction(sdk::MessageHeader* message) { return sdk::kNoError; }
  virtual sdk::ErrorCode OnMenuGo(sdk::MessageHeader* message) { return sdk::kUnhandledMessage; }
  virtual sdk::ErrorCode OnMenuUpdate(sdk::MessageHeader* message) { return sdk::kUnhandledMessage; }
  virtual sdk::ErrorCode OnFilterGetParameters(sdk::MessageHeader* message) { return sdk::kUnhandledMessage; }
  virtual sdk::ErrorCode OnFilterGo(sdk::MessageHeader* message) { return sdk::kUnhandledMessage; }
  virtual sdk::ErrorCode OnPluginGroupNotifyEdits(sdk::MessageHeader* message) { return sdk::kUnhandledMessage; }
  virtual sdk::ErrorCode OnPluginGroupUpdate(sdk::MessageHeader* message) { return sdk::kUnhandledMessage; }
  virtual sdk::ErrorCode OnFileFormatGetParameters(sdk::MessageHeader* message) { return sdk::kUnhandledMessage; }
  virtual sdk::ErrorCode OnFileFormatGo(sdk::MessageHeader* message) { return sdk::kUnhandledMessage; }
  virtual sdk::ErrorCode OnFileFormatCheck(sdk::MessageHeader* message) { return sdk::kUnhandledMessage; }
  virtual sdk::ErrorCode OnFileFormatUpdate(sdk::MessageHeader* message) { return sdk::kUnhandledMessage; }
  virtual sdk::ErrorCode OnFileFormatDoAction(sdk::MessageHeader* message) { return sdk::kUnhandledMessage; }
  virtual sdk::ErrorCode OnToolEditOptions(sdk::MessageHeader* message) { return sdk::kUnhandledMessage; }
  virtual sdk::ErrorCode OnToolTrackCursor(sdk::MessageHeader* message) { return sdk::kUnhandledMessage; }
  virtual sdk::ErrorCode OnToolMouseDown(sdk::MessageHeader* message) { return sdk::kUnhandledMessage; }
  virtual sdk::ErrorCode OnToolMouseDrag(sdk::MessageHeader* message) { return sdk::kUnhandledMessage; }
  virtual sdk::ErrorCode OnToolMouseUp(sdk::MessageHeader* message) { return sdk::kUnhandledMessage; }
  virtual sdk::ErrorCode OnToolSelect(sdk::MessageHeader* message) { return sdk::kUnhandledMessage; }
  virtual sdk::ErrorCode OnToolDeselect(sdk::MessageHeader* message) { return sdk::kUnhandledMessage; }
  virtual sdk::ErrorCode OnToolReselect(sdk::MessageHeader* message) { return sdk::kNoError; }
  virtual sdk::ErrorCode OnToolDecreaseDiameter(sdk::MessageHeader* message) { return sdk::kNoError; }
  virtual sdk::ErrorCode OnToolIncreaseDiameter(sdk::MessageHeader* message) { return sdk::kNoError; }
  virtual sdk::ErrorCode OnLiveEffectEditParameters(sdk::MessageHeader* message) { return sdk::kUnhandledMessage; }
  virtual sdk::ErrorCode OnLiveEffectGoLive(sdk::MessageHeader* message) { return sdk::kUnhandledMessage; }
  virtual sdk::ErrorCode OnLiveEffectInterpolate(sdk::MessageHeader* message) { return sdk::kUnhandledMessage; }
  virtual sdk::ErrorCode OnLiveEffectInputType(sdk::MessageHeader* message) { return sdk::kUnhandledMessage; }
  virtual sdk::ErrorCode OnLiveEffectConvertColorSpace(sdk::MessageHeader* message) {
    return sdk::kUnhandledMessage;
  }
  virtual sdk::ErrorCode OnLiveEffectScaleParameters(sdk::MessageHeader* message) { return sdk::kUnhandledMessage; }
  virtual sdk::ErrorCode OnLiveEffectAdjustColors(sdk::MessageHeader* message) { return sdk::kUnhandledMessage; }
  virtual sdk::ErrorCode OnLiveEffectHandleMerge(sdk::MessageHeader* message) { return sdk::kUnhandledMessage; }
  virtual sdk::ErrorCode OnTimer(sdk::MessageHeader* message) { return sdk::kUnhandledMessage; }
  virtual sdk::ErrorCode OnClipboardGo(sdk::MessageHeader* message) { return sdk::kUnhandledMessage; }
  virtual sdk::ErrorCode OnClipboardCanCopy(sdk::MessageHeader* message) { return sdk::kUnhandledMessage; }
  virtual sdk::ErrorCode OnClipboardClone(sdk::MessageHeader* message) { return sdk::kUnhandledMessage; }
  virtual sdk::ErrorCode OnClipboardDispose(sdk::MessageHeader* message) { return sdk::kUnhandledMessage; }
  virtual sdk::ErrorCode OnWriteWorkspace(sdk::MessageHeader* message) { return sdk::kUnhandledMessage; }
  virtual sdk::ErrorCode OnRestoreWorkspace(sdk::MessageHeader* message) { return sdk::kUnhandledMessage; }
  virtual sdk::ErrorCode OnDefaultWorkspace(sdk::MessageHeader* message) { return sdk::kUnhandledMessage; }

  // What Reload needs before it runs: the base notifiers belong to the library as it was.
  void ForgetAppNotifiers();
  bool HoldsSuites() const { return suites != nullptr; }

 protected:
  // The filter of ReportFailure: true (and the code and time kept) when the code is to be reported.
  bool PassesReportFilter(sdk::ErrorCode code);
  // Gives the suites back and forgets the current instance.
  void ReleaseSuites();

  sdk::PluginRef self;
  char name[kNameSize] = "Plugin";
  std::unique_ptr<HostSuites> suites;
  int32_t accessCount = 0;
  sdk::AccessRef accessRef = nullptr;
  int32_t lastReportedCode = 0;
  int32_t repeatSeconds = kRepeatSeconds;
  int32_t repeatFilterOn = 1;
  int64_t lastReportTime = 0;
  sdk::NotifierHandle appStartedNotifier = nullptr;
  sdk::NotifierHandle appShutdownNotifier = nullptr;

 private:
  sdk::ErrorCode AcquireSuites();
  sdk::ErrorCode RouteNotifier(const char* selector, sdk::MessageHeader* message);
};

}  // namespace kaleidon
