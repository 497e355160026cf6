// The simulated host application: one loaded plug-in, its suites, the current document and the
// logs a test reads back. One HostApp runs at a time; the suite functions reach it through
// HostApp::current(). The OS side (debugger output, clocks, key state) is the window layer's
// (platform/win/debug_output.h, platform/win/machine.h); each new HostApp clears the debugger
// output.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/host/actions.h"
#include "platform/host/alerts.h"
#include "platform/host/annotators.h"
#include "platform/host/blocks.h"
#include "platform/host/effects.h"
#include "platform/host/host_strings.h"
#include "platform/host/menus.h"
#include "platform/host/notifications.h"
#include "platform/host/panels.h"
#include "platform/host/plugin_groups.h"
#include "platform/host/plugin_library.h"
#include "platform/host/preferences.h"
#include "platform/host/suite_registry.h"
#include "platform/host/tools.h"
#include "platform/sdk/messages.h"

namespace host {

namespace doc {
class Document;
}

struct HostOptions {
  std::filesystem::path pluginPath;      // the KALEIDON.aip to load
  std::filesystem::path userProfileDir;  // the user's profile folder; the preset folder goes below
  int hostMajorVersion = 31;
  int hostMinorVersion = 0;
  int hostRevision = 0;
  // Where the host keeps its preferences between sessions; empty: in memory for this session only.
  std::filesystem::path preferencesFile;
  // Keeps a record of every message sent (messageLog()); off, a long session holds nothing per message.
  bool recordMessages = false;
};

// What the plug-in registered with the host itself (its suites' records add the rest).
struct PluginRegistration {
  std::string name;     // set through the plug-ins suite
  int32_t options = 0;  // the plug-in option word
};

// A message the host sent the plug-in.
struct MessageRecord {
  std::string caller;
  std::string selector;
};

class HostApp {
 public:
  // Installs the standard suites. Throws std::logic_error while another HostApp exists.
  explicit HostApp(HostOptions options);
  // Shuts a running plug-in down and unloads it.
  ~HostApp();
  HostApp(const HostApp&) = delete;
  HostApp& operator=(const HostApp&) = delete;

  // The running host application, or null.
  static HostApp* current();

  const HostOptions& options() const { return options_; }
  void setHostVersion(int major, int minor, int revision);

  SuiteRegistry& suites() { return suites_; }
  const SuiteRegistry& suites() const { return suites_; }

  // --- The plug-in
  // Reads and checks the property list of options().pluginPath, then loads the library; throws
  // PluginLoadError with the reason.
  void loadPlugin();
  // A plug-in linked into the running program: messages go to `entry`; its file is
  // options().pluginPath.
  void attachPlugin(sdk::PluginMainFn entry);
  bool pluginLoaded() const { return entry_ != nullptr; }
  const PluginProperties& pluginProperties() const;
  const std::filesystem::path& pluginFilePath() const;
  // "SP Interface" / "Startup" and "Shutdown". A successful start-up is followed by the
  // application-started notification. After a failed start-up or a shut-down the host takes back
  // the named blocks the plug-in left (see blocksLeftByPlugin()).
  sdk::ErrorCode startup();
  sdk::ErrorCode shutdown();
  // A plug-in object lives in the globals slot: start-up succeeded and no shut-down came since.
  bool pluginRunning() const { return globals_ != nullptr; }
  // The reference the host hands the plug-in as `self`.
  sdk::PluginRef pluginRef() const;

  // Sends one message to PluginMain. Fills the header's check word, `self`, globals slot and basic
  // suite, keeps what the plug-in left in the globals slot, and when the outermost plug-in call
  // returns runs the work deferred meanwhile. Throws std::logic_error without a loaded plug-in.
  sdk::ErrorCode sendMessage(const char* caller, const char* selector, sdk::MessageHeader& header);
  template <class Message>
  sdk::ErrorCode send(const char* caller, const char* selector, Message& message) {
    return sendMessage(caller, selector, message.header);
  }
  // Every message sent, in order, when the host was made with recordMessages; else empty.
  const std::vector<MessageRecord>& messageLog() const { return messageLog_; }

