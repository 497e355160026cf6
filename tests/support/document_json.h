// The document JSON the host saves, with what it writes once for many paths written out in each
// path again, as files of the format's first version give them: each path's "style" as the style
// itself and its "segments" as objects of "anchor", "in", "out" and "corner", so that tests look
// into a path by name.
#pragma once

#include <cstddef>

#include <nlohmann/json.hpp>

namespace kaleidon::testing {

namespace detail {
template <typename Json>
void ExpandPaths(Json& value, const Json& styles) {
  if (value.is_array()) {
    for (Json& item : value) ExpandPaths(item, styles);
    return;
  }
  if (!value.is_object()) return;
  if (value.contains("style") && value["style"].is_number_unsigned()) value["style"] = styles.at(value["style"].template get<std::size_t>());
  if (value.contains("segments") && value["segments"].is_array() && !value["segments"].empty() &&
      value["segments"][0].is_number()) {
    Json segments = Json::array();
    const Json& numbers = value["segments"];
    for (std::size_t i = 0; i + 7 <= numbers.size(); i += 7) {
      const unsigned flags = numbers[i + 6].template get<unsigned>();
      const double h = numbers[i].template get<double>(), v = numbers[i + 1].template get<double>();
      // A handle is given as its offset from the anchor unless flag 2 is set.
      const auto handle = [&](std::size_t k) {
        const double x = numbers[i + k].template get<double>(), y = numbers[i + k + 1].template get<double>();
        return flags & 2 ? Json::array({x, y}) : Json::array({h + x, v + y});
      };
      Json segment = Json::object();
      segment["anchor"] = Json::array({h, v});
      segment["in"] = handle(2);
      segment["out"] = handle(4);
      segment["corner"] = (flags & 1) != 0;
      segments.push_back(std::move(segment));
    }
    value["segments"] = std::move(segments);
  }
  for (auto& [key, item] : value.items()) ExpandPaths(item, styles);
}
}  // namespace detail

template <typename Json>
Json ExpandedDocument(Json document) {
  if (!document.is_object() || !document.contains("styles")) return document;
  const Json styles = document["styles"];
  document.erase("styles");
  document["version"] = 1;
  detail::ExpandPaths(document, styles);
  return document;
}

}  // namespace kaleidon::testing
