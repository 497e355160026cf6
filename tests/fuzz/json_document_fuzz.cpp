// The JSON document reader on any bytes answers a document or a FileError, never anything else;
// what it answers saves as JSON that opens again to the same text (the format is lossless), and as
// SVG that opens again, unless the saving refuses with a FileError.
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::unique_ptr<host::doc::Document> document;
  try {
    document = parseJson(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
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
