/*
 * Runs one plug-in through its entry point and keeps the host's side of everything it registers,
 * with one HostApp alive at a time, reachable through current(). Every message goes through
 * sendMessage, which fills the header, counts the call depth and copies back the globals slot,
 * whose being non-null is what marks the plug-in as running. Work asked for during a plug-in call,
 * a pushed context or a user action is queued and run when the outermost of these ends: plug-in
 * group art updates, notifications and live effect regeneration. Setting a document hooks its
 * observers into that queue, and dumpJson reads the registries back.
 */
#include "platform/host/app.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/host/doc/document.h"
#include "platform/host/suites/basic.h"
#include "platform/sdk/suites/tool.h"
#include "platform/win/debug_output.h"
#include "platform/win/resources.h"
#include "platform/win/shell.h"
#include "platform/win/text.h"

namespace host {
namespace {

// Set by the constructor and cleared by the destructor; suite functions reach the host through
// current().
HostApp* gCurrent = nullptr;

constexpr char kAppStartedNotification[] = "AI Application Started Notifier";

}  // namespace

HostApp::HostApp(HostOptions options)
    : options_(std::move(options)),
      preferences_(options_.preferencesFile.empty() ? Preferences() : Preferences(options_.preferencesFile)) {
  // Thrown after the members are built but before gCurrent is set, so the HostApp that is already
  // running stays current.
  if (gCurrent != nullptr) throw std::logic_error("another host application is running");
  gCurrent = this;
  win::clearDebugOutput();
  installStandardSuites(suites_);
  // Expand appearance works on the selected objects once the plug-in call that asked has ended.
  menus_.setCommandHandler("expandStyle", [this] {
    deferUntilPluginReturns([this] {
      if (document_ == nullptr) return;
      // Selection and validity are read when the deferred work runs, not when the command came in,
      // so art removed in the meantime is skipped.
      for (sdk::ArtHandle art : document_->artWithEffects()) {
        if (document_->isValid(art) && (document_->attributes(art) & doc::kArtSelected)) expandAppearance(*this, art);
      }
    });
    // Answers at once; while a call is in progress the expansion has not run yet.
    return sdk::kNoError;
  });
}

HostApp::~HostApp() {
  // Shutdown is only sent when start-up left a non-null globals slot.
  if (pluginRunning()) shutdown();
  // Cleared before the library is released, so pluginLoaded() is false for the rest of
  // destruction.
  entry_ = nullptr;
  library_.reset();
  gCurrent = nullptr;
}

HostApp* HostApp::current() { return gCurrent; }

void HostApp::setHostVersion(int major, int minor, int revision) {
  options_.hostMajorVersion = major;
  options_.hostMinorVersion = minor;
  options_.hostRevision = revision;
}

void HostApp::loadPlugin() {
  // pluginLoaded() looks only at entry_, so a plug-in from attachPlugin blocks a load as well.
  if (pluginLoaded()) throw PluginLoadError("a plug-in is loaded already");
  library_ = std::make_unique<PluginLibrary>(options_.pluginPath);
  entry_ = library_->entry();
}

void HostApp::attachPlugin(sdk::PluginMainFn entry) {
  if (pluginLoaded()) throw PluginLoadError("a plug-in is loaded already");
  entry_ = entry;
}

const PluginProperties& HostApp::pluginProperties() const {
  // Checks library_, not pluginLoaded(): an attached plug-in has no property list, so this throws
  // for it.
  if (!library_) throw std::logic_error("no plug-in is loaded");
  return library_->properties();
}

const std::filesystem::path& HostApp::pluginFilePath() const {
  if (!pluginLoaded()) throw std::logic_error("no plug-in is loaded");
  return library_ ? library_->path() : options_.pluginPath;
}

sdk::PluginRef HostApp::pluginRef() const {
  // The address of registration_, so the reference stays the same for the HostApp's whole life.
  return reinterpret_cast<sdk::PluginRef>(const_cast<PluginRegistration*>(&registration_));
}

sdk::ErrorCode HostApp::startup() {
  if (pluginRunning()) throw std::logic_error("the plug-in is running already");
  sdk::MessageHeader header;
  const sdk::ErrorCode result = sendMessage("SP Interface", "Startup", header);
  // Running is judged by the globals slot, not by the result: a plug-in that answers kNoError but
  // leaves the slot null counts as not started and loses its blocks.
  if (!pluginRunning()) {
    takeBackPluginBlocks();
    return result;
  }
  // Once sendMessage has returned the call depth is back to zero, so the notification is sent now
  // unless a context or user action is open.
  notify(kAppStartedNotification);
  return result;
}

sdk::ErrorCode HostApp::shutdown() {
  sdk::MessageHeader header;
  const sdk::ErrorCode result = sendMessage("SP Interface", "Shutdown", header);
  // Blocks and panels are taken back whatever the plug-in answered.
  takeBackPluginBlocks();
  const std::vector<std::string> panels = panels_.destroyAll();
  panelsLeftByPlugin_.insert(panelsLeftByPlugin_.end(), panels.begin(), panels.end());
  return result;
}

void HostApp::takeBackPluginBlocks() {
  const std::vector<std::string> left = blocks_.freeAll();
  blocksLeftByPlugin_.insert(blocksLeftByPlugin_.end(), left.begin(), left.end());
}

sdk::ErrorCode HostApp::sendMessage(const char* caller, const char* selector, sdk::MessageHeader& header) {
  if (!pluginLoaded()) throw std::logic_error("no plug-in is loaded");
  header.checkWord = sdk::kMessageCheckWord;
  header.self = pluginRef();
  header.globals = globals_;
  header.basic = &basicSuiteTable();
  // With recordMessages off nothing is stored per message.
  if (options_.recordMessages) messageLog_.push_back({caller, selector});
  ++callDepth_;
  const sdk::ErrorCode result = entry_(caller, selector, &header);
  --callDepth_;
  // Only the first reason is kept, for example "the plug-in ran out of memory (AI Menu: AI Go)".
  if (result == sdk::kOutOfMemory) noteOutOfMemory(std::string("the plug-in ran out of memory (") + caller + ": " + selector + ")");
  // Whatever the plug-in left in the slot becomes the new globals, which is how start-up and
  // shut-down change pluginRunning().
  globals_ = header.globals;
  // For a nested call the depth is still above zero and this returns without running anything.
  runDeferredWork();
  return result;
}

void HostApp::runDeferredWork() {
  if (deferring()) return;
  // Work deferred by this work may defer more; it runs in order until none is left.
  while (!deferred_.empty()) {
    std::vector<std::function<void()>> work;
    // Swapping empties deferred_ before the steps run, so work a step queues is not appended to
    // the vector being walked; the loop picks it up on the next pass.
    work.swap(deferred_);
    for (auto& step : work) step();
  }
}

void HostApp::deferUntilPluginReturns(std::function<void()> work) {
  if (deferring()) {
    deferred_.push_back(std::move(work));
  } else {
    work();
  }
}

void HostApp::changeContextDepth(int delta) {
  contextDepth_ += delta;
  // Pushing also calls this, but it only runs work once every depth is zero.
  runDeferredWork();
}

void HostApp::userAction(const std::function<void()>& action) {
  doc::Document* document = document_.get();
  // The document is taken before the action, because the action may replace document_.
  if (document) document->beginTransaction();
  const auto finish = [&] {
    // The depth drops before the deferred work runs; otherwise deferring() would still be true and
    // the work would stay queued.
    --actionDepth_;
    runDeferredWork();
    // An action that opened another document leaves the old one's transaction to it.
    if (document && document == document_.get()) endStepTransaction(*document);
  };
  ++actionDepth_;
  try {
    action();
  } catch (const std::bad_alloc&) {
    // Noted before the transaction ends, so endStepTransaction undoes the step; the exception is
    // then passed on.
    noteOutOfMemory("out of memory");
    finish();
    throw;
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

void HostApp::noteOutOfMemory(const std::string& what) {
  // A second shortage before takeOutOfMemory() keeps the first text.
  if (!outOfMemory_) outOfMemory_ = what;
}

std::optional<std::string> HostApp::takeOutOfMemory() { return std::exchange(outOfMemory_, std::nullopt); }

void HostApp::endStepTransaction(doc::Document& document) {
  // The step is undone only when its transaction is still open, and ended either way.
  if (outOfMemory_ && document.inTransaction()) document.undoCurrentTransaction();
  document.endTransaction();
}

void HostApp::requestArtUpdate(sdk::ArtHandle art) {
  // Edits the plug-in makes while handling its own update queue nothing, so an update cannot
  // retrigger itself.
  if (deliveringArtUpdate_) return;
  // The set drops repeats and the deque keeps the order: requests for A, B, A queue A then B.
  if (pendingArtUpdateSet_.insert(art).second) pendingArtUpdates_.push_back(art);
  // One deferred delivery covers any number of requests made before it runs.
  if (artUpdateScheduled_) return;
  artUpdateScheduled_ = true;
  deferUntilPluginReturns([this] {
    artUpdateScheduled_ = false;
    deliverArtUpdates();
  });
}

void HostApp::deliverArtUpdates() {
  while (!pendingArtUpdates_.empty()) {
    const sdk::ArtHandle art = pendingArtUpdates_.front();
    pendingArtUpdates_.pop_front();
    // Removed from the set before the checks, so the art can be queued again later even when it is
    // skipped here.
    pendingArtUpdateSet_.erase(art);
    doc::Document* document = document_.get();
    // Skipped when the plug-in has stopped, no document is open, the art is gone or is not plug-in
    // art.
    if (!pluginRunning() || document == nullptr || !document->isValid(art) ||
        document->type(art) != doc::ArtType::kPluginArt) {
      continue;
    }
    sdk::PluginGroupMessage message;
    message.group = pluginGroups_.byName(document->pluginGroup(art));
    message.art = art;
    // Art whose group name matches no registered group gets no messages.
    if (message.group == nullptr) continue;
    // The flag spans both messages, so edits the plug-in makes during either are ignored.
    deliveringArtUpdate_ = true;
    send("AI Plugin Group", "AI Notify Edits", message);
    send("AI Plugin Group", "AI Update", message);
    deliveringArtUpdate_ = false;
  }
}

sdk::ErrorCode HostApp::playAction(const std::string& name, const ActionParams& parameters, bool showDialog) {
  const ActionRecord* action = actions_.find(name);
  if (action == nullptr) throw std::invalid_argument("no action named \"" + name + "\"");
  // The plug-in gets a handle to this local copy, valid only until the send returns; the caller's
  // parameters stay as they were.
  ActionParams values = parameters;
  sdk::DoActionMessage message;
  message.userData = action->userData;
  message.parameters = reinterpret_cast<sdk::ActionParamsHandle>(&values);
  message.showDialog = showDialog;
  actions_.beginReplay(values);
  const sdk::ErrorCode result = send("Action Manager", "Do Action", message);
  actions_.endReplay();
  return result;
}

sdk::ErrorCode HostApp::chooseMenuItem(sdk::MenuItemHandle item) {
  sdk::MenuMessage message;
  message.item = item;
  return send("AI Menu", "AI Go", message);
}

void HostApp::notify(const std::string& type, void* data) {
  deferUntilPluginReturns([this, type, data] {
    // Subscribers are looked up when the work runs, so notifiers added or removed before then
    // count.
    for (sdk::NotifierHandle notifier : notifications_.subscribers(type)) {
      // Stops at once if a notifier's handling ends the plug-in.
      if (!pluginRunning()) return;
      sdk::NotifierMessage message;
      message.notifier = notifier;
      // Points into the notifier's own record rather than the captured string.
      message.type = notifications_.find(notifier)->type.c_str();
      message.data = data;
      send("AI Notifier", "AI Notify", message);
    }
  });
}

sdk::ArtHandle* HostApp::handOutArtList(std::vector<sdk::ArtHandle> arts) {
  // An empty list hands out nullptr and records nothing.
  if (arts.empty()) return nullptr;
  sdk::ArtHandle* memory = arts.data();
  // Moving the vector keeps its buffer, so the pointer handed out stays the map key until
  // takeBackMemory.
  artLists_.emplace(memory, std::move(arts));
  return memory;
}

// Unknown pointers, nullptr among them, return false.
bool HostApp::takeBackMemory(void* memory) { return artLists_.erase(memory) == 1; }

sdk::CursorManagerHandle HostApp::createCursorManager() {
  // Handles are the counter values 1, 2, 3 and so on, never reused and pointing at no memory.
  auto manager = reinterpret_cast<sdk::CursorManagerHandle>(nextCursorManager_++);
  cursorManagers_.insert(manager);
  return manager;
}

bool HostApp::disposeCursorManager(sdk::CursorManagerHandle manager) { return cursorManagers_.erase(manager) == 1; }

void HostApp::setUndoTexts(std::string undoText, std::string redoText) {
  // A live result the host makes again for the action's changes is not the user's work: the
  // effect's text names the step only when nothing else did.
  if (effects_.regenerating && document_ && document_->transactionLabelled()) return;
  // The host's copy is kept even when no transaction is open to take the texts.
  if (document_ && document_->inTransaction()) document_->setTransactionTexts(undoText, redoText);
  undoText_ = std::move(undoText);
  redoText_ = std::move(redoText);
}

void HostApp::setDocument(std::unique_ptr<doc::Document> document, EffectsOfNewDocument effects) {
  // Queued art and the selected symbols belong to the old document; a delivery already scheduled
  // then finds an empty queue.
  pendingArtUpdates_.clear();
  pendingArtUpdateSet_.clear();
  symbolSelection_.clear();
  document_ = std::move(document);
  effects_.clearStale();
  if (!document_) return;
  document_->setPluginArtObserver([this](sdk::ArtHandle art) { requestArtUpdate(art); });
  // Live effects are made again when their art changes, and once for a document that opens.
  document_->setEffectArtObserver([this](sdk::ArtHandle art) {
    if (effects_.regenerating) return;
    effects_.markStale(art);
    deferUntilPluginReturns([this] { regenerateStaleEffects(*this); });
  });
  // The caller makes the effects itself, so nothing is marked stale here.
  if (effects == EffectsOfNewDocument::kByCaller) return;
  if (!document_->inTransaction()) {
    // With no transaction open there is nothing to wait for, so every effect is made now.
    regenerateAllEffects(*this);
    return;
  }
  // Members before the containers that show them.
  const std::vector<sdk::ArtHandle> withEffects = document_->artWithEffects();
  for (auto art = withEffects.rbegin(); art != withEffects.rend(); ++art) effects_.markStale(*art);
  // The effects are made only when the deferred work runs, which is after the transaction that is
  // open has ended.
  deferUntilPluginReturns([this] { regenerateStaleEffects(*this); });
}

std::map<int32_t, std::string> HostApp::pluginResourceFiles() const {
  std::map<int32_t, std::string> files;
  if (!pluginLoaded()) return files;
  const win::Module module = win::moduleNamed(pluginFilePath().filename().string());
  const auto text = win::findResource(module, win::ResourceKind::Text, sdk::kIdToFileResourceId);
  if (!text) return files;
  // One "ID FILE" a line.
  std::string_view rest(reinterpret_cast<const char*>(text->data()), text->size());
  while (!rest.empty()) {
    const std::string_view line = rest.substr(0, rest.find('\n'));
    // The last line may lack a newline; min keeps remove_prefix within the text.
    rest.remove_prefix(std::min(line.size() + 1, rest.size()));
    int32_t id = 0;
    const auto [name, error] = std::from_chars(line.data(), line.data() + line.size(), id);
    // Parsing stops at the first line that is not a number followed by a space, keeping the
    // entries before it: "12 a.svg\nx\n13 b.svg" gives only {12: "a.svg"}.
    if (error != std::errc() || name == line.data() + line.size() || *name != ' ') break;
    files[id] = std::string(name + 1, line.data() + line.size());
  }
  return files;
}

nlohmann::json HostApp::dumpJson() const {
  nlohmann::json notifiers = nlohmann::json::array();
  for (const NotifierRecord& record : notifications_.records()) {
    notifiers.push_back({{"name", record.name}, {"type", record.type}});
  }
  nlohmann::json alerts = nlohmann::json::array();
  for (const AlertRecord& record : alerts_.log()) {
    nlohmann::json entry{{"kind", record.kind}, {"text", record.text}};
    // An alert with an empty answer is dumped without the key.
    if (!record.answer.empty()) entry["answer"] = record.answer;
    alerts.push_back(std::move(entry));
  }
  // What the plug-in asked the shell to open (the shell starts nothing).
  nlohmann::json shell = nlohmann::json::array();
  for (const win::ShellRequest& request : win::shellRequests()) {
    shell.push_back({{"verb", win::utf8(request.verb)}, {"file", win::utf8(request.file)},
                     {"parameters", win::utf8(request.parameters)}});
  }
  nlohmann::json undo{{"undoText", undoText_}, {"redoText", redoText_}};
  if (document_) undo["steps"] = {{"undo", document_->undoText()}, {"redo", document_->redoText()}};
  // The tools JSON is split into three keys below.
  const nlohmann::json tools = tools_.toJson(pluginResourceFiles());
  return {
      {"plugin",
       {{"name", registration_.name},
        {"options", registration_.options},
        {"notifiers", notifiers},
        {"pluginGroups", pluginGroups_.toJson()},
        {"menus", menus_.toJson()},
        {"filters", effects_.filtersJson(menus_)},
        {"liveEffects", effects_.liveEffectsJson()},
        {"tools", tools["tools"]},
        {"toolGroups", tools["groups"]},
        {"currentTool", tools["current"]},
        {"annotators", annotators_.toJson()},
        {"actions", actions_.toJson()},
        {"recordedActions", actions_.recordedLines()}}},
      {"undo", undo},
      {"alerts", alerts},
      {"lastAnnotation", annotators_.lastDrawing() != nullptr ? nlohmann::json(annotators_.lastDrawing()->lines())
                                                              : nlohmann::json()},
      {"shell", shell},
      {"blocks", blocks_.allocatedNames()},
      {"panels", panels_.toJson()},
      {"preferences", preferences_.toJson()},
  };
}

void tuneTheHeapForLargeDocuments(char** argv) {
#if defined(__SANITIZE_ADDRESS__)
  return;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return;
#endif
#endif
  // The setenv below makes the restarted process take this branch, so the program restarts at most
  // once, and settings the caller chose are kept.
  if (std::getenv("GLIBC_TUNABLES") != nullptr) return;
  // Setting the trim threshold alone would fix the mmap threshold at its 128 KB default, and every
  // larger block would be mapped and faulted in on its own: it is set to glibc's own largest, 32 MB.
  if (setenv("GLIBC_TUNABLES",
             "glibc.malloc.hugetlb=1:glibc.malloc.trim_threshold=1073741824:glibc.malloc.mmap_threshold=33554432",
             1) != 0)
    return;
  // execv returns only when it fails, and the program then goes on with the default heap.
  execv("/proc/self/exe", argv);
}

}  // namespace host
