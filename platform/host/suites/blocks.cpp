#include "platform/host/suites/blocks.h"

#include <cstdlib>
#include <new>

#include "platform/host/app.h"

namespace host {
namespace {

sdk::ErrorCode allocateBlock(std::size_t size, const char* name, void** block) {
  HostApp* app = HostApp::current();
  if (app == nullptr) return sdk::kBadParameter;
  sdk::ErrorCode result;
  try {
    result = app->blocks().allocate(size, name, block);
  } catch (const std::bad_alloc&) {
    std::free(*block);
    *block = nullptr;
    result = sdk::kOutOfMemory;
  }
  // A block the host cannot give fails the step, whatever the plug-in makes of the answer.
  if (result == sdk::kOutOfMemory) app->noteOutOfMemory("out of memory");
  return result;
}

sdk::ErrorCode freeBlock(void* block) {
  HostApp* app = HostApp::current();
  if (app == nullptr) return sdk::kBadParameter;
  return app->blocks().free(block);
}

constexpr sdk::BlocksSuite kBlocksSuite{allocateBlock, freeBlock};

}  // namespace

const sdk::BlocksSuite& blocksSuiteTable() { return kBlocksSuite; }

}  // namespace host
