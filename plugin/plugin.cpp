/*
 * Routes each host message, given as caller and selector strings, to one virtual handler by
 * scanning a fixed table, with notifier messages split off first. The base start-up registers the
 * instance, acquires the host suites, names the plug-in and adds the application-started and
 * shutdown notifiers. Only when all of that works does it take one hold on the library. Failures
 * pass a filter that drops a fixed set of codes, and drops repeats of the last reported code
 * within a few seconds. Shutdown and Unload give the suites back, and Reload acquires them again
 * when none are held.
 */
#include "plugin/plugin.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "core/app_context.h"
#include "suites/host_suites.h"
#include "platform/win/machine.h"

namespace kaleidon {
namespace {

// Codes listed here never pass the report filter; kPurgeRefused is among them, so a refused purge
// is not reported.
constexpr sdk::ErrorCode kSilentFailures[] = {
    sdk::fourCC("FMT?"), sdk::fourCC("RFSE"), sdk::fourCC("AFTR"), sdk::fourCC("VALD"), sdk::fourCC("MOOT"),
    sdk::fourCC("TRSH"), sdk::fourCC("CHEK"), sdk::fourCC("CHIT"), sdk::fourCC("TLTK"), sdk::fourCC("pFls"),
    sdk::fourCC("S!Fd"), sdk::fourCC("!Acq"), sdk::fourCC("dsRP"), sdk::fourCC("skpE"), sdk::fourCC("DONE"),
    sdk::fourCC("STOP"), 361,
};

constexpr sdk::ErrorCode kPurgeRefused = sdk::fourCC("pFls");

constexpr char kAppStartedNotifierFormat[] = "%s App Started Notifier";
constexpr char kAppShutdownNotifierFormat[] = "%s Application Shutdown Notifier";

bool Is(const char* text, const char* expected) { return std::strcmp(text, expected) == 0; }

// A caller/selector pair and its handler; a null handler answers 0.
struct Route {
  const char* caller;
  const char* selector;
  sdk::ErrorCode (Plugin::*handler)(sdk::MessageHeader*);
};

// Scanned in order: the first entry whose caller and selector both match is used. A null handler
// (About and Startup here) answers 0 without calling anything.
constexpr Route kRoutes[] = {
    {"SP Access", "Unload", &Plugin::Unload},
    {"SP Access", "Reload", &Plugin::Reload},
    {"SP Interface", "About", nullptr},
    {"SP Interface", "Startup", nullptr},
    {"SP Cache", "Plug-in Purge", &Plugin::OnPurge},
    {"SP Properties", "Acquire", &Plugin::OnPropertiesAcquire},
    {"SP Properties", "Release", &Plugin::OnPropertiesRelease},
    {"Action Manager", "Do Action", &Plugin::OnDoAction},
    {"AI Menu", "AI Go", &Plugin::OnMenuGo},
    {"AI Menu", "AI Update", &Plugin::OnMenuUpdate},
    {"AI Filter", "AI Get Parameters", &Plugin::OnFilterGetParameters},
    {"AI Filter", "AI Go", &Plugin::OnFilterGo},
    {"AI Plugin Group", "AI Notify Edits", &Plugin::OnPluginGroupNotifyEdits},
    {"AI Plugin Group", "AI Update", &Plugin::OnPluginGroupUpdate},
    {"AI File Format", "AI Get Parameters", &Plugin::OnFileFormatGetParameters},
    {"AI File Format", "AI Go", &Plugin::OnFileFormatGo},
    {"AI File Format", "AI Check", &Plugin::OnFileFormatCheck},
    {"AI File Format", "AI Update AI140", &Plugin::OnFileFormatUpdate},
    {"AI File Format", "Do Action", &Plugin::OnFileFormatDoAction},
    {"AI Tool", "AI Edit Options", &Plugin::OnToolEditOptions},
    {"AI Tool", "AI Track Cursor", &Plugin::OnToolTrackCursor},
    {"AI Tool", "AI Mouse Down", &Plugin::OnToolMouseDown},
    {"AI Tool", "AI Mouse Drag", &Plugin::OnToolMouseDrag},
    {"AI Tool", "AI Mouse Up", &Plugin::OnToolMouseUp},
    {"AI Tool", "AI Select", &Plugin::OnToolSelect},
    {"AI Tool", "AI Deselect", &Plugin::OnToolDeselect},
    {"AI Tool", "AI Reselect", &Plugin::OnToolReselect},
    {"AI Tool", "AI Decrease Diameter", &Plugin::OnToolDecreaseDiameter},
    {"AI Tool", "AI Increase Diameter", &Plugin::OnToolIncreaseDiameter},
    {"AI Live Effect", "AI Live Effect Edit Parameters", &Plugin::OnLiveEffectEditParameters},
    {"AI Live Effect", "AI Live Effect Go Live", &Plugin::OnLiveEffectGoLive},
    {"AI Live Effect", "AI Live Effect Interpolate Parameters", &Plugin::OnLiveEffectInterpolate},
    {"AI Live Effect", "AI Live Effect Input Type", &Plugin::OnLiveEffectInputType},
    {"AI Live Effect", "AI Live Effect Convert Color Space", &Plugin::OnLiveEffectConvertColorSpace},
    {"AI Live Effect", "AI Live Effect Scale Parameters", &Plugin::OnLiveEffectScaleParameters},
    {"AI Live Effect", "AI Live Effect Adjust Colors", &Plugin::OnLiveEffectAdjustColors},
    {"AI Live Effect", "AI Live Effect Handle Merge", &Plugin::OnLiveEffectHandleMerge},
    {"AI Timer", "AI Go", &Plugin::OnTimer},
    {"AI Clipboard", "AI Go", &Plugin::OnClipboardGo},
    {"AI Clipboard", "AI Can Copy", &Plugin::OnClipboardCanCopy},
    {"AI Clipboard", "AI Clone", &Plugin::OnClipboardClone},
    {"AI Clipboard", "AI Dispose", &Plugin::OnClipboardDispose},
    {"Workspace Manager", "Write Workspace", &Plugin::OnWriteWorkspace},
    {"Workspace Manager", "Restore Workspace", &Plugin::OnRestoreWorkspace},
    {"Workspace Manager", "Default Workspace", &Plugin::OnDefaultWorkspace},
};

// Codes that are never reported.
bool IsSilentFailure(sdk::ErrorCode code) {
  return std::find(std::begin(kSilentFailures), std::end(kSilentFailures), code) != std::end(kSilentFailures);
}

}  // namespace

void DefaultReportFailure(sdk::ErrorCode code) {
  // Returns at once for a silent code, while the user suite is already held, or without the basic
  // suite. Otherwise the user suite is acquired and released again straight away.
  if (IsSilentFailure(code) || sUser != nullptr || sBasic == nullptr) return;
  const void* user = nullptr;
  if (sBasic->acquireSuite(sdk::UserSuite::kName, sdk::UserSuite::kVersion, &user) == sdk::kNoError) {
    sBasic->releaseSuite(sdk::UserSuite::kName, sdk::UserSuite::kVersion);
  }
}

Plugin::Plugin(sdk::MessageHeader* message) : self(message->self) {}

Plugin::~Plugin() = default;

void Plugin::ReportFailure(sdk::ErrorCode code, const char* caller, const char* selector,
                           sdk::MessageHeader* message) {
  if (PassesReportFilter(code)) DefaultReportFailure(code);
}

bool Plugin::PassesReportFilter(sdk::ErrorCode code) {
  if (IsSilentFailure(code)) return false;
  const int64_t now = win::calendarTime();
  // Example with repeatSeconds 5: code X reported at time 100 is dropped at 103 and passes at 105.
  // A dropped repeat keeps the old time, so the window runs from the last report. A different code
  // passes and starts a new window. repeatFilterOn 0 lets every non-silent code through.
  if (code == lastReportedCode && repeatFilterOn != 0 && now < lastReportTime + repeatSeconds) return false;
  lastReportedCode = code;
  lastReportTime = now;
  return true;
}

void Plugin::KeepLoaded(bool keep) {
  if (keep) {
    // Only the first hold acquires host access, and the count grows even when the access suite is
    // missing.
    if (accessCount++ == 0 && sAccess != nullptr) sAccess->acquireAccess(self, &accessRef);
    return;
  }
  // Access is released only when the last hold is given back, and the count never goes below 0.
  // Example: two holds, then three releases, give counts 1, 2, 1, 0, 0.
  if (accessCount == 1 && sAccess != nullptr) {
    sAccess->releaseAccess(accessRef);
    accessRef = nullptr;
  }
  accessCount = std::max(accessCount - 1, 0);
}

sdk::ErrorCode Plugin::AcquireSuites() {
  suites.reset(new (std::nothrow) HostSuites);
  if (!suites) return sdk::kOutOfMemory;
  HostSuites::SetNestingCount(1);
  const sdk::ErrorCode error = suites->acquisitionError();
  // On an acquisition error the suites object is dropped, so HoldsSuites answers false and a later
  // Reload tries again.
  if (error != sdk::kNoError) suites.reset();
  return error;
}

sdk::ErrorCode Plugin::Startup(sdk::MessageHeader* message) {
  // Registered first, so the instance is reachable during the rest of start-up; the suites must be
  // held before any host call below.
  RegisterInstance(this);
  if (const sdk::ErrorCode error = AcquireSuites()) return error;
  if (const sdk::ErrorCode error = sPlugins->setPluginName(self, name)) return error;
  // The buffer holds the whole name array plus room for the format text; snprintf cuts off
  // anything longer.
  char notifierName[kNameSize + 64];
  std::snprintf(notifierName, sizeof notifierName, kAppStartedNotifierFormat, name);
  if (const sdk::ErrorCode error =
          sNotifier->addNotifier(self, notifierName, "AI Application Started Notifier", &appStartedNotifier)) {
    return error;
  }
  std::snprintf(notifierName, sizeof notifierName, kAppShutdownNotifierFormat, name);
  if (const sdk::ErrorCode error =
          sNotifier->addNotifier(self, notifierName, "AI Application Shutdown Notifier", &appShutdownNotifier)) {
    return error;
  }
  // The library hold is taken only after every step above has succeeded, so an early return leaves
  // accessCount at 0.
  KeepLoaded(true);
  return sdk::kNoError;
}

void Plugin::ReleaseSuites() {
  suites.reset();
  RegisterInstance(nullptr);
}

sdk::ErrorCode Plugin::Shutdown(sdk::MessageHeader* message) {
  ReleaseSuites();
  return sdk::kNoError;
}

sdk::ErrorCode Plugin::Unload(sdk::MessageHeader* message) {
  ReleaseSuites();
  return sdk::kNoError;
}

sdk::ErrorCode Plugin::Reload(sdk::MessageHeader* message) {
  RegisterInstance(this);
  // Suites that are already held are kept, not acquired a second time.
  return suites ? sdk::kNoError : AcquireSuites();
}

void Plugin::ForgetAppNotifiers() {
  appStartedNotifier = nullptr;
  appShutdownNotifier = nullptr;
}

void Plugin::RetryOptionalSuites() {
  if (suites) suites->RetryOptional();
}

sdk::ErrorCode Plugin::RouteNotifier(const char* selector, sdk::MessageHeader* message) {
  AppContext context(self);
  const auto* notification = reinterpret_cast<const sdk::NotifierMessage*>(message);
  sdk::ErrorCode result = sdk::kUnhandledMessage;
  if (notification->notifier == appStartedNotifier) {
    result = OnAppStarted(message);
  } else if (notification->notifier == appShutdownNotifier) {
    result = OnAppShutdown(message);
  }
  // When the application notifier's handler answers 0, or the notifier is neither of the two, an
  // "AI Notify" selector also reaches OnNotify. A failure of OnAppStarted or OnAppShutdown skips
  // OnNotify.
  if ((result == sdk::kNoError || result == sdk::kUnhandledMessage) && Is(selector, "AI Notify")) {
    result = OnNotify(message);
  }
  return result;
}

sdk::ErrorCode Plugin::HandleMessage(const char* caller, const char* selector, sdk::MessageHeader* message) {
  // Optional suites are retried on every message, before it is routed.
  RetryOptionalSuites();
  if (Is(caller, "AI Notifier")) return RouteNotifier(selector, message);
  for (const Route& route : kRoutes) {
    if (!Is(caller, route.caller) || !Is(selector, route.selector)) continue;
    if (route.handler == nullptr) return sdk::kNoError;
    const sdk::ErrorCode result = (this->*route.handler)(message);
    // Any failure of the purge handler is answered as kPurgeRefused, whatever its own code.
    if (Is(caller, "SP Cache") && result != sdk::kNoError) return kPurgeRefused;
    return result;
  }
  return sdk::kUnhandledMessage;
}

}  // namespace kaleidon
