// The SVG reader on any bytes answers a document or a FileError, never anything else; and what it
// answers saves as SVG and as JSON that open again, unless the saving refuses with a FileError.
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

// Saved text that does not open again is a finding.
template <typename Parse>
void expectOpens(const std::string& saved, Parse parse) {
  try {
    parse(saved, "saved");
  } catch (const FileError& e) {
    std::fprintf(stderr, "saved text does not open again: %s\n%s\n", e.what(), saved.c_str());
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::unique_ptr<host::doc::Document> document;
  try {
    document = parseSvg(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.svg");
  } catch (const FileError&) {
    return 0;
  }
  try {
    expectOpens(writeSvg(*document), [](std::string_view text, const std::string& name) { return parseSvg(text, name); });
  } catch (const FileError&) {
    // refused to save: allowed
  }
  try {
    expectOpens(writeJson(*document), parseJson);
  } catch (const FileError&) {
  }
  return 0;
}
