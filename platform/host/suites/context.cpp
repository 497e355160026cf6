#include "platform/host/suites/context.h"

#include "platform/host/suites/plugin_host.h"

namespace host {
namespace {

// A context handle is the nesting depth it was pushed at; contexts must be popped in reverse order.
sdk::ErrorCode pushAppContext(sdk::PluginRef self, sdk::ContextHandle* context) {
  HostApp* app = hostOfPlugin(self);
  if (app == nullptr || context == nullptr) return sdk::kBadParameter;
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
  return sdk::kNoError;
}

constexpr sdk::ContextSuite kTable{pushAppContext, popAppContext};

}  // namespace

const sdk::ContextSuite& contextSuiteTable() { return kTable; }

}  // namespace host
