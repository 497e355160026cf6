// The document JSON's writer: the text laid out as the JSON library's dump(2) lays it out, written
// as the art tree is walked.
#pragma once

#include "platform/host/doc/document.h"

namespace host::io {
class OutputBuffer;
}

namespace host::io::jsondoc {

// The document as JSON text, without the final newline. Throws FileError for what could not be
// read back: text that is not UTF-8, a number that is not finite, art nested deeper than the
// reader takes, an instance of a symbol listed after the symbol whose art shows it.
void writeDocument(const doc::Document& document, OutputBuffer& out);

}  // namespace host::io::jsondoc
