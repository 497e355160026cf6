// The host's "AI User Suite", version 21: alerts and questions shown to the user.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct UserSuite {
  static constexpr char kName[] = "AI User Suite";
  static constexpr int32_t kVersion = 21;

  ErrorCode (*errorAlert)(HostStringHandle text);
  ErrorCode (*warningAlert)(HostStringHandle text);
  // *yes receives the answer; the default button is "yes".
  ErrorCode (*yesNoQuestion)(HostStringHandle text, bool* yes);
  // *ok receives the answer; `okIsDefault` picks the default button.
  ErrorCode (*okCancelQuestion)(HostStringHandle text, bool okIsDefault, bool* ok);
};

}  // namespace sdk
