// An XML scanner over a file's bytes in memory, for the SVG reader: one pass that leaves the
// elements in a flat array (names, attributes and text as views into the bytes, which it decodes in
// place). It reads UTF-8 (with or without a byte order mark), the XML declaration, comments,
// processing instructions, a DOCTYPE with an internal subset (skipped: the entities it declares are
// not expanded, their references stay as the text has them), CDATA sections, the five predefined
// entities and numeric character references. Line breaks in attribute values become blanks, and
// a carriage return before a line feed goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace host::io::xml {

inline constexpr uint32_t kNone = UINT32_MAX;

// Names, values and text are kept as offsets and sizes in the bytes scanned: a large file's
// elements take half the memory of views.
struct Span {
  uint32_t at = 0, size = 0;
};

struct Attribute {
  Span name, value;
};

struct Element {
  Span name;
  uint32_t firstAttribute = 0, attributeCount = 0;  // in Document::attributes
  uint32_t parent = kNone, firstChild = kNone, nextSibling = kNone;
  uint32_t firstText = kNone;  // the first of its text pieces (character data and CDATA)
};

struct Text {
  Span value;
  uint32_t next = kNone;  // the element's next text piece
};

// The elements in the file's order: the root element first.
struct Document {
  const char* bytes = nullptr;  // the bytes scanned
  std::vector<Element> elements;
  std::vector<Attribute> attributes;
  std::vector<Text> texts;  // only pieces that are not all blanks

  std::string_view view(Span span) const { return {bytes + span.at, span.size}; }
  // The element's text pieces one after the other.
  std::string text(uint32_t element) const;
  // Where the element's start tag begins in the bytes scanned.
  std::size_t offset(uint32_t element) const { return elements[element].name.at - 1; }
};

// Malformed XML, at `offset` in the bytes.
class Error : public std::runtime_error {
 public:
  Error(std::size_t offset, const std::string& what) : std::runtime_error(what), offset(offset) {}
  std::size_t offset;
};

// Scans `size` bytes at `bytes`, which it changes (references and line breaks decoded) and the
// answer refers to. Throws Error, also for 4 GB or more.
Document scan(char* bytes, std::size_t size);

}  // namespace host::io::xml
