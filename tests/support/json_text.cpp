#include "tests/support/json_text.h"

#include "tests/support/document_json.h"

namespace kaleidon::testing {

nlohmann::json ParseJson(const std::string& text) { return nlohmann::json::parse(text); }

nlohmann::json ParseDocument(const std::string& text) { return ExpandedDocument(ParseJson(text)); }

}  // namespace kaleidon::testing
