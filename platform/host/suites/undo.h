// The host side of the undo suite: the labels of the current transaction and its silent switch.
#pragma once

#include "platform/sdk/suites/undo.h"

namespace host {

const sdk::UndoSuite& undoSuiteTable();

}  // namespace host
