// An XML scanner over a file's bytes in memory, for the SVG reader: one pass that leaves the
// elements in a flat array (names, attributes and text as views into the bytes, which it decodes in
// place). A non-validating reader of XML 1.0 with namespaces: it reads UTF-8 (with or without a
// byte order mark), the XML declaration, comments, processing instructions, CDATA sections,
// character and entity references, and a DOCTYPE whose internal subset declares entities (and
// parameter entities, whose declarations it reads in turn) and attribute lists. Internal entities
// are expanded where they are referenced, in content (markup included) and in attribute values,
// within a bound on the text they expand to and on their nesting; external entities are never
// read, and a reference to one is refused, as is any reference to an entity the file does not
// declare. The attribute lists' defaults are added to the elements that lack them (namespace
// declarations too), within the same bound, and the values of attributes of a type other than
// CDATA have their blanks collapsed. Prefixes are resolved to their namespace's URI. Whatever is
// not well-formed is refused where it goes wrong.
// Line breaks in attribute values become blanks, and a carriage return before a line feed goes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace host::io::xml {

inline constexpr uint32_t kNone = UINT32_MAX;

// An index into Document::namespaces: 0 is no namespace, those given to scan() follow in their
// order.
inline constexpr uint32_t kNoNamespace = 0;

// What the entities of a file may expand to, in all: a megabyte and eight times the file's size,
// never more than kMaxEntityExpansion; counted in bytes of text and kReferenceCost for each
// reference followed (so that nested entities of nothing cost their count too) or default
// attribute value added (its name and value). And how deep references nest.
inline constexpr std::size_t kMaxEntityExpansion = std::size_t{64} << 20;
inline constexpr std::size_t kReferenceCost = 16;
inline constexpr int kMaxEntityDepth = 32;

// That bound for a file of `fileSize` bytes.
inline std::size_t expansionLimit(std::size_t fileSize) {
  return std::min(kMaxEntityExpansion, (std::size_t{1} << 20) + 8 * fileSize);
}

// Names, values and text are kept as offsets and sizes in the bytes scanned: a large file's
// elements take half the memory of views. Offsets from the size of the bytes on lie in the text
// that entity references expanded to.
struct Span {
  uint32_t at = 0, size = 0;
};

struct Attribute {
  Span name, value;  // the name as written, its prefix included
};

struct Element {
  Span name;  // the local name, after the prefix
  uint32_t ns = kNoNamespace;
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
  uint32_t size = 0;            // their count
  std::vector<Element> elements;
  std::vector<Attribute> attributes;
  std::vector<Text> texts;  // only pieces that are not all blanks
  std::vector<std::string> namespaces;  // their URIs
  // The namespaces of the attributes with a prefix, by their index in `attributes` in its order
  // (the others have none): kept aside, as most attributes have none.
  std::vector<std::pair<uint32_t, uint32_t>> attributeNamespaces;

  // The text that entity references expanded to, in blocks that never move, each at the offset
  // past those before; and where each stretch of it came from (its first offset, then the offset
  // of the reference in the bytes that made it).
  struct Block {
    uint32_t at = 0, used = 0, room = 0;
    std::unique_ptr<char[]> text;
  };
  std::vector<Block> expanded;
  std::vector<std::pair<uint32_t, uint32_t>> origins;

  std::string_view view(Span span) const {
    if (span.at < size) [[likely]]
      return {bytes + span.at, span.size};
    return expandedView(span);
  }
  // The name as written, prefix included.
  std::string_view qualifiedName(const Element& element) const;
  // An attribute's namespace, and its name after its prefix.
  uint32_t namespaceOf(uint32_t attribute) const;
  std::string_view localName(uint32_t attribute) const;
  // The element's text pieces one after the other.
  std::string text(uint32_t element) const;
  // Where the element's start tag begins in the bytes scanned; for one that an entity's text
  // holds, where the reference to the entity begins.
  std::size_t offset(uint32_t element) const;

 private:
  [[gnu::cold]] std::string_view expandedView(Span span) const;
};

// Malformed XML, at `offset` in the bytes.
class Error : public std::runtime_error {
 public:
  Error(std::size_t offset, const std::string& what) : std::runtime_error(what), offset(offset) {}
  std::size_t offset;
};

// Scans `size` bytes at `bytes`, which it changes (references and line breaks decoded) and the
// answer refers to; `namespaces` are URIs whose indices the caller knows (1, 2... in their
// order). Throws Error, also for 4 GB or more.
Document scan(char* bytes, std::size_t size, std::initializer_list<std::string_view> namespaces = {});

}  // namespace host::io::xml
