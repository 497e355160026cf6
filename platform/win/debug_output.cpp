/*
 * Keeps all debugger output in one function-local static string: each write appends, tests read it
 * back, and clear empties it; null text is ignored.
 */
#include "platform/win/debug_output.h"

namespace win {
namespace {

std::string& output() {
  static std::string text;
  return text;
}

}  // namespace

void outputDebugString(const char* text) {
  if (text != nullptr) output() += text;
}

const std::string& debugOutput() { return output(); }

void clearDebugOutput() { output().clear(); }

}  // namespace win
