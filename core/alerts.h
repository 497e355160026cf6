// The error alert that shows a host error code to the user in Japanese, and the labels of the
// host's undo and redo entries.
#pragma once

#include <string>

#include "platform/sdk/types.h"

namespace kaleidon {

// Shows with the host's error alert the message of `code` (its row of the error message table, or
// "その他のエラーです。") and, on a new line, the code: four characters when its upper 16 bits are
// neither all zero nor all one, otherwise the signed decimal number. Nothing is shown for 0 and
// 'STOP'. Throws sdk::HostError when the host cannot make the text.
void ShowErrorAlert(sdk::ErrorCode code);

constexpr char kUndoPrefix[] = "KALEIDON6: ";
// Sets the undo and the redo text of the current host transaction to `text`, with kUndoPrefix in
// front when `withPrefix` is set. Throws sdk::HostError.
void SetUndoText(const std::string& text, bool withPrefix);

}  // namespace kaleidon
