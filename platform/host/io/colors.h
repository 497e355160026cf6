// CSS colour texts: "#rgb", "#rrggbb", "rgb(...)" and the CSS colour names.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/host/doc/style.h"

namespace host::io {

// The colour of a CSS colour text (without "none" and "currentColor"), or nullopt.
std::optional<doc::ThreeColor> parseCssColor(std::string_view text);

// "#rrggbb" when every channel sits on the 8-bit grid, else "rgb(p%, p%, p%)" with the exact values.
std::string cssColorText(const doc::ThreeColor& color);

}  // namespace host::io
