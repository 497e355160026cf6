// The debugger output: what a program writes for a developer watching it. Tests read it back.
#pragma once

#include <string>

#include "platform/win/api.h"

namespace win {

// Appends text to the debugger output.
WIN_API void outputDebugString(const char* text);
WIN_API const std::string& debugOutput();
WIN_API void clearDebugOutput();

}  // namespace win
