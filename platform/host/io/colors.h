// CSS colour texts: "#rgb", "#rgba", "#rrggbb", "#rrggbbaa", "rgb()", "rgba()", "hsl()", "hsla()" and
// the CSS colour names.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/host/doc/style.h"

namespace host::io {

// A colour and its alpha, 0 (transparent) to 1 (opaque).
struct CssColor {
  doc::ThreeColor rgb;
  double alpha = 1;
  bool operator==(const CssColor&) const = default;
};

// The colour of a CSS colour text (without "none" and "currentColor"), or nullopt.
std::optional<CssColor> parseCssColor(std::string_view text);

// "#rrggbb" when every channel sits on the 8-bit grid, else "rgb(p%, p%, p%)" with the exact values.
std::string cssColorText(const doc::ThreeColor& color);

}  // namespace host::io
