/*
 * The host's entry point, which answers every caller and selector with kNoError.
 */
#include "core/plugin_main.h"

extern "C" sdk::ErrorCode PluginMain(const char* caller, const char* selector, void* message) {
  return sdk::kNoError;
}
