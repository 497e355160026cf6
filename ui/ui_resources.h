// The plug-in's dialog templates (resources/dialogs), menus (resources/menus) and bitmaps
// (resources/bitmaps), compiled into the plug-in. The window layer learns them, as resources of the
// plug-in's module, before the first dialog is made.
#pragma once

#include <span>

#include "platform/win/resources.h"

namespace kaleidon {

// Generated from resources/dialogs, resources/menus and resources/bitmaps.
std::span<const win::ResourceEntry> DialogTemplateResources();
std::span<const win::ResourceEntry> MenuResources();
std::span<const win::ResourceEntry> BitmapResources();

// Gives the templates, the menus and the bitmaps to the window layer once; every dialog class calls it before
// it makes its window. Answers the module that holds them.
win::Module EnsureDialogTemplates();

}  // namespace kaleidon
