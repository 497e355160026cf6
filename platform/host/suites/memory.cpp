/*
 * Lets plug-ins give back memory the host handed out. With a host running, null succeeds as a
 * no-op and an unknown pointer gives kBadParameter.
 */
#include "platform/host/suites/memory.h"

#include "platform/host/app.h"

namespace host {
namespace {

sdk::ErrorCode disposeMemory(void* memory) {
  HostApp* app = HostApp::current();
  if (app == nullptr) return sdk::kBadParameter;
  if (memory == nullptr) return sdk::kNoError;
  return app->takeBackMemory(memory) ? sdk::kNoError : sdk::kBadParameter;
}

constexpr sdk::MemorySuite kMemorySuite{disposeMemory};

}  // namespace

const sdk::MemorySuite& memorySuiteTable() { return kMemorySuite; }

}  // namespace host
