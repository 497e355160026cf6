#include "platform/host/io/xml_scanner.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/host/ascii_case.h"
#include "platform/host/io/xml_scanning.h"

namespace host::io::xml {

namespace scanning {

Document Scanner::run() {
  // Offsets and sizes are kept in 32 bits.
  if (end_ - begin_ >= static_cast<std::ptrdiff_t>(UINT32_MAX))
    throw Error(0, "the file is 4 GB or larger: more than the reader takes");
  document_.size = static_cast<uint32_t>(end_ - begin_);
  next_ = document_.size;
  expansionLimit_ = expansionLimit(document_.size);
  const std::size_t size = static_cast<std::size_t>(end_ - p_);
  const auto byte = [&](std::size_t i) { return i < size ? static_cast<unsigned char>(p_[i]) : 0x100u; };
  if (byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) p_ += 3;
  else if ((byte(0) == 0xFE && byte(1) == 0xFF) || (byte(0) == 0xFF && byte(1) == 0xFE) || byte(0) == 0 ||
           (byte(0) == '<' && byte(1) == 0))
    fail(p_, "the file is in UTF-32, which is not read");
  checkAndReserve();
  declaration();
  for (;;) {
    // Most markup follows the markup before after a line break and indentation, which make no
    // text: found without a search.
    char* blank = p_;
    while (blank != end_ && is(*blank, kBlank)) ++blank;
    if (blank != end_ && *blank == '<') p_ = blank;
    char* const lt = p_ == end_   ? nullptr
                     : *p_ == '<' ? p_
                                  : static_cast<char*>(std::memchr(p_, '<', static_cast<std::size_t>(end_ - p_)));
    char* const stop = lt ? lt : end_;
    if (stop != p_ && !text(p_, stop)) continue;  // an entity's text is read first
    if (!lt) {
      if (inputs_.empty()) break;
      endEntity();
      continue;
    }
    p_ = lt;
    markup();
  }
  if (!open_.empty())
    fail(end_, "the file ends inside <" + shown(qualified(open_.back().element)) + ">");
  if (document_.elements.empty()) fail(end_, "no root element");
  return std::move(document_);
}

// Room for the elements and attributes the text can hold at most, so that the arrays do not grow
// (and move) while a large file is scanned; found in the pass that checks its characters.
void Scanner::checkAndReserve() {
  const Census counts = census(p_, end_);
  if (counts.bad) {
    const auto [code, next] = decodeUtf8(counts.bad, end_);
    if (!next) fail(counts.bad, "bytes that are not UTF-8 text");
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code));
    fail(counts.bad, std::string("the character ") + name + " is not allowed in XML");
  }
  document_.elements.reserve(counts.tags);
  document_.attributes.reserve(counts.equals);
}

// Where an error is reported: in an entity's text, where the outermost reference to it is.
[[noreturn]] void Scanner::fail(const char* at, const std::string& what) const {
  const std::size_t offset = !inputs_.empty()              ? inputs_.front().origin
                             : declarationOrigin_ != kNone ? declarationOrigin_
                                                           : static_cast<std::size_t>(at - begin_);
  throw Error(offset, "malformed XML: " + what);
}

// Moves past the next `close` from `from`; fails with `what` at the markup's start where none is.
void Scanner::skipPast(const char* from, std::string_view close, const char* what) {
  const std::string_view rest(from, static_cast<std::size_t>(end_ - from));
  const std::size_t at = rest.find(close);
  if (at == std::string_view::npos) fail(p_, what);
  p_ = const_cast<char*>(from) + at + close.size();
}

// ---- The XML declaration, at the very start.
void Scanner::declaration() {
  if (!startsWith("<?xml") || p_ + 5 == end_ || !is(p_[5], kBlank)) return;
  const char* const start = p_;
  p_ += 5;
  const auto pseudo = [&](std::string_view which, bool required) -> std::string_view {
    const char* const before = p_;
    skipBlanks();
    if (!startsWith(which)) {
      if (required) fail(p_, "the XML declaration has no " + std::string(which));
      p_ = const_cast<char*>(before);
      return {};
    }
    if (p_ == before) fail(p_, "a blank expected before " + std::string(which) + " in the XML declaration");
    p_ += which.size();
    skipBlanks();
    if (p_ == end_ || *p_ != '=') fail(p_, "'=' expected after " + std::string(which));
    ++p_;
    skipBlanks();
    if (p_ == end_ || (*p_ != '"' && *p_ != '\'')) fail(p_, "the value of " + std::string(which) + " must be quoted");
    const char* const close = static_cast<const char*>(std::memchr(p_ + 1, *p_, static_cast<std::size_t>(end_ - p_ - 1)));
    if (!close) fail(p_, "the value of " + std::string(which) + " is not closed");
    const std::string_view value(p_ + 1, static_cast<std::size_t>(close - p_ - 1));
    p_ = const_cast<char*>(close) + 1;
    return value;
  };
  const std::string_view version = pseudo("version", true);
  if (version.size() < 3 || !version.starts_with("1.") ||
      !std::all_of(version.begin() + 2, version.end(), [](char c) { return c >= '0' && c <= '9'; }))
    fail(start, "the XML version \"" + shown(version) + "\" is not 1.x");
  const std::string_view encoding = pseudo("encoding", false);
  if (encoding.data() &&
      (encoding.empty() || !std::isalpha(static_cast<unsigned char>(encoding[0])) ||
       !std::all_of(encoding.begin(), encoding.end(), [](char c) {
         return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-';
       })))
    fail(start, "the encoding name \"" + shown(encoding) + "\" is malformed");
  const std::string_view standalone = pseudo("standalone", false);
  if (standalone.data() && standalone != "yes" && standalone != "no")
    fail(start, "standalone must be \"yes\" or \"no\"");
  skipBlanks();
  if (!startsWith("?>")) fail(start, "the XML declaration is malformed");
  p_ += 2;
}

