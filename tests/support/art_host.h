// What the kaleidon-host tests of tools and live effects share: a folder that starts with one SVG
// file, scripts that open it and must succeed, and walks over the document JSON the host saves.
#pragma once

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/host_script.h"
#include "tests/support/json_text.h"

namespace kaleidon::testing {

// A kaleidon-host test whose folder starts with `svg` as `file`.
class ArtHostTest : public HostScriptTest {
 protected:
  ArtHostTest(std::string file, const char* svg) : file_(std::move(file)), svg_(svg) {}
  void SetUp() override {
    HostScriptTest::SetUp();
    if (!HasFatalFailure()) write(file_, svg_);
  }
  nlohmann::json document(const std::string& name) const { return ParseDocument(read(name)); }
  // Runs the script after opening `file` (the folder's own file by default); the run must succeed.
  void runOpened(const std::string& script, const std::string& file = "") {
    const HostOutcome outcome = run("open " + (file.empty() ? file_ : file) + "\n" + script);
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
  }

 private:
  std::string file_;
  const char* svg_;
};

// The art of the document's one layer, top first.
inline const nlohmann::json& TopArt(const nlohmann::json& document) {
  return document["layers"][0]["art"]["children"];
}

// The art of the document's one layer named `name`, or null.
inline const nlohmann::json* Named(const nlohmann::json& document, const std::string& name) {
  for (const nlohmann::json& art : TopArt(document))
    if (art.value("name", "") == name) return &art;
  return nullptr;
}

// How many arts of the document's one layer are named `name`.
inline int CountNamed(const nlohmann::json& document, const std::string& name) {
  int count = 0;
  for (const nlohmann::json& art : TopArt(document)) count += art.value("name", "") == name ? 1 : 0;
  return count;
}

// Every segment of every path in the art, in document order.
inline void CollectSegments(const nlohmann::json& art, std::vector<nlohmann::json>& out) {
  if (art.contains("segments"))
    for (const nlohmann::json& s : art["segments"]) out.push_back(s);
  if (art.contains("children"))
    for (const nlohmann::json& child : art["children"]) CollectSegments(child, out);
}
inline std::vector<nlohmann::json> Segments(const nlohmann::json& art) {
  std::vector<nlohmann::json> out;
  CollectSegments(art, out);
  return out;
}

// Whether the art's "attributes" hold `word` ("selected", "locked" or "hidden").
inline bool HasAttribute(const nlohmann::json& art, const std::string& word) {
  if (!art.contains("attributes")) return false;
  for (const nlohmann::json& each : art["attributes"])
    if (each == word) return true;
  return false;
}

// No number in the value is infinite or NaN (the JSON's null for one).
inline bool AllFinite(const nlohmann::json& value) {
  if (value.is_number()) return std::isfinite(value.get<double>());
  if (value.is_array() || value.is_object())
    for (const nlohmann::json& item : value)
      if (!AllFinite(item)) return false;
  return !value.is_null();
}

}  // namespace kaleidon::testing
