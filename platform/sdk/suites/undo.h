// The host's "AI Undo Suite", version 12: the labels of the current undo transaction.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct UndoSuite {
  static constexpr char kName[] = "AI Undo Suite";
  static constexpr int32_t kVersion = 12;

  ErrorCode (*setUndoRedoText)(HostStringHandle undoText, HostStringHandle redoText);
};

}  // namespace sdk
