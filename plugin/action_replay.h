// The replay of recorded actions: "Action Manager" / "Do Action" carries the address of the
// action's ActionId slot as user data and the recorded parameter value.
#pragma once

#include <optional>

#include "core/globals.h"
#include "platform/sdk/messages.h"

namespace kaleidon {

// The ActionId that the user data points to: only the address of one of this plug-in's slots of
// `actionIds` counts; anything else (null, foreign data) is no action of the plug-in.
std::optional<int16_t> ActionIdOf(const void* userData);

// Replays the feature of `id` on the current selection with the message's parameters: the
// feature's own replay for border, circle, explosion, frame, galaxy and neon, the core's for
// cut-out, emboss, generation, reflections and shadow, which read their keys into the filter's
// record and then release the filter's older live objects in the selection and make new ones. A
// key that cannot be read ends the replay with the reader's error; the record and the selection
// are then left as they were. Any other id does nothing and answers 0.
sdk::ErrorCode PlayRecordedAction(int16_t id, const sdk::DoActionMessage& message);

}  // namespace kaleidon
