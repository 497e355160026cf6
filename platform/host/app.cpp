#include "platform/host/app.h"

#include <stdexcept>

#include "platform/host/doc/document.h"
#include "platform/host/suites/basic.h"
#include "platform/win/debug_output.h"

namespace host {
namespace {

HostApp* gCurrent = nullptr;

}  // namespace

HostApp::HostApp(HostOptions options) : options_(std::move(options)) {
  if (gCurrent != nullptr) throw std::logic_error("another host application is running");
  gCurrent = this;
  win::clearDebugOutput();
  installStandardSuites(suites_);
}

HostApp::~HostApp() {
  if (pluginRunning()) shutdown();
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
  if (library_) throw PluginLoadError("a plug-in is loaded already");
  library_ = std::make_unique<PluginLibrary>(options_.pluginPath);
}

const PluginProperties& HostApp::pluginProperties() const {
  if (!library_) throw std::logic_error("no plug-in is loaded");
  return library_->properties();
}

const std::filesystem::path& HostApp::pluginFilePath() const {
  if (!library_) throw std::logic_error("no plug-in is loaded");
  return library_->path();
}

sdk::PluginRef HostApp::pluginRef() const {
  return reinterpret_cast<sdk::PluginRef>(const_cast<PluginRegistration*>(&registration_));
}

sdk::ErrorCode HostApp::startup() {
  if (pluginRunning()) throw std::logic_error("the plug-in is running already");
  sdk::MessageHeader header;
  const sdk::ErrorCode result = sendMessage("SP Interface", "Startup", header);
  if (!pluginRunning()) takeBackPluginBlocks();
  return result;
}

sdk::ErrorCode HostApp::shutdown() {
  sdk::MessageHeader header;
  const sdk::ErrorCode result = sendMessage("SP Interface", "Shutdown", header);
  takeBackPluginBlocks();
  return result;
}

void HostApp::takeBackPluginBlocks() {
  const std::vector<std::string> left = blocks_.freeAll();
  blocksLeftByPlugin_.insert(blocksLeftByPlugin_.end(), left.begin(), left.end());
}

sdk::ErrorCode HostApp::sendMessage(const char* caller, const char* selector, sdk::MessageHeader& header) {
  if (!library_) throw std::logic_error("no plug-in is loaded");
  header.checkWord = sdk::kMessageCheckWord;
  header.self = pluginRef();
  header.globals = globals_;
  header.basic = &basicSuiteTable();
  ++callDepth_;
  const sdk::ErrorCode result = library_->entry()(caller, selector, &header);
  --callDepth_;
  globals_ = header.globals;
  if (callDepth_ == 0) {
    // Work deferred by this call may defer more; it runs in order until none is left.
    while (!deferred_.empty()) {
      std::vector<std::function<void()>> work;
      work.swap(deferred_);
      for (auto& step : work) step();
    }
  }
  return result;
}

void HostApp::deferUntilPluginReturns(std::function<void()> work) {
  if (insidePluginCall()) {
    deferred_.push_back(std::move(work));
  } else {
    work();
  }
}

void HostApp::notify(const std::string& type, void* data) {
  deferUntilPluginReturns([this, type, data] {
    for (sdk::NotifierHandle notifier : notifications_.subscribers(type)) {
      if (!pluginRunning()) return;
      sdk::NotifierMessage message;
      message.notifier = notifier;
      message.type = notifications_.find(notifier)->type.c_str();
      message.data = data;
      send("AI Notifier", "AI Notify", message);
    }
  });
}

void HostApp::setUndoTexts(std::string undoText, std::string redoText) {
  undoText_ = std::move(undoText);
  redoText_ = std::move(redoText);
}

void HostApp::setDocument(std::unique_ptr<doc::Document> document) { document_ = std::move(document); }

nlohmann::json HostApp::dumpJson() const {
  nlohmann::json notifiers = nlohmann::json::array();
  for (const NotifierRecord& record : notifications_.records()) {
    notifiers.push_back({{"name", record.name}, {"type", record.type}});
  }
  nlohmann::json alerts = nlohmann::json::array();
  for (const AlertRecord& record : alerts_.log()) {
    nlohmann::json entry{{"kind", record.kind}, {"text", record.text}};
    if (!record.answer.empty()) entry["answer"] = record.answer;
    alerts.push_back(std::move(entry));
  }
  return {
      {"plugin", {{"name", registration_.name}, {"options", registration_.options}, {"notifiers", notifiers}}},
      {"undo", {{"undoText", undoText_}, {"redoText", redoText_}}},
      {"alerts", alerts},
      {"blocks", blocks_.allocatedNames()},
  };
}

}  // namespace host
