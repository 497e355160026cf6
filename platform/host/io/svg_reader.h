// SVG input: paths, rectangles, circles, ellipses, lines, polylines, polygons, groups and nested
// <svg> viewports with their fill, stroke, paint opacities, opacity, paint order and transforms;
// ids become art names, clipping paths clip groups, a path of several subpaths a compound path,
// <symbol>s symbols and a <use> an instance (of a symbol) or a copy, also of an element of another
// file in the file's folder or below it, and an <image> raster or placed art. Top-level groups
// marked as layers become layers.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/host/doc/document.h"

namespace host::io {

// How many times its size a compressed file (.svgz) may inflate to, past a first megabyte: SVG
// text compresses to a third of its size or so, seldom to a fiftieth; a file that inflates to more
// is refused before it costs more.
inline constexpr std::size_t kMaxInflation = 128;

// Throws FileError with the line of the offending element. What the document cannot hold and the
// file uses (filters, masks, markers, pattern paint, style rules of other selectors, a <use> of
// what cannot be shown, strokes under uneven transforms...) is left out and named in one line put
// in `leftOut` (empty when there is none). A text of no file (parseSvg) shows no other file.
std::unique_ptr<doc::Document> readSvg(const std::filesystem::path& file, std::string* leftOut = nullptr);
std::unique_ptr<doc::Document> parseSvg(std::string_view text, const std::string& sourceName,
                                        std::string* leftOut = nullptr);

}  // namespace host::io
