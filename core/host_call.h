// Host calls in a body that reports their errors by throwing sdk::HostError (sdk::check), for
// functions that answer the first error as their result.
#pragma once

#include "platform/sdk/types.h"

namespace kaleidon {

// Runs `body`; answers the code of the host error it threw, or 0.
template <class Body>
sdk::ErrorCode FirstHostError(Body&& body) {
  try {
    body();
    return sdk::kNoError;
  } catch (const sdk::HostError& error) {
    return error.code();
  }
}

}  // namespace kaleidon
