// SVG input: paths, rectangles, circles, ellipses, lines, polylines, polygons and groups with their
// fill, stroke, opacity and transforms; ids become art names, clipping paths clip groups, a path
// of several subpaths a compound path. Top-level groups marked as layers become layers.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/host/doc/document.h"

namespace host::io {

// Throws FileError with the line of the offending element.
std::unique_ptr<doc::Document> readSvg(const std::filesystem::path& file);
std::unique_ptr<doc::Document> parseSvg(std::string_view text, const std::string& sourceName);

}  // namespace host::io
