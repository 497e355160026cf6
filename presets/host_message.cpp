/*
 * Makes a host string of the UTF-8 text for the error alert, then disposes of it; without either
 * suite, does nothing.
 */
#include "presets/host_message.h"

#include "suites/host_suites.h"

namespace kaleidon {

void ShowHostMessage(const std::string& text) {
  if (sUnicodeString == nullptr || sUser == nullptr) return;
  sdk::HostStringHandle message = nullptr;
  if (sUnicodeString->newFromUtf8(text.c_str(), &message) != sdk::kNoError) return;
  sUser->errorAlert(message);
  sUnicodeString->dispose(message);
}

}  // namespace kaleidon
