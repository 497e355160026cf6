// What the live effects' kaleidon-host tests share: the art an effect is applied to, found by name
// in the saved document, and the parameters the effect stored on it.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/art_host.h"

namespace kaleidon::testing {

// The art of the document's one layer named `name`, or an empty value.
inline const nlohmann::json& ArtNamed(const nlohmann::json& document, const std::string& name) {
  static const nlohmann::json none;
  const nlohmann::json* art = Named(document, name);
  return art == nullptr ? none : *art;
}

// The number stored under `key` among the parameters of the art's first live effect.
inline double Parameter(const nlohmann::json& art, const char* key) {
  return art["effects"][0]["parameters"][key]["value"].get<double>();
}

}  // namespace kaleidon::testing
