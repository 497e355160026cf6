/*
 * Lets the plug-in set and read back its registered name, and read the path of the file it was
 * loaded from. Both reads copy the string into a caller's buffer as NUL-terminated text.
 */
#include "platform/host/suites/plugins.h"

#include <cstring>
#include <string>

#include "platform/host/suites/plugin_host.h"

namespace host {
namespace {

sdk::ErrorCode setPluginName(sdk::PluginRef self, const char* name) {
  HostApp* app = hostOfPlugin(self);
  if (app == nullptr || name == nullptr) return sdk::kBadParameter;
  app->registration().name = name;
  return sdk::kNoError;
}

sdk::ErrorCode getPluginName(sdk::PluginRef self, char* buffer, int32_t bufferSize) {
  HostApp* app = hostOfPlugin(self);
  if (app == nullptr || buffer == nullptr || bufferSize <= 0) return sdk::kBadParameter;
  const std::string& name = app->registration().name;
  // Keeps at most bufferSize - 1 bytes so the terminator fits. For example, a 10-character name in
  // a 6-byte buffer writes 5 characters and returns kBufferTooSmall, with the truncated text still
  // in place.
  const std::size_t kept = std::min(name.size(), static_cast<std::size_t>(bufferSize) - 1);
  std::memcpy(buffer, name.data(), kept);
  buffer[kept] = '\0';
  return kept == name.size() ? sdk::kNoError : sdk::kBufferTooSmall;
}

sdk::ErrorCode getPluginFilePath(sdk::PluginRef self, char* buffer, int32_t bufferSize) {
  HostApp* app = hostOfPlugin(self);
  if (app == nullptr || buffer == nullptr || bufferSize <= 0 || !app->pluginLoaded()) return sdk::kBadParameter;
  const std::string path = app->pluginFilePath().generic_string();
  // Unlike the name, the path is all or nothing: a buffer that is too small receives nothing.
  // generic_string gives the path with forward slashes.
  if (path.size() >= static_cast<std::size_t>(bufferSize)) return sdk::kBufferTooSmall;
  std::memcpy(buffer, path.c_str(), path.size() + 1);
  return sdk::kNoError;
}

constexpr sdk::PluginsSuite kPluginsSuite{setPluginName, getPluginName, getPluginFilePath};

}  // namespace

const sdk::PluginsSuite& pluginsSuiteTable() { return kPluginsSuite; }

}  // namespace host
