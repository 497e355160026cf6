#include "platform/host/io/json_document.h"

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/host/io/files.h"
#include "platform/host/io/json_reader.h"
#include "platform/host/io/json_tape.h"
#include "platform/host/io/json_writer.h"

namespace host::io {

using nlohmann::ordered_json;

void writeJson(const doc::Document& document, OutputBuffer& out) {
  jsondoc::writeDocument(document, out);
  out.put('\n');
}

std::string writeJson(const doc::Document& document) {
  return writtenText([&](OutputBuffer& out) { writeJson(document, out); });
}

ordered_json documentToJson(const doc::Document& document) { return ordered_json::parse(writeJson(document)); }

std::unique_ptr<doc::Document> parseJson(std::string_view text, const std::string& sourceName) {
  jsondoc::JsonSource input;
  input.data = text.data();
  input.filled = input.size = text.size();
  input.line = [&](std::size_t at) { return lineOfOffset(text, at); };
  return jsondoc::readDocument(input, sourceName);
}

// The file is read in blocks into one buffer as the parser needs them, what it has passed making
// room for what comes, so that memory holds a block of the text whatever the file's size.
std::unique_ptr<doc::Document> readJson(const std::filesystem::path& file) {
  const ReadFile in = openForReading(file);
  const std::size_t size = sizeOf(in.get());
  constexpr std::size_t kBlock = std::size_t{4} << 20;
  std::vector<char> buffer(std::min(size, kBlock));
  jsondoc::JsonSource input;
  input.data = buffer.data();
  input.size = size;
  input.more = [&](std::size_t kept) {
    // Keep what is still needed at the front, then fill the rest.
    const std::size_t keep = input.filled - kept;
    std::memmove(buffer.data(), buffer.data() + (kept - input.base), keep);
    const std::size_t want = std::min(size - input.filled, kBlock);
    if (buffer.size() < keep + want) buffer.resize(keep + want);
    if (std::fread(buffer.data() + keep, 1, want, in.get()) != want) throw FileError(file.string(), 0, "cannot read the file");
    input.data = buffer.data();
    input.base = kept;
    input.filled += want;
  };
  // Lines are counted in the file itself: what the parser passed is no longer in memory.
  input.line = [&](std::size_t at) { return lineInFile(file, at); };
  return jsondoc::readDocument(input, file.string());
}

}  // namespace host::io
