#include "platform/host/suites/context.h"

#include <utility>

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
  // The outermost pop runs the deferred work (plug-in art updates, live results made again), which
  // belongs to the action: the transaction stays open for it, and the contexts that work pushes and
  // pops meanwhile neither end it nor open one of their own.
  doc::Document* transaction = app->contextDepth() == 1 ? std::exchange(gContextTransaction, nullptr) : nullptr;
  app->changeContextDepth(-1);
  if (transaction != nullptr && app->document() == transaction) app->endStepTransaction(*transaction);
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
