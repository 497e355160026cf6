// The host's "SP Plug-ins Suite", version 6: the host's record of a loaded plug-in, its name and
// its file.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct PluginsSuite {
  static constexpr char kName[] = "SP Plug-ins Suite";
  static constexpr int32_t kVersion = 6;

  // The name the host shows for the plug-in (UTF-8).
  ErrorCode (*setPluginName)(PluginRef self, const char* name);
  // Copies the name, cut to the buffer and always terminated; kBufferTooSmall when it was cut.
  ErrorCode (*getPluginName)(PluginRef self, char* buffer, int32_t bufferSize);
  // The full path of the plug-in's library file (UTF-8, '/' separators); kBufferTooSmall, with
  // nothing written, when it does not fit with its terminator.
  ErrorCode (*getPluginFilePath)(PluginRef self, char* buffer, int32_t bufferSize);
};

}  // namespace sdk
