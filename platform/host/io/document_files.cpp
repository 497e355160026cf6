#include "platform/host/io/document_files.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/host/io/files.h"
#include "platform/host/io/json_document.h"
#include "platform/host/io/png_renderer.h"
#include "platform/host/io/svg_reader.h"
#include "platform/host/io/svg_writer.h"

namespace host::io {

namespace {

std::string extensionOf(const std::filesystem::path& file) {
  std::string extension = file.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

}  // namespace

std::unique_ptr<doc::Document> openDocument(const std::filesystem::path& file) {
  std::string extension = extensionOf(file);
  if (extension == ".svg") return readSvg(file);
  if (extension == ".json") return readJson(file);
  throw FileError(file.string(), 0, "cannot open this kind of file (use .svg or .json)");
}

void saveDocument(const doc::Document& document, const std::filesystem::path& file) {
  std::string extension = extensionOf(file);
  std::string bytes;
  try {
    if (extension == ".svg") bytes = writeSvg(document);
    else if (extension == ".png") bytes = renderPng(document);
    else if (extension == ".json") bytes = writeJson(document);
    else throw FileError(file.string(), 0, "cannot save this kind of file (use .svg, .png or .json)");
  } catch (const FileError& e) {
    if (!e.file().empty()) throw;
    throw FileError(file.string(), 0, e.message());
  }
  writeFileAtomically(file, bytes);
}

std::string artDescription(const doc::Document& document, doc::ArtHandle art) {
  std::string name = document.name(art);
  return std::string("the ") + doc::artTypeName(document.type(art)) + (name.empty() ? "" : " \"" + name + "\"");
}

}  // namespace host::io
