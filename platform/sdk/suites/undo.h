// The host's "AI Undo Suite", version 12: the labels of the current undo transaction, whether it
// becomes an undo step of its own, and taking its changes back.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct UndoSuite {
  static constexpr char kName[] = "AI Undo Suite";
  static constexpr int32_t kVersion = 12;

  ErrorCode (*setUndoRedoText)(HostStringHandle undoText, HostStringHandle redoText);
  // A silent transaction makes no undo step of its own: its changes are undone with the step
  // before it.
  ErrorCode (*setSilent)(bool silent);
  // Reverts every change of the current transaction; the transaction stays open. Handles of art
  // made in it then fail.
  ErrorCode (*undoChanges)();
};

}  // namespace sdk
