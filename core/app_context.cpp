/*
 * Keeps the running plug-in's reference in a file-local variable and pushes a host application
 * context in AppContext's constructor, popping it in the destructor.
 */
#include "core/app_context.h"

#include "suites/host_suites.h"

namespace kaleidon {
namespace {

sdk::PluginRef gPluginRef = nullptr;

}  // namespace

sdk::PluginRef CurrentPluginRef() { return gPluginRef; }

void SetCurrentPluginRef(sdk::PluginRef self) { gPluginRef = self; }

AppContext::AppContext(sdk::PluginRef self) { sdk::check(sContext->pushAppContext(self, &context_)); }

// Runs only after a successful push, since a constructor that throws leaves no object to destroy.
AppContext::~AppContext() { sContext->popAppContext(context_); }

}  // namespace kaleidon
