// The document JSON's reader: the document read as the text is parsed, the art of its layers taken
// as it comes.
#pragma once

#include <memory>
#include <string>

#include "platform/host/doc/document.h"
#include "platform/host/io/json_tape.h"

namespace host::io::jsondoc {

// Throws FileError naming `source` and the line (malformed JSON) or the JSON path of the value that
// does not fit.
std::unique_ptr<doc::Document> readDocument(JsonSource& input, const std::string& source);

}  // namespace host::io::jsondoc
