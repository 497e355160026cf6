// The host's "AI Command Manager Suite", version 5: the host's own commands by name.
#pragma once

#include <cstdint>

#include "platform/sdk/types.h"

namespace sdk {

struct CommandManagerSuite {
  static constexpr char kName[] = "AI Command Manager Suite";
  static constexpr int32_t kVersion = 5;

  // The id of a command of the host ("expandStyle", ...); kNotFound for a name it does not have.
  ErrorCode (*getCommandIdFromName)(const char* name, int32_t* commandId);
};

}  // namespace sdk
