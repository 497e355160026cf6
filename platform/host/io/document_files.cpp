#include "platform/host/io/document_files.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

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

std::unique_ptr<doc::Document> openDocument(const std::filesystem::path& file, std::string* leftOut) {
  std::string extension = extensionOf(file);
  if (leftOut) leftOut->clear();
  if (extension == ".svg") return readSvg(file, leftOut);
  if (extension == ".json") return readJson(file);
  throw FileError(file.string(), 0, "cannot open this kind of file (use .svg or .json)");
}

void saveDocument(const doc::Document& document, const std::filesystem::path& file, const PngSize& png) {
  std::string extension = extensionOf(file);
  try {
    if (extension == ".svg") writeFileAtomically(file, [&](OutputBuffer& out) { writeSvg(document, out); });
    else if (extension == ".json") writeFileAtomically(file, [&](OutputBuffer& out) { writeJson(document, out); });
    else if (extension == ".png") writeFileAtomically(file, renderPng(document, png));
    else throw FileError(file.string(), 0, "cannot save this kind of file (use .svg, .png or .json)");
  } catch (const FileError& e) {
    if (!e.file().empty()) throw;
    throw FileError(file.string(), 0, e.message());
  }
}

uint64_t drawnAnchors(const doc::Document& document, doc::ArtHandle art,
                      const std::map<doc::SymbolHandle, uint64_t>& symbolAnchors) {
  uint64_t count = 0;
  auto add = [&](uint64_t n) { count = n > UINT64_MAX - count ? UINT64_MAX : count + n; };
  std::vector<doc::ArtHandle> pending{art};
  while (!pending.empty()) {
    const doc::ArtHandle next = pending.back();
    pending.pop_back();
    switch (document.type(next)) {
      case doc::ArtType::kPath:
        add(document.segmentCount(next));
        break;
      case doc::ArtType::kSymbolInstance:
        add(symbolAnchors.at(document.instanceSymbol(next)));
        break;
      case doc::ArtType::kPluginArt:
        pending.push_back(document.resultGroup(next));
        break;
      default:
        for (doc::ArtHandle child = document.firstChild(next); child; child = document.nextSibling(child))
          pending.push_back(child);
    }
  }
  return count;
}

std::string artDescription(const doc::Document& document, doc::ArtHandle art) {
  std::string name = document.name(art);
  return std::string("the ") + doc::artTypeName(document.type(art)) + (name.empty() ? "" : " \"" + name + "\"");
}

}  // namespace host::io
