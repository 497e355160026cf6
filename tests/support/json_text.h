// The JSON the host writes (its saved documents, its state dumps), read by the tests. The parser is
// compiled once, in kaleidon_test_json, instead of in every test program that reads JSON, and
// optimized in the sanitized build: parsing the large saved documents of some tests was most of
// their run.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace kaleidon::testing {

nlohmann::json ParseJson(const std::string& text);

// A saved document's JSON with its paths written out in each path (ExpandedDocument).
nlohmann::json ParseDocument(const std::string& text);

}  // namespace kaleidon::testing
