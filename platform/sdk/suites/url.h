// The host's "AI URL Suite", version 3: web addresses opened in the user's browser.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct UrlSuite {
  static constexpr char kName[] = "AI URL Suite";
  static constexpr int32_t kVersion = 3;
  // Whether the host can open web addresses on this machine.
  bool (*canOpenWebAddresses)();
  // Opens the address, given in the platform code page, in the user's browser; kBadParameter for
  // a null or unreadable address.
  ErrorCode (*openWebAddress)(const char* address);
};

}  // namespace sdk
