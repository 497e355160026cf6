/*
 * Backs the basic suite with two functions that pass suite acquisition and release, by name and
 * version, to the suite registry of the host app current at the call; a missing app or a null name
 * answers kBadParameter.
 */
#include "platform/host/suites/basic.h"

#include "platform/host/app.h"

namespace host {
namespace {

sdk::ErrorCode acquireSuite(const char* name, int32_t version, const void** suite) {
  HostApp* app = HostApp::current();
  if (app == nullptr || name == nullptr) return sdk::kBadParameter;
  // The registry's answer is returned as it is.
  return app->suites().acquire(name, version, suite);
}

sdk::ErrorCode releaseSuite(const char* name, int32_t version) {
  HostApp* app = HostApp::current();
  if (app == nullptr || name == nullptr) return sdk::kBadParameter;
  return app->suites().release(name, version);
}

constexpr sdk::BasicSuite kBasicSuite{acquireSuite, releaseSuite};

}  // namespace

const sdk::BasicSuite& basicSuiteTable() { return kBasicSuite; }

}  // namespace host