  // Memory ran out in the step in progress: the plug-in answered kOutOfMemory, or the host could
  // not get memory for it. The step's transaction is taken back when it ends, so that the document
  // is as it was before the step; takeOutOfMemory() tells what ran out, once.
  void noteOutOfMemory(const std::string& what);
  std::optional<std::string> takeOutOfMemory();
  // Ends a step's transaction of `document`, taking it back when memory ran out in it.
  void endStepTransaction(doc::Document& document);

  // Runs `work` now when nothing is in progress, otherwise when the outermost of the plug-in calls,
  // pushed application contexts and user actions in progress has ended.
  void deferUntilPluginReturns(std::function<void()> work);
  // One user action: one undo transaction of the current document, whose deferred work (the
  // regeneration of plug-in group art, notifications) runs before it ends.
  void userAction(const std::function<void()>& action);

  // --- Plug-in group art. Its regeneration is queued (once per art) when it is created or edited
  // and delivered when the deferred work runs: "AI Plugin Group" / "AI Notify Edits" and then
  // "AI Update" with the art's group. Edits made while an update is delivered queue nothing.
  void requestArtUpdate(sdk::ArtHandle art);

  PluginRegistration& registration() { return registration_; }
  const PluginRegistration& registration() const { return registration_; }
  PluginGroups& pluginGroups() { return pluginGroups_; }
  Menus& menus() { return menus_; }
  Effects& effects() { return effects_; }
  Tools& tools() { return tools_; }
  Annotators& annotators() { return annotators_; }
  Actions& actions() { return actions_; }

  // "Action Manager" / "Do Action" of a registered action with these parameters, asking for the
  // action's dialog or not. Throws std::invalid_argument for an action no plug-in registered.
  sdk::ErrorCode playAction(const std::string& name, const ActionParams& parameters, bool showDialog = false);
  // "AI Menu" / "AI Go" with the item.
  sdk::ErrorCode chooseMenuItem(sdk::MenuItemHandle item);

  // --- Notifications
  Notifications& notifications() { return notifications_; }
  const Notifications& notifications() const { return notifications_; }
  // Sends "AI Notifier" / "AI Notify" of `type` to every notifier of that type (deferred inside a
  // plug-in call).
  void notify(const std::string& type, void* data = nullptr);

  // --- Panels and preferences. At the plug-in's shut-down the host destroys the panels it left
  // (see panelsLeftByPlugin()). The preferences persist in options().preferencesFile, when set.
  Panels& panels() { return panels_; }
  const Panels& panels() const { return panels_; }
  const std::vector<std::string>& panelsLeftByPlugin() const { return panelsLeftByPlugin_; }
  Preferences& preferences() { return preferences_; }
  const Preferences& preferences() const { return preferences_; }

  // --- Alerts and questions
  Alerts& alerts() { return alerts_; }
  const Alerts& alerts() const { return alerts_; }
  void queueAnswers(const std::vector<std::string>& answers, const Alerts::Misfit& misfit = {}) {
    alerts_.queueAnswers(answers, misfit);
  }

  // --- Named memory blocks and host strings
  BlockStore& blocks() { return blocks_; }
  const BlockStore& blocks() const { return blocks_; }
  // Names of the blocks the plug-in still held when its object ended (start-up failure or
  // shut-down); the host freed them then.
  const std::vector<std::string>& blocksLeftByPlugin() const { return blocksLeftByPlugin_; }
  HostStrings& strings() { return strings_; }
  // Host memory holding a list of art (the matching-art suite's), until it is given back.
  sdk::ArtHandle* handOutArtList(std::vector<sdk::ArtHandle> arts);
  bool takeBackMemory(void* memory);
  std::size_t memoryHandedOut() const { return artLists_.size(); }
  // The plug-in's cursor resource managers.
  sdk::CursorManagerHandle createCursorManager();
  bool disposeCursorManager(sdk::CursorManagerHandle manager);
  std::size_t cursorManagers() const { return cursorManagers_.size(); }
  bool hasCursorManager(sdk::CursorManagerHandle manager) const { return cursorManagers_.count(manager) != 0; }

