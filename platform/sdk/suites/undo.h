// The host's "AI Undo Suite", version 12: the labels of the current undo transaction, and whether it
// becomes an undo step of its own.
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
};

}  // namespace sdk
