/*
 * Reports the host's version triple, taken from its options, through a one-entry suite table.
 */
#include "platform/host/suites/runtime.h"

#include "platform/host/app.h"

namespace host {
namespace {

sdk::ErrorCode getHostVersion(int32_t* major, int32_t* minor, int32_t* revision) {
  HostApp* app = HostApp::current();
  // All three outputs are required; when any is missing, none of them is written.
  if (app == nullptr || major == nullptr || minor == nullptr || revision == nullptr) return sdk::kBadParameter;
  *major = app->options().hostMajorVersion;
  *minor = app->options().hostMinorVersion;
  *revision = app->options().hostRevision;
  return sdk::kNoError;
}

constexpr sdk::RuntimeSuite kRuntimeSuite{getHostVersion};

}  // namespace

const sdk::RuntimeSuite& runtimeSuiteTable() { return kRuntimeSuite; }

}  // namespace host
