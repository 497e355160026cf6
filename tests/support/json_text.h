// The JSON the host writes (its saved documents, its state dumps), read by the tests. The parser is
// compiled once, in kaleidon_test_json, instead of in every test program that reads JSON, and
// optimized in the sanitized build: parsing the large saved documents of some tests was most of
// their run. So are the walks over them, which would otherwise be compiled unoptimized in each test.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// The JSON value's members too are compiled there, once and optimized, rather than
// unoptimized in each test program: reading the values was much of some host tests' run, and
// compiling them much of their compile.
extern template class nlohmann::basic_json<>;

namespace kaleidon::testing {

nlohmann::json ParseJson(const std::string& text);

// A saved document's JSON with its paths written out in each path (ExpandedDocument).
nlohmann::json ParseDocument(const std::string& text);

// Whether two values are equal, compared here rather than inline in the test, for large documents.
bool SameJson(const nlohmann::json& a, const nlohmann::json& b);

// The art of the document's one layer, top first.
inline const nlohmann::json& TopArt(const nlohmann::json& document) {
  return document["layers"][0]["art"]["children"];
}

// The art of the document's one layer named `name`, or null.
const nlohmann::json* Named(const nlohmann::json& document, const std::string& name);

// How many arts of the document's one layer are named `name`.
int CountNamed(const nlohmann::json& document, const std::string& name);

// Every segment of every path in the art, in document order.
void CollectSegments(const nlohmann::json& art, std::vector<nlohmann::json>& out);
std::vector<nlohmann::json> Segments(const nlohmann::json& art);

// Whether the art's "attributes" hold `word` ("selected", "locked" or "hidden").
bool HasAttribute(const nlohmann::json& art, const std::string& word);

// No number in the value is infinite or NaN (the JSON's null for one).
bool AllFinite(const nlohmann::json& value);

// Every art named `name` anywhere in the document's layers, in document order.
std::vector<nlohmann::json> AllNamed(const nlohmann::json& document, const std::string& name);

// The document JSON with the art named any of `names` given the attributes `words` alone, as a
// file may mark them.
nlohmann::json WithAttributes(nlohmann::json document, const std::vector<std::string>& names,
                              const std::vector<std::string>& words);

}  // namespace kaleidon::testing
