/*
 * Maps a document paint to the RGB it shows as: Display converts gray and four-colour values
 * directly, looks a custom colour up in the document and tints its process colour, and gives
 * patterns and gradients a fixed gray; displayColor applies it to the variant.
 */
#include "platform/host/io/paint.h"

#include <algorithm>

namespace host::io {

namespace {

// Each channel is one minus its ink, scaled by one minus black: cyan 0.2 with black 0.5 gives red
// 0.8 × 0.5 = 0.4.
doc::ThreeColor fromFour(const doc::FourColor& c) {
  return {(1 - c.cyan) * (1 - c.black), (1 - c.magenta) * (1 - c.black), (1 - c.yellow) * (1 - c.black)};
}

// A tint moves the colour toward white: 0 is the full colour, 1 white.
doc::ThreeColor tinted(const doc::ThreeColor& c, double tint) {
  tint = std::clamp(tint, 0.0, 1.0);
  return {c.red + (1 - c.red) * tint, c.green + (1 - c.green) * tint, c.blue + (1 - c.blue) * tint};
}

struct Display {
  const doc::Document& document;
  std::optional<doc::ThreeColor> operator()(const doc::GrayColor& c) const {
    // Gray counts ink, so 0 shows white: gray 0.25 shows as 0.75.
    double level = 1 - c.gray;
    return doc::ThreeColor{level, level, level};
  }
  std::optional<doc::ThreeColor> operator()(const doc::FourColor& c) const { return fromFour(c); }
  std::optional<doc::ThreeColor> operator()(const doc::ThreeColor& c) const { return c; }
  std::optional<doc::ThreeColor> operator()(const doc::CustomColorRef& c) const {
    doc::CustomColor custom = document.customColor(c.id);
    // The process colour is itself four- or three-colour; either becomes RGB before the tint, so
    // tint 0.5 lifts red 0.2 to 0.6.
    doc::ThreeColor process = std::visit(
        [](const auto& p) {
          if constexpr (std::is_same_v<std::decay_t<decltype(p)>, doc::FourColor>) return fromFour(p);
          else return p;
        },
        custom.process);
    return tinted(process, c.tint);
  }
  std::optional<doc::ThreeColor> operator()(const doc::PatternRef&) const { return doc::ThreeColor{0.5, 0.5, 0.5}; }
  std::optional<doc::ThreeColor> operator()(const doc::GradientRef&) const { return doc::ThreeColor{0.5, 0.5, 0.5}; }
  std::optional<doc::ThreeColor> operator()(const doc::NoColor&) const { return std::nullopt; }
};

}  // namespace

std::optional<doc::ThreeColor> displayColor(const doc::Color& color, const doc::Document& document) {
  return std::visit(Display{document}, color);
}

}  // namespace host::io
