#include "platform/host/suites/context.h"

#include "platform/host/doc/document.h"
#include "platform/host/suites/plugin_host.h"
#include "platform/host/ui/app_window.h"

namespace host {
namespace {

// Work a plug-in starts from its own window (a panel's button, a field) is the user's action there:
// when no transaction is open, the outermost context makes one, ended when it is popped.
doc::Document* gContextTransaction = nullptr;

// A context handle is the nesting depth it was pushed at; contexts must be popped in reverse order.
sdk::ErrorCode pushAppContext(sdk::PluginRef self, sdk::ContextHandle* context) {
  HostApp* app = hostOfPlugin(self);
  if (app == nullptr || context == nullptr) return sdk::kBadParameter;
  doc::Document* document = app->document();
  if (app->contextDepth() == 0 && document != nullptr && !document->inTransaction()) {
    document->beginTransaction();
    gContextTransaction = document;
  }
  app->changeContextDepth(+1);
  *context = reinterpret_cast<sdk::ContextHandle>(static_cast<std::intptr_t>(app->contextDepth()));
  return sdk::kNoError;
}

sdk::ErrorCode popAppContext(sdk::ContextHandle context) {
  HostApp* app = HostApp::current();
  if (app == nullptr || app->contextDepth() == 0 ||
      reinterpret_cast<std::intptr_t>(context) != app->contextDepth()) {
    return sdk::kBadParameter;
  }
  app->changeContextDepth(-1);
  // The deferred work ran at the outermost pop: the transaction ends with it.
  if (app->contextDepth() == 0 && gContextTransaction != nullptr) {
    if (app->document() == gContextTransaction) app->endStepTransaction(*gContextTransaction);
    gContextTransaction = nullptr;
  }
  return sdk::kNoError;
}

sdk::ErrorCode getApplicationWindow(win::Window* window) {
  if (window == nullptr) return sdk::kBadParameter;
  *window = ui::applicationWindow();
  return sdk::kNoError;
}

constexpr sdk::ContextSuite kContextSuite{pushAppContext, popAppContext, getApplicationWindow};

}  // namespace

const sdk::ContextSuite& contextSuiteTable() { return kContextSuite; }

}  // namespace host
