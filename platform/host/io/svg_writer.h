// SVG output: the art tree as SVG elements. Layers become layer groups, names ids, clip groups
// groups with a clipPath, compound paths one path with several subpaths; plug-in art shows its
// result group and a symbol instance a transformed copy of its symbol's art. Colours are written
// as RGB.
#pragma once

#include <string>

#include "platform/host/doc/document.h"

namespace host::io {

class OutputBuffer;

// The text, written as the art tree is walked.
void writeSvg(const doc::Document& document, OutputBuffer& out);
std::string writeSvg(const doc::Document& document);

}  // namespace host::io
