// The document JSON's fast path: a path laid out as the writer lays it out, read straight from the
// text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/sdk/types.h"

namespace host::io::jsondoc {

// A path as the writer puts it: "type", "name", "attributes" when it has any, "opacity", "closed",
// "style" (an index in "styles") and "segments" (the numbers of each), in that order and nothing
// else, the name without escapes or bytes above 0x7f. Most of a document is such paths, so they are
// read from the text as they stand, without a value on the tape for each number. Anything else is
// left to the parser, which takes it as any value and reports what is wrong with it.
struct PlainPath {
  std::string_view name;
  bool hasAttributes = false;
  uint32_t attributes = 0;
  double opacity = 0;
  bool closed = false;
  std::size_t style = 0;
  std::vector<sdk::PathSegment> segments;
};

// The bytes of the plain path that begins the text, read into `path`; 0 when it is none, or does
// not end within the text.
std::size_t readPlainPath(const char* text, const char* end, PlainPath& path);

}  // namespace host::io::jsondoc
