// What the filters' kaleidon-host tests share: a folder holding the fixture's sources, the script
// that applies the panel to each source, and the ways into the document JSON the host saves.
#pragma once

#include <cstddef>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/art_host.h"
#include "tests/support/json_text.h"

namespace kaleidon::testing {

// A kaleidon-host test whose folder starts with the fixture's `sources()` as sources.svg.
class FilterHostTest : public HostScriptTest {
 protected:
  void SetUp() override {
    HostScriptTest::SetUp();
    if (!HasFatalFailure()) write("sources.svg", sources());
  }
  virtual const char* sources() const = 0;
  nlohmann::json document(const std::string& name) const { return ParseDocument(read(name)); }
};

// A path, a group, a compound path and a clip group, filled without a stroke.
inline constexpr char kFilledSources[] = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="120">
  <defs><clipPath id="mask"><rect id="mask-shape" x="310" y="10" width="60" height="60" rx="10"/></clipPath></defs>
  <rect id="path" x="10" y="10" width="60" height="60" fill="#808080"/>
  <g id="group" fill="#808080">
    <rect id="g1" x="110" y="10" width="30" height="60"/><rect id="g2" x="150" y="10" width="30" height="60"/>
  </g>
  <path id="compound" fill-rule="evenodd" fill="#30a030" d="M210 10 H270 V70 H210 Z M225 25 V55 H255 V25 Z"/>
  <g id="clipped" clip-path="url(#mask)" fill="#d03030">
    <rect id="c1" x="300" y="0" width="80" height="40"/><rect id="c2" x="300" y="40" width="80" height="40"/>
  </g>
</svg>
)svg";

// A path, a group, a compound path and a clip group, each filled and stroked.
inline constexpr char kStrokedSources[] = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="120">
  <defs><clipPath id="mask"><rect id="mask-shape" x="310" y="10" width="60" height="60" rx="10"/></clipPath></defs>
  <rect id="path" x="10" y="10" width="60" height="60" fill="#ffff00" stroke="#ff0000" stroke-width="4"/>
  <g id="group" fill="#ffff00" stroke="#ff0000" stroke-width="4">
    <rect id="g1" x="110" y="10" width="30" height="60"/><rect id="g2" x="150" y="10" width="30" height="60"/>
  </g>
  <path id="compound" fill-rule="evenodd" fill="#ffff00" stroke="#ff0000" stroke-width="4"
        d="M210 10 H270 V70 H210 Z M225 25 V55 H255 V25 Z"/>
  <g id="clipped" clip-path="url(#mask)" fill="#ffff00" stroke="#ff0000" stroke-width="4">
    <rect id="c1" x="300" y="0" width="80" height="40"/><rect id="c2" x="300" y="40" width="80" height="40"/>
  </g>
</svg>
)svg";

// A group of two overlapping squares, whose union has eight corners, beside an instance of a
// symbol: the art a unite of overlaps keeps as it is.
inline constexpr char kSquaresBesideASymbol[] = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100">
  <defs><symbol id="dot"><circle r="10" fill="#0000ff"/></symbol></defs>
  <g id="mixed" fill="#ffff00" stroke="#ff0000" stroke-width="4">
    <rect x="10" y="10" width="60" height="60"/><rect x="40" y="30" width="60" height="60"/><use href="#dot" x="70" y="40"/>
  </g>
</svg>
)svg";

// A group of a square and a line of text, and a line of text alone.
inline constexpr char kTextBesideAPath[] = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="120">
  <g id="mixed" fill="#808080">
    <rect id="square" x="10" y="10" width="40" height="40"/>
    <text id="label" x="10" y="80" font-family="DejaVu Sans" font-size="20">Aa</text>
  </g>
  <text id="alone" x="200" y="60" font-family="DejaVu Sans" font-size="24" fill="#d03030">Hi</text>
</svg>
)svg";

// The art's kinds, its contents in brackets: a copy of the union of kSquaresBesideASymbol is
// "group[path/8 group[group[symbol-instance]]]", a path giving its count of segments.
inline std::string ArtShape(const nlohmann::json& art) {
  std::string shape = art.value("type", "");
  if (shape == "path" && art.contains("segments")) shape += "/" + std::to_string(art["segments"].size());
  if (!art.contains("children")) return shape;
  shape += "[";
  for (const nlohmann::json& child : art["children"]) shape += (shape.back() == '[' ? "" : " ") + ArtShape(child);
  return shape + "]";
}

// The art inside `art` named `name`, depth first, or null.
inline const nlohmann::json* Inside(const nlohmann::json& art, const std::string& name) {
  if (art.value("name", "") == name) return &art;
  if (art.contains("children"))
    for (const nlohmann::json& child : art["children"])
      if (const nlohmann::json* found = Inside(child, name)) return found;
  return nullptr;
}

// The names of one source of each kind in the fixtures' sources.
inline constexpr const char* kSourceKinds[] = {"path", "group", "compound", "clipped"};

// The script that opens the sources and the panel (`openPanel`), then selects each of `names` and
// applies the panel's "適用" to it.
template <std::size_t N>
std::string ApplyToEach(const std::string& openPanel, const char* const (&names)[N]) {
  std::string script = "open sources.svg\n" + openPanel;
  for (const char* name : names) script += std::string("select ") + name + "\nnotify selection\nui click 1421\n";
  return script;
}

// The live object made from the art named `source`, or null.
inline const nlohmann::json* LiveObjectOf(const nlohmann::json& document, const std::string& source) {
  for (const nlohmann::json& art : TopArt(document))
    if (art["type"] == "plugin" && art["edit"]["children"][0]["name"] == source) return &art;
  return nullptr;
}

// The art a live object generated, topmost first.
inline const nlohmann::json& Generated(const nlohmann::json& live) {
  return live["result"]["children"][0]["children"];
}

// The numbers of the live object's record, by key.
inline std::map<std::string, double> DataOf(const nlohmann::json& live) {
  std::map<std::string, double> keys;
  const std::string text = live["data"]["text"];
  for (std::size_t line = text.find("\r\n") + 2; line < text.size(); line = text.find("\r\n", line) + 2) {
    const std::size_t tab = text.find('\t', line);
    keys[text.substr(line, tab - line)] = std::stod(text.substr(tab + 1, text.find("\r\n", tab) - tab - 1));
  }
  return keys;
}

// The record text's line of `key` in the live object.
inline std::string DataLine(const nlohmann::json& live, const std::string& key) {
  const std::string text = live["data"]["text"];
  const std::size_t at = text.find("\r\n" + key + "\t");
  return at == std::string::npos ? "no key" : text.substr(at + 2, text.find("\r\n", at + 2) - at - 2);
}

// The same for the live object made from `source`.
inline std::string DataLine(const nlohmann::json& document, const std::string& source, const std::string& key) {
  const nlohmann::json* live = LiveObjectOf(document, source);
  return live == nullptr ? "no live object" : DataLine(*live, key);
}

// Nulls are what the document's JSON makes of numbers that are not finite.
inline bool HoldsNull(const nlohmann::json& value) {
  if (value.is_null()) return true;
  for (const nlohmann::json& item : value)
    if ((item.is_structured() || item.is_null()) && HoldsNull(item)) return true;
  return false;
}

}  // namespace kaleidon::testing