  // --- Access lock, application contexts, undo texts
  int accessHolds() const { return accessHolds_; }
  void changeAccessHolds(int delta) { accessHolds_ += delta; }
  int contextDepth() const { return contextDepth_; }
  // Popping the outermost context runs the deferred work.
  void changeContextDepth(int delta);
  // The texts of the current transaction, also kept for the current document's undo step.
  void setUndoTexts(std::string undoText, std::string redoText);
  const std::string& undoText() const { return undoText_; }
  const std::string& redoText() const { return redoText_; }

  // --- The current document, or null when none is open. A new document's plug-in group art is
  // regenerated through the plug-in as it changes, and its live effects are made (at once, or
  // when the transaction open ends), unless the caller makes them itself (`kEffectsByCaller`, as
  // opening a document does once it has told the plug-in).
  doc::Document* document() const { return document_.get(); }
  enum class EffectsOfNewDocument { kMade, kByCaller };
  void setDocument(std::unique_ptr<doc::Document> document,
                   EffectsOfNewDocument effects = EffectsOfNewDocument::kMade);
  // The symbols the Symbols panel has selected, of the current document (a new document starts
  // with none; symbols the document no longer holds do not count).
  std::vector<sdk::SymbolHandle>& symbolSelection() { return symbolSelection_; }

  // The host's own state for the command line's "dump": what the plug-in registered (plug-in
  // groups, menus, filters, live effects, tools, annotators, notifiers, actions), the undo and
  // redo texts, the alert log and the named blocks still allocated.
  nlohmann::json dumpJson() const;

 private:
  void takeBackPluginBlocks();
  bool deferring() const { return callDepth_ > 0 || contextDepth_ > 0 || actionDepth_ > 0; }
  void runDeferredWork();
  void deliverArtUpdates();
  // The SVG file of each icon and cursor id of the plug-in's resources ("IDTOFILE").
  std::map<int32_t, std::string> pluginResourceFiles() const;

  HostOptions options_;
  SuiteRegistry suites_;
  Alerts alerts_;
  BlockStore blocks_;
  HostStrings strings_;
  Notifications notifications_;
  PluginRegistration registration_;
  PluginGroups pluginGroups_;
  Menus menus_;
  Effects effects_;
  Tools tools_;
  Annotators annotators_;
  Actions actions_;
  Panels panels_;
  Preferences preferences_;
  std::vector<std::string> panelsLeftByPlugin_;
  std::unique_ptr<PluginLibrary> library_;
  sdk::PluginMainFn entry_ = nullptr;
  void* globals_ = nullptr;  // the plug-in's globals slot
  int callDepth_ = 0;
  int actionDepth_ = 0;
  std::vector<std::function<void()>> deferred_;
  std::vector<MessageRecord> messageLog_;
  std::optional<std::string> outOfMemory_;
  // Plug-in art waiting for its update, in the order asked, each once.
  std::deque<sdk::ArtHandle> pendingArtUpdates_;
  std::unordered_set<sdk::ArtHandle> pendingArtUpdateSet_;
  bool artUpdateScheduled_ = false;
  bool deliveringArtUpdate_ = false;
  std::map<void*, std::vector<sdk::ArtHandle>> artLists_;
  std::set<sdk::CursorManagerHandle> cursorManagers_;
  uintptr_t nextCursorManager_ = 1;
  std::vector<std::string> blocksLeftByPlugin_;
  int accessHolds_ = 0;
  int contextDepth_ = 0;
  std::string undoText_;
  std::string redoText_;
  std::unique_ptr<doc::Document> document_;
  std::vector<sdk::SymbolHandle> symbolSelection_;
};

// A large document touches hundreds of megabytes of fresh heap, and faulting it in page by page
// costs more than building the art. glibc backs the heap with huge pages only when told so at
// start-up, and by default hands the top of the heap back to the system as soon as a free leaves
// 128 KB or more there: a live result made again after its last one was erased then faults all of
// it in afresh (a tenth of a Go Live over 100,000 paths). So a program that holds documents starts
// itself once more with huge pages, keeping up to 1 GB of freed heap for the next edit, as an
// application's allocator does (unless the caller chose its own allocator settings); should that
// fail, it runs as it is. Under AddressSanitizer the heap is the sanitizer's own, and starting
// twice only costs time.
void tuneTheHeapForLargeDocuments(char** argv);

}  // namespace host