// ---- Markup
// The markup at '<'.
void Scanner::markup() {
  // Most markup is a tag: told by the byte after '<' before any other form is tried.
  if (p_ + 1 == end_ || (p_[1] != '?' && p_[1] != '!' && p_[1] != '/')) return startTag();
  if (startsWith("<?")) return processingInstruction();
  if (startsWith("<!--")) return comment();
  if (startsWith("<![CDATA[")) {
    char* const from = p_ + 9;
    const char* const start = p_;
    skipPast(from, "]]>", "a CDATA section is not closed");
    if (open_.empty()) fail(start, "a CDATA section outside the root element");
    return cdata(from, p_ - 3);
  }
  if (startsWith("<!DOCTYPE")) return doctype();
  if (startsWith("<!")) fail(p_, "unknown markup \"<!\"");
  if (startsWith("</")) return endTag();
  startTag();
}

// No "--" inside, and none before its end.
void Scanner::comment() {
  const char* const start = p_;
  const std::string_view rest(p_ + 4, static_cast<std::size_t>(end_ - p_ - 4));
  const std::size_t dashes = rest.find("--");
  if (dashes == std::string_view::npos) fail(start, "a comment is not closed");
  if (dashes + 2 == rest.size() || rest[dashes + 2] != '>') fail(rest.data() + dashes, "'--' inside a comment");
  p_ += 4 + dashes + 3;
}

// A target that is no "xml" in any case (the declaration belongs at the start alone), then blanks
// and anything to "?>".
void Scanner::processingInstruction() {
  const char* const start = p_;
  p_ += 2;
  const std::string_view target = plainName("after '<?'");
  if (equalsIgnoringCase(target, "xml"))
    fail(start, "an XML declaration that is not at the start of the file");
  if (startsWith("?>")) {
    p_ += 2;
    return;
  }
  if (p_ == end_ || !is(*p_, kBlank)) fail(p_, "a blank expected after the target " + shown(target));
  const char* const before = p_;
  p_ = const_cast<char*>(start);
  skipPast(before, "?>", "a processing instruction is not closed");
}

}  // namespace scanning

std::string_view Document::expandedView(Span span) const {
  if (span.size == 0) return {};
  const auto block = std::upper_bound(expanded.begin(), expanded.end(), span.at,
                                      [](uint32_t at, const Block& b) { return at < b.at; }) - 1;
  return {block->text.get() + (span.at - block->at), span.size};
}

// The tag's text is whole, in the bytes or in an entity's text: the prefix is what precedes the
// local name after the '<'.
std::string_view Document::qualifiedName(const Element& element) const {
  const std::string_view local = view(element.name);
  const char* start = local.data();
  while (start[-1] != '<') --start;
  return {start, static_cast<std::size_t>(local.data() + local.size() - start)};
}

uint32_t Document::namespaceOf(uint32_t attribute) const {
  const auto found = std::lower_bound(attributeNamespaces.begin(), attributeNamespaces.end(), attribute,
                                      [](const std::pair<uint32_t, uint32_t>& a, uint32_t i) { return a.first < i; });
  return found != attributeNamespaces.end() && found->first == attribute ? found->second : kNoNamespace;
}

std::string_view Document::localName(uint32_t attribute) const {
  const std::string_view name = view(attributes[attribute].name);
  return namespaceOf(attribute) == kNoNamespace ? name : name.substr(name.find(':') + 1);
}

std::string Document::text(uint32_t element) const {
  std::string all;
  for (uint32_t t = elements[element].firstText; t != kNone; t = texts[t].next) all += view(texts[t].value);
  return all;
}

std::size_t Document::offset(uint32_t element) const {
  const Element& e = elements[element];
  if (e.name.at < size) return static_cast<std::size_t>(qualifiedName(e).data() - bytes) - 1;
  const auto origin = std::upper_bound(origins.begin(), origins.end(), e.name.at,
                                       [](uint32_t at, const std::pair<uint32_t, uint32_t>& o) { return at < o.first; }) - 1;
  return origin->second;
}

Document scan(char* bytes, std::size_t size, std::initializer_list<std::string_view> namespaces) {
  return scanning::Scanner(bytes, size, namespaces).run();
}

}  // namespace host::io::xml
