// The tools' SVG icons and cursors and their IDTOFILE map, compiled from resources/tools.
#pragma once

#include <span>

#include "platform/win/resources.h"

namespace kaleidon {

std::span<const win::ResourceEntry> ToolResources();

}  // namespace kaleidon
