// A text frame set in its fonts: the box of its lines and its glyphs' outlines, from the fonts
// fontconfig finds for the families its runs ask for.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/doc/text.h"

namespace host::doc {

// The family drawn where none of those a run asks for is installed; it also sets the characters
// the font found lacks.
inline constexpr char kFallbackFontFamily[] = "Noto Sans CJK JP";

// Setting text fills the caches of cairo and of fontconfig; they are given back when the process
// ends, so that leak checks see only real leaks. Called before the first font is loaded.
void releaseFontCachesAtExit();

// The first family of a CSS family list that the system has (a generic family always counts), or
// kFallbackFontFamily.
std::string installedFontFamily(std::string_view families);

// The box of the frame's lines under `m` (after the frame's own matrix): each run from where it
// starts to where it ends, from its font's ascent above its baseline to its descent below.
std::optional<sdk::RealRect> textBox(const TextFrame& text, const sdk::RealMatrix& m);

// One run's glyph outlines in artwork space, and its style with the stroke's width and dashes in
// artwork space; outlines fill by the nonzero rule, as fonts draw them.
struct OutlinePath {
  std::vector<sdk::PathSegment> segments;
  bool closed = false;
};
struct RunOutline {
  std::vector<OutlinePath> paths;
  PathStyle style;
};
// The runs that draw something, in their order.
std::vector<RunOutline> textOutlines(const TextFrame& text);

}  // namespace host::doc
