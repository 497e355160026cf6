// The host application's own window: the document window the keyboard goes back to, and the owner
// of dialogs the plug-in runs over the application.
#pragma once

#include "platform/win/types.h"

namespace host::ui {

// Made on first use (again after the window system was reset).
win::Window applicationWindow();

}  // namespace host::ui
