/*
 * Helpers that tests use to read the document JSON the host saves: parsing with paths expanded,
 * finding top-level art by name, gathering segments through children, checking attributes and
 * numbers, and searching or editing the whole layer tree. AllNamed walks the tree with an explicit
 * stack and pushes children in reverse, so matches come out in document order. WithAttributes
 * edits a copy and returns it.
 */
#include "tests/support/json_text.h"

#include <algorithm>
#include <cmath>

#include "tests/support/document_json.h"

// The default JSON type is instantiated here once, for the files that use it.
template class nlohmann::basic_json<>;

namespace kaleidon::testing {

nlohmann::json ParseJson(const std::string& text) { return nlohmann::json::parse(text); }

// Style indexes are replaced by the styles themselves, and flat segment numbers become segment
// objects.
nlohmann::json ParseDocument(const std::string& text) { return ExpandedDocument(ParseJson(text)); }

bool SameJson(const nlohmann::json& a, const nlohmann::json& b) { return a == b; }

const nlohmann::json* Named(const nlohmann::json& document, const std::string& name) {
  // The first top-level art with the name is returned, or null if there is none; art without a
  // name counts as "".
  for (const nlohmann::json& art : TopArt(document))
    if (art.value("name", "") == name) return &art;
  return nullptr;
}

int CountNamed(const nlohmann::json& document, const std::string& name) {
  int count = 0;
  for (const nlohmann::json& art : TopArt(document)) count += art.value("name", "") == name ? 1 : 0;
  return count;
}

// Segments are appended depth-first: the art's own segments first, then each child's in order.
void CollectSegments(const nlohmann::json& art, std::vector<nlohmann::json>& out) {
  if (art.contains("segments"))
    for (const nlohmann::json& s : art["segments"]) out.push_back(s);
  if (art.contains("children"))
    for (const nlohmann::json& child : art["children"]) CollectSegments(child, out);
}

std::vector<nlohmann::json> Segments(const nlohmann::json& art) {
  std::vector<nlohmann::json> out;
  CollectSegments(art, out);
  return out;
}

bool HasAttribute(const nlohmann::json& art, const std::string& word) {
  if (!art.contains("attributes")) return false;
  for (const nlohmann::json& each : art["attributes"])
    if (each == word) return true;
  return false;
}

bool AllFinite(const nlohmann::json& value) {
  // Every number must be finite; null anywhere makes the result false, while strings, booleans and
  // empty arrays or objects pass.
  if (value.is_number()) return std::isfinite(value.get<double>());
  if (value.is_array() || value.is_object())
    for (const nlohmann::json& item : value)
      if (!AllFinite(item)) return false;
  return !value.is_null();
}

std::vector<nlohmann::json> AllNamed(const nlohmann::json& document, const std::string& name) {
  std::vector<nlohmann::json> found;
  std::vector<const nlohmann::json*> pending;
  // Layers are pushed last to first, so the first layer's art is popped and visited first.
  for (auto layer = document["layers"].rbegin(); layer != document["layers"].rend(); ++layer)
    pending.push_back(&(*layer)["art"]);
  while (!pending.empty()) {
    const nlohmann::json& art = *pending.back();
    pending.pop_back();
    if (art.value("name", "") == name) found.push_back(art);
    if (art.contains("children"))
      for (auto child = art["children"].rbegin(); child != art["children"].rend(); ++child) pending.push_back(&*child);
  }
  return found;
}

nlohmann::json WithAttributes(nlohmann::json document, const std::vector<std::string>& names,
                              const std::vector<std::string>& words) {
  std::vector<nlohmann::json*> pending{&document["layers"]};
  while (!pending.empty()) {
    nlohmann::json& value = *pending.back();
    pending.pop_back();
    // Every object under "layers" whose name is listed gets its attributes replaced; an unnamed
    // object reads as "", so it matches only if "" is among the names.
    if (value.is_object() && std::find(names.begin(), names.end(), value.value("name", "")) != names.end())
      value["attributes"] = words;
    if (value.is_structured())
      for (nlohmann::json& item : value) pending.push_back(&item);
  }
  return document;
}

}  // namespace kaleidon::testing
