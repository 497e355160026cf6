// Any bytes that open as a document (as SVG when they begin with "<" after blanks, as JSON
// otherwise) save as JSON and as SVG that open again and save to the same bytes: open, save, open,
// save is a fixed point in both formats, whatever format the document came from. A save may refuse
// with a FileError; a second save of what the first one wrote may not.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "platform/host/io/files.h"
#include "platform/host/io/json_document.h"
#include "platform/host/io/svg_reader.h"
#include "platform/host/io/svg_writer.h"

namespace {

using namespace host::io;
using Parse = std::unique_ptr<host::doc::Document> (*)(std::string_view, const std::string&);
using Write = std::string (*)(const host::doc::Document&);

[[noreturn]] void finding(const char* format, const char* what, const std::string& first, const std::string& second) {
  std::fprintf(stderr, "%s: %s\n--- first\n%s\n--- second\n%s\n", format, what, first.c_str(), second.c_str());
  std::abort();
}

void expectFixedPoint(const char* format, const host::doc::Document& document, Parse parse, Write write) {
  std::string saved;
  try {
    saved = write(document);
  } catch (const FileError&) {
    return;  // refused to save: allowed
  }
  std::unique_ptr<host::doc::Document> again;
  try {
    again = parse(saved, "saved");
  } catch (const FileError& e) {
    finding(format, "the saved file does not open again", e.what(), saved);
  }
  std::string resaved;
  try {
    resaved = write(*again);
  } catch (const FileError& e) {
    finding(format, "the reopened file does not save", e.what(), saved);
  }
  if (resaved != saved) finding(format, "open and save changed the saved file", saved, resaved);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  const bool svg = first != std::string_view::npos && text[first] == '<';
  std::unique_ptr<host::doc::Document> document;
  try {
    document = svg ? parseSvg(text, "fuzz.svg") : parseJson(text, "fuzz.json");
  } catch (const FileError&) {
    return 0;
  }
  expectFixedPoint("JSON", *document, parseJson, writeJson);
  expectFixedPoint("SVG", *document, [](std::string_view text, const std::string& name) { return parseSvg(text, name); }, writeSvg);
  return 0;
}
