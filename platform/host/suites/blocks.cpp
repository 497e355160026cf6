#include "platform/host/suites/blocks.h"

#include "platform/host/app.h"

namespace host {
namespace {

sdk::ErrorCode allocateBlock(std::size_t size, const char* name, void** block) {
  HostApp* app = HostApp::current();
  if (app == nullptr) return sdk::kBadParameter;
  return app->blocks().allocate(size, name, block);
}

sdk::ErrorCode freeBlock(void* block) {
  HostApp* app = HostApp::current();
  if (app == nullptr) return sdk::kBadParameter;
  return app->blocks().free(block);
}

constexpr sdk::BlocksSuite kTable{allocateBlock, freeBlock};

}  // namespace

const sdk::BlocksSuite& blocksSuiteTable() { return kTable; }

}  // namespace host
