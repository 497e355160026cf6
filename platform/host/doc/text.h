// Point text: a text frame's characters in runs, each with its font, place and paint.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/doc/style.h"
#include "platform/sdk/types.h"

namespace host::doc {

// Where a line of runs lies against the point it starts at.
enum class TextAnchor : int16_t { kStart = 0, kMiddle = 1, kEnd = 2 };

// Characters set in one font and paint, in the frame's own space, whose y axis points down (as
// a font's does). A run goes on where the run before it ended (the first at the origin), moved by
// (x, y); a run placed in x or y starts a new line there instead, at x or y itself.
struct TextRun {
  std::string text;  // UTF-8
  bool placedX = false, placedY = false;
  double x = 0, y = 0;
  std::string font;  // the families asked for, most wanted first, as CSS lists them
  double size = 16;
  int16_t weight = 400;  // 100..900
  bool italic = false;
  double letterSpacing = 0;  // added after each character
  TextAnchor anchor = TextAnchor::kStart;
  // The paint: its colours and gradients in artwork space, the stroke's width and dashes in the
  // frame's space, which scales them with the glyphs.
  PathStyle style;
  bool operator==(const TextRun&) const = default;
};

// `matrix` maps the frame's space to artwork space.
struct TextFrame {
  sdk::RealMatrix matrix{1, 0, 0, 1, 0, 0};
  std::vector<TextRun> runs;
  bool operator==(const TextFrame&) const = default;
};

// What a text frame may hold: longer text or larger type is refused, as its layout and outlines
// would grow past what a drawing needs.
inline constexpr std::size_t kMaxTextBytes = 32 * 1024;
inline constexpr double kMaxFontSize = 10000;

}  // namespace host::doc
