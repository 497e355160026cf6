/*
 * Looks a command up by name through Menus::commandId, with 0 taken to mean the name is unknown.
 */
#include "platform/host/suites/command_manager.h"

#include "platform/host/menus.h"

namespace host {
namespace {

sdk::ErrorCode getCommandIdFromName(const char* name, int32_t* commandId) {
  if (name == nullptr || commandId == nullptr) return sdk::kBadParameter;
  *commandId = Menus::commandId(name);
  // The id is written even on failure, so a caller gets 0 along with kNotFound.
  return *commandId != 0 ? sdk::kNoError : sdk::kNotFound;
}

constexpr sdk::CommandManagerSuite kCommandManagerSuite{getCommandIdFromName};

}  // namespace

const sdk::CommandManagerSuite& commandManagerSuiteTable() { return kCommandManagerSuite; }

}  // namespace host
