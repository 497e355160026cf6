// What the tools' kaleidon-host tests share: the four kinds of selection the tools are dragged on,
// and the largest document a drag must cope with.
#pragma once

#include <string>

#include "tests/support/art_host.h"

namespace kaleidon::testing {

// A path, a group, a compound path and a clip group side by side, each filled and stroked 2 pt wide.
inline constexpr char kToolKinds[] = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="120">
  <defs><clipPath id="mask"><rect id="mask-shape" x="310" y="10" width="60" height="60" rx="10"/></clipPath></defs>
  <rect id="path" x="10" y="10" width="60" height="60" fill="#ffff00" stroke="#ff0000" stroke-width="2"/>
  <g id="group" fill="#ffff00" stroke="#ff0000" stroke-width="2">
    <rect id="g1" x="110" y="10" width="30" height="60"/><rect id="g2" x="150" y="10" width="30" height="60"/>
  </g>
  <path id="compound" fill-rule="evenodd" fill="#ffff00" stroke="#ff0000" stroke-width="2"
        d="M210 10 H270 V70 H210 Z M225 25 V55 H255 V25 Z"/>
  <g id="clipped" clip-path="url(#mask)" fill="#ffff00" stroke="#ff0000" stroke-width="2">
    <rect id="c1" x="300" y="0" width="80" height="40"/><rect id="c2" x="300" y="40" width="80" height="40"/>
  </g>
</svg>
)svg";

// 100,000 segments in 50 paths, and one path "long" as long as a path may be.
inline std::string BigDocument() {
  std::string big = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"400\" height=\"400\">\n<path id=\"long\" d=\"M0 0";
  for (int i = 1; i < 32000; ++i) big += " L" + std::to_string(i % 400) + " " + std::to_string((i * 7) % 300);
  big += "\"/>\n";
  for (int p = 0; p < 50; ++p) {
    big += "<path d=\"M" + std::to_string(p * 8) + " 0";
    for (int i = 1; i < 2000; ++i) big += " L" + std::to_string(p * 8 + i % 9) + " " + std::to_string(i % 350);
    big += "\"/>\n";
  }
  return big + "</svg>\n";
}

}  // namespace kaleidon::testing
