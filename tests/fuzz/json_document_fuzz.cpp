// The JSON document reader on any bytes answers a document or a FileError, never anything else;
// what it answers saves as JSON that opens again to the same text (the format is lossless), and as
// SVG that opens again, unless the saving refuses with a FileError. The same bytes with every
// "type" key spelled with an escape, so that no path is read straight from the text, give the same
// answer.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/host/io/files.h"
#include "platform/host/io/json_document.h"
#include "platform/host/io/svg_reader.h"
#include "platform/host/io/svg_writer.h"

namespace {

using namespace host::io;

[[noreturn]] void finding(const char* what, const std::string& detail, const std::string& saved) {
  std::fprintf(stderr, "%s: %s\n%s\n", what, detail.c_str(), saved.c_str());
  std::abort();
}

// The JSON text of the document, "refused" when saving refuses, "no document" when it did not open.
std::string outcome(std::string_view text) {
  std::unique_ptr<host::doc::Document> document;
  try {
    document = parseJson(text, "fuzz.json");
  } catch (const FileError&) {
    return "no document";
  }
  try {
    return writeJson(*document);
  } catch (const FileError&) {
    return "refused";
  }
}

// "type" becomes "\u0074ype" wherever it stands: inside a string or as one, the same text.
std::string typeKeysEscaped(std::string_view text) {
  std::string escaped;
  for (std::size_t at = 0;;) {
    const std::size_t found = text.find("\"type\"", at);
    escaped.append(text.substr(at, found - at));
    if (found == std::string_view::npos) return escaped;
    escaped += "\"\\u0074ype\"";
    at = found + 6;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const std::string plain = outcome(text), asValues = outcome(typeKeysEscaped(text)); plain != asValues)
    finding("paths read from the text differ from paths read as values", plain, asValues);
  std::unique_ptr<host::doc::Document> document;
  try {
    document = parseJson(text, "fuzz.json");
  } catch (const FileError&) {
    return 0;
  }
  try {
    std::string saved = writeJson(*document);
    std::unique_ptr<host::doc::Document> again;
    try {
      again = parseJson(saved, "saved.json");
    } catch (const FileError& e) {
      finding("saved JSON does not open again", e.what(), saved);
    }
    if (std::string resaved = writeJson(*again); resaved != saved) finding("the JSON round trip changed", resaved, saved);
  } catch (const FileError&) {
    // refused to save: allowed
  }
  try {
    std::string saved = writeSvg(*document);
    try {
      parseSvg(saved, "saved.svg");
    } catch (const FileError& e) {
      finding("saved SVG does not open again", e.what(), saved);
    }
  } catch (const FileError&) {
  }
  return 0;
}
