/*
 * Declares the exported C entry point through which the host sends every message.
 */
#pragma once
#include "platform/sdk/messages.h"

extern "C" __attribute__((visibility("default"))) sdk::ErrorCode PluginMain(const char* caller, const char* selector, void* message);
