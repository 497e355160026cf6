#include "core/app_context.h"

#include "core/host_suites.h"

namespace kaleidon {

AppContext::AppContext(sdk::PluginRef self) { sdk::check(sContext->pushAppContext(self, &context_)); }

AppContext::~AppContext() { sContext->popAppContext(context_); }

}  // namespace kaleidon
