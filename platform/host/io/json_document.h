// The whole document as JSON, losslessly: layers, every art object with its type, name,
// attributes, opacity, segments, closed flag, path style, clip flag, dictionary, tags and plug-in
// data, the symbols, the custom colours and the gradients. Symbols, custom colours and gradients are
// referred to by their index in the document's lists.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/host/doc/document.h"

namespace host::io {

class OutputBuffer;

// The JSON text, without blanks and ending with a newline, written as the art tree is walked.
void writeJson(const doc::Document& document, OutputBuffer& out);
std::string writeJson(const doc::Document& document);
// The same text as a JSON value.
nlohmann::ordered_json documentToJson(const doc::Document& document);

// Throws FileError naming the file and the line (malformed JSON) or the JSON path of the value
// that does not fit.
std::unique_ptr<doc::Document> parseJson(std::string_view text, const std::string& sourceName);
std::unique_ptr<doc::Document> readJson(const std::filesystem::path& file);

}  // namespace host::io
