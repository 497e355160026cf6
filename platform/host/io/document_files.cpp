/*
 * Opens and saves documents by the lowercased extension of the file name. Before writing .svg or
 * .json, the save counts the anchor points that symbol instances would make a reader draw again,
 * and refuses the file if that count is over kMaxExpandedAnchors. instanceAnchors first measures
 * every symbol through drawnAnchors, recursively and memoized in a map. It then walks the layers
 * and the symbols' art, summing the measures of the instances it finds. saveDocument puts the
 * saved file's name on errors that carry none.
 */
#include "platform/host/io/document_files.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/host/ascii_case.h"
#include "platform/host/io/files.h"
#include "platform/host/io/json_document.h"
#include "platform/host/io/png_renderer.h"
#include "platform/host/io/svg_reader.h"
#include "platform/host/io/svg_writer.h"

namespace host::io {

namespace {

std::string extensionOf(const std::filesystem::path& file) {
  return asciiLowered(file.extension().string());
}

}  // namespace

std::unique_ptr<doc::Document> openDocument(const std::filesystem::path& file, std::string* leftOut) {
  std::string extension = extensionOf(file);
  // Cleared first because the .json reader never receives `leftOut`, so it would otherwise keep
  // whatever text the caller left in it.
  if (leftOut) leftOut->clear();
  std::unique_ptr<doc::Document> document;
  if (extension == ".svg" || extension == ".svgz") document = readSvg(file, leftOut);
  else if (extension == ".json") document = readJson(file);
  else throw FileError(file.string(), 0, "cannot open this kind of file (use .svg, .svgz or .json)");
  // A file may mark selected what no user could select there (a reader sets a group's lock after
  // its contents): it opens unselected.
  document->deselectUnselectable();
  return document;
}

namespace {

// The anchor points that the instances of `document` draw again, as a reader counts them: each
// symbol instance in the layers, in the symbols' art and in plug-in art's groups, counting what its
// symbol draws. `shown`: the art of SVG, where art with a live effect is written as its result.
uint64_t instanceAnchors(const doc::Document& document, bool shown) {
  std::map<doc::SymbolHandle, uint64_t> symbolAnchors;
  // Each symbol after the symbols its art shows, whatever their order.
  const std::function<void(doc::SymbolHandle)> measure = [&](doc::SymbolHandle symbol) {
    // The placeholder 0 is put in before the art is walked, so a symbol met again while it is
    // still being measured returns at once instead of recursing without end; in that case it
    // counts as 0.
    if (!symbolAnchors.try_emplace(symbol, 0).second) return;
    // Every symbol this art shows is measured before drawnAnchors needs it, because drawnAnchors
    // looks symbols up with at(), which throws for a symbol missing from the map.
    std::vector<doc::ArtHandle> pending{document.symbolArt(symbol)};
    while (!pending.empty()) {
      const doc::ArtHandle next = pending.back();
      pending.pop_back();
      if (document.type(next) == doc::ArtType::kSymbolInstance) measure(document.instanceSymbol(next));
      else if (document.type(next) == doc::ArtType::kPluginArt) pending.push_back(document.resultGroup(next));
      else if (document.type(next) != doc::ArtType::kPath)
        for (doc::ArtHandle child = document.firstChild(next); child; child = document.nextSibling(child))
          pending.push_back(child);
    }
    // Example: symbol A draws 10 segments, and symbol B holds 3 instances of A, so B measures 30.
    symbolAnchors[symbol] = drawnAnchors(document, document.symbolArt(symbol), symbolAnchors);
  };
  for (doc::SymbolHandle symbol : document.symbols()) measure(symbol);
  uint64_t count = 0;
  std::vector<doc::ArtHandle> pending;
  for (doc::ArtHandle layer : document.layers()) pending.push_back(layer);
  // Symbol art is walked as well, so instances inside a symbol count once per definition. With the
  // example above, 2 instances of B in a layer give 60, and B's own art adds 30, for 90 in all.
  for (doc::SymbolHandle symbol : document.symbols()) pending.push_back(document.symbolArt(symbol));
  while (!pending.empty()) {
    doc::ArtHandle next = pending.back();
    pending.pop_back();
    // For SVG, art with effects and a non-empty live result is replaced by the first child of that
    // result, because the SVG writer writes the result instead of the art.
    if (const doc::ArtHandle result = shown ? document.liveResult(next) : nullptr;
        result && document.firstChild(result) && !document.effects(next).empty())
      next = document.firstChild(result);
    switch (document.type(next)) {
      case doc::ArtType::kSymbolInstance: {
        const uint64_t n = symbolAnchors.at(document.instanceSymbol(next));
        // Saturating addition: when n exceeds the room left below UINT64_MAX, the count stays at
        // UINT64_MAX instead of wrapping to a small number.
        count = n > UINT64_MAX - count ? UINT64_MAX : count + n;
        break;
      }
      case doc::ArtType::kPluginArt:
        // Both groups are walked here, while drawnAnchors counts only the result group.
        pending.push_back(document.editGroup(next));
        pending.push_back(document.resultGroup(next));
        break;
      case doc::ArtType::kPath:
        break;
      default:
        for (doc::ArtHandle child = document.firstChild(next); child; child = document.nextSibling(child))
          pending.push_back(child);
    }
  }
  return count;
}

// A file no reader would open again is not written.
void requireReadable(const doc::Document& document, bool shown) {
  // The FileError has no file name; saveDocument supplies it.
  if (instanceAnchors(document, shown) > kMaxExpandedAnchors)
    throw FileError("", 0, "cannot save: the symbol instances draw more than " + std::to_string(kMaxExpandedAnchors) +
                               " anchor points, more than a file may draw to be opened again");
}

}  // namespace

void saveDocument(const doc::Document& document, const std::filesystem::path& file, const PngSize& png) {
  std::string extension = extensionOf(file);
  try {
    // A .png file holds pixels, which no reader expands again, so only .svg and .json are checked.
    if (extension == ".svg" || extension == ".json") requireReadable(document, extension == ".svg");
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
        // A path adds its segment count.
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
  // An unnamed art gets no quotes, for example "the group".
  return std::string("the ") + doc::artTypeName(document.type(art)) + (name.empty() ? "" : " \"" + name + "\"");
}

}  // namespace host::io
