#include "platform/host/io/xml_scanner.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace host::io::xml {

namespace {

constexpr std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace";
constexpr std::string_view kXmlnsNamespace = "http://www.w3.org/2000/xmlns/";

enum : uint8_t { kBlank = 1, kNameStart = 2, kNameChar = 4, kColon = 8, kHigh = 16 };

constexpr std::array<uint8_t, 256> kClasses = [] {
  std::array<uint8_t, 256> c{};
  for (int ch : {' ', '\t', '\n', '\r'}) c[ch] |= kBlank;
  for (int ch = 'a'; ch <= 'z'; ++ch) c[ch] |= kNameStart | kNameChar;
  for (int ch = 'A'; ch <= 'Z'; ++ch) c[ch] |= kNameStart | kNameChar;
  // The bytes of other characters, which a name's check looks at again.
  for (int ch = 0x80; ch < 0x100; ++ch) c[ch] |= kNameStart | kNameChar | kHigh;
  c['_'] |= kNameStart | kNameChar;
  c[':'] |= kNameStart | kNameChar | kColon;
  for (int ch = '0'; ch <= '9'; ++ch) c[ch] |= kNameChar;
  for (int ch : {'-', '.'}) c[ch] |= kNameChar;
  return c;
}();

bool is(char c, uint8_t kind) { return (kClasses[static_cast<unsigned char>(c)] & kind) != 0; }

// Whether a character is one XML allows in a document.
bool isCharacter(uint32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

// Whether a character past ASCII may start a name, or stand in one.
bool isNameCharacter(uint32_t c, bool start) {
  if ((c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
      (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
      (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
      (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF))
    return true;
  return !start && (c == 0xB7 || (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040));
}

// The character whose UTF-8 bytes start at `at`, and its end; none (an end of null) where they are
// not UTF-8 (overlong forms and surrogates included).
std::pair<uint32_t, const char*> decodeUtf8(const char* at, const char* end) {
  const auto u = [&](std::ptrdiff_t i) { return static_cast<unsigned char>(at[i]); };
  const unsigned char b = u(0);
  if (b < 0x80) return {b, at + 1};
  int count = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
  if (count == 0 || b > 0xF4 || end - at < count) return {0, nullptr};
  uint32_t code = b & (0x7F >> count);
  for (int i = 1; i < count; ++i) {
    if ((u(i) & 0xC0) != 0x80) return {0, nullptr};
    code = code << 6 | (u(i) & 0x3F);
  }
  static constexpr uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kLeast[count] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {0, nullptr};
  return {code, at + count};
}

// The first byte from `from` that is `quote`, '&', '<' or a control character from tab to carriage
// return (the range around them), `end` where none is: where an attribute value ends, when it
// holds nothing to decode, found in one pass over it, sixteen bytes at a time where the processor
// has them.
char* firstSpecial(char* from, char* end, char quote) {
#if defined(__SSE2__)
  const __m128i quotes = _mm_set1_epi8(quote), ampersands = _mm_set1_epi8('&'), less = _mm_set1_epi8('<');
  // Bytes 9 to 13 moved to the lowest signed bytes, -128 to -124, and none other there.
  const __m128i shift = _mm_set1_epi8(119), limit = _mm_set1_epi8(-123);
  for (; end - from >= 16; from += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const __m128i hits = _mm_or_si128(
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, quotes), _mm_cmpeq_epi8(bytes, ampersands)),
                     _mm_cmpeq_epi8(bytes, less)),
        _mm_cmplt_epi8(_mm_add_epi8(bytes, shift), limit));
    if (const int mask = _mm_movemask_epi8(hits)) return from + __builtin_ctz(static_cast<unsigned>(mask));
  }
#endif
  for (; from != end; ++from) {
    const auto c = static_cast<unsigned char>(*from);
    if (c == static_cast<unsigned char>(quote) || c == '&' || c == '<' || (c > 8 && c < 14)) return from;
  }
  return end;
}

// What one pass over the bytes finds: how many times '<' and '=' occur, and the first byte that is
// not part of a character XML allows (null where there is none).
struct Census {
  std::size_t tags = 0, equals = 0;
  const char* bad = nullptr;
};

// The characters from `from` to `to` checked (a character may end past `to`, but not past `end`):
// answers the first that is not one, or null, and where the check ended in `checked`.
const char* firstNonCharacter(const char* from, const char* to, const char* end, const char*& checked) {
  while (from < to) {
    const auto [code, next] = decodeUtf8(from, end);
    if (!next || !isCharacter(code)) return from;
    from = next;
  }
  checked = from;
  return nullptr;
}

// Counted in blocks of 255 bytes, where a byte holds a count, so that the compiler counts many
// bytes in one instruction; a block that holds bytes past ASCII or control characters is then
// checked character by character.
Census census(const char* from, const char* to) {
  Census census;
  const char* checked = from;
  while (from != to) {
    const std::size_t size = std::min<std::size_t>(static_cast<std::size_t>(to - from), 255);
    unsigned char tags = 0, equals = 0, odd = 0;
    for (std::size_t i = 0; i < size; ++i) {
      // Read as signed, bytes past ASCII are below blank too.
      const auto c = static_cast<signed char>(from[i]);
      tags = static_cast<unsigned char>(tags + (c == '<'));
      equals = static_cast<unsigned char>(equals + (c == '='));
      odd |= static_cast<unsigned char>((c < ' ') & (c != '\t') & (c != '\n') & (c != '\r'));
    }
    census.tags += tags;
    census.equals += equals;
    if (odd) {
      if (const char* bad = firstNonCharacter(std::max(from, checked), from + size, to, checked)) {
        census.bad = bad;
        return census;
      }
    }
    from += size;
  }
  return census;
}

// A name as a message shows it: a hostile one may be long.
std::string shown(std::string_view name) {
  constexpr std::size_t kMost = 40;
  return name.size() <= kMost ? std::string(name) : std::string(name.substr(0, kMost)) + "...";
}

// Puts the UTF-8 bytes of `code` at `out`; answers their end.
char* encode(uint32_t code, char* out) {
  auto byte = [](uint32_t b) { return static_cast<char>(static_cast<unsigned char>(b)); };
  if (code < 0x80) {
    *out++ = byte(code);
  } else if (code < 0x800) {
    *out++ = byte(0xC0 | code >> 6);
    *out++ = byte(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    *out++ = byte(0xE0 | code >> 12);
    *out++ = byte(0x80 | (code >> 6 & 0x3F));
    *out++ = byte(0x80 | (code & 0x3F));
  } else {
    *out++ = byte(0xF0 | code >> 18);
    *out++ = byte(0x80 | (code >> 12 & 0x3F));
    *out++ = byte(0x80 | (code >> 6 & 0x3F));
    *out++ = byte(0x80 | (code & 0x3F));
  }
  return out;
}

// A reference as read: a character (`code`), or an entity by name.
struct Reference {
  const char* end = nullptr;  // past the ';'
  uint32_t code = 0;          // the character, for a character reference or a predefined entity
  std::string_view entity;    // the name of another entity
};

class Scanner {
 public:
  Scanner(char* bytes, std::size_t size, std::initializer_list<std::string_view> namespaces)
      : begin_(bytes), p_(bytes), end_(bytes + size), base_{bytes, 0} {
    document_.bytes = bytes;
    document_.namespaces.emplace_back();
    for (std::string_view uri : namespaces) intern(uri);
    bind("xml", intern(kXmlNamespace));
  }

  Document run() {
    // Offsets and sizes are kept in 32 bits.
    if (end_ - begin_ >= static_cast<std::ptrdiff_t>(UINT32_MAX))
      throw Error(0, "the file is 4 GB or larger: more than the reader takes");
    document_.size = static_cast<uint32_t>(end_ - begin_);
    next_ = document_.size;
    expansionLimit_ = std::min(kMaxEntityExpansion, (std::size_t{1} << 20) + 8 * std::size_t{document_.size});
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

 private:
  // Room for the elements and attributes the text can hold at most, so that the arrays do not grow
  // (and move) while a large file is scanned; found in the pass that checks its characters.
  void checkAndReserve() {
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
  [[noreturn]] void fail(const char* at, const std::string& what) const {
    const std::size_t offset = !inputs_.empty()              ? inputs_.front().origin
                               : declarationOrigin_ != kNone ? declarationOrigin_
                                                             : static_cast<std::size_t>(at - begin_);
    throw Error(offset, "malformed XML: " + what);
  }

  bool startsWith(std::string_view s) const {
    return static_cast<std::size_t>(end_ - p_) >= s.size() && std::memcmp(p_, s.data(), s.size()) == 0;
  }

  // Moves past the next `close` from `from`; fails with `what` at the markup's start where none is.
  void skipPast(const char* from, std::string_view close, const char* what) {
    const std::string_view rest(from, static_cast<std::size_t>(end_ - from));
    const std::size_t at = rest.find(close);
    if (at == std::string_view::npos) fail(p_, what);
    p_ = const_cast<char*>(from) + at + close.size();
  }

  // The loops here read through a local pointer: one through p_ would store it at every byte.
  void skipBlanks() {
    const char* p = p_;
    while (p != end_ && is(*p, kBlank)) ++p;
    p_ = const_cast<char*>(p);
  }
  // Blanks that must be there.
  void needBlanks(const char* what) {
    if (p_ == end_ || !is(*p_, kBlank)) fail(p_, std::string("a blank expected ") + what);
    skipBlanks();
  }

  // Where the text at `from` lies: in the bytes, or in the entity text read now.
  Span span(const char* from, std::size_t size) const {
    return {base_.at + static_cast<uint32_t>(from - base_.text), static_cast<uint32_t>(size)};
  }
  Span span(std::string_view view) const { return span(view.data(), view.size()); }

  std::string_view qualified(uint32_t element) const {
    return document_.qualifiedName(document_.elements[element]);
  }

  // The name at the reading position; empty where none starts there. A name with characters past
  // ASCII has them checked, one with a ':' the parts around it (`colon` then says where it is).
  std::string_view name(std::size_t& colon) {
    const char* const start = p_;
    colon = 0;
    if (p_ == end_ || !is(*p_, kNameStart)) return {};
    uint8_t classes = kClasses[static_cast<unsigned char>(*p_)];
    const char* p = start + 1;
    for (; p != end_; ++p) {
      const uint8_t c = kClasses[static_cast<unsigned char>(*p)];
      if (!(c & kNameChar)) break;
      classes |= c;
    }
    p_ = const_cast<char*>(p);
    const std::string_view name(start, static_cast<std::size_t>(p - start));
    if (classes & (kHigh | kColon)) [[unlikely]]
      colon = checkName(name, classes);
    return name;
  }

  // Where a name's ':' is (0 for none): one, between two parts.
  [[gnu::noinline]] std::size_t checkName(std::string_view name, uint8_t classes) const {
    if (classes & kHigh) checkCharacters(name);
    if (!(classes & kColon)) return 0;
    const std::size_t at = name.find(':');
    if (at == 0 || at + 1 == name.size() || name.find(':', at + 1) != std::string_view::npos)
      fail(name.data(), "the name " + shown(name) + " is no name with a prefix");
    return at;
  }

  void checkCharacters(std::string_view name) const {
    for (const char* c = name.data(); c != name.data() + name.size();) {
      const auto [code, next] = decodeUtf8(c, name.data() + name.size());
      if (code >= 0x80 && (!next || !isNameCharacter(code, c == name.data())))
        fail(c, "the name " + shown(name) + " holds a character no name may hold");
      c = next;
    }
  }

  // A name that may not have a prefix (an entity's, a target's), and must be there.
  std::string_view plainName(const char* what) {
    const char* const at = p_;
    std::size_t colon = 0;
    const std::string_view found = name(colon);
    if (found.empty()) fail(at, std::string("a name expected ") + what);
    if (colon) fail(at, "the name " + shown(found) + " may not hold ':'");
    return found;
  }

  // ---- The XML declaration, at the very start.
  void declaration() {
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
  void markup() {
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
  void comment() {
    const char* const start = p_;
    const std::string_view rest(p_ + 4, static_cast<std::size_t>(end_ - p_ - 4));
    const std::size_t dashes = rest.find("--");
    if (dashes == std::string_view::npos) fail(start, "a comment is not closed");
    if (dashes + 2 == rest.size() || rest[dashes + 2] != '>') fail(rest.data() + dashes, "'--' inside a comment");
    p_ += 4 + dashes + 3;
  }

  // A target that is no "xml" in any case (the declaration belongs at the start alone), then blanks
  // and anything to "?>".
  void processingInstruction() {
    const char* const start = p_;
    p_ += 2;
    const std::string_view target = plainName("after '<?'");
    if (target.size() == 3 && std::tolower(static_cast<unsigned char>(target[0])) == 'x' &&
        std::tolower(static_cast<unsigned char>(target[1])) == 'm' &&
        std::tolower(static_cast<unsigned char>(target[2])) == 'l')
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

  // ---- The DOCTYPE and its internal subset
  void doctype() {
    const char* const start = p_;
    if (!document_.elements.empty()) fail(p_, "a DOCTYPE after the root element starts");
    if (doctype_) fail(p_, "a second DOCTYPE");
    doctype_ = start;
    p_ += 9;
    needBlanks("after <!DOCTYPE");
    std::size_t colon = 0;
    if (name(colon).empty()) fail(p_, "the DOCTYPE names no root element");
    skipBlanks();
    if (p_ != end_ && *p_ != '[' && *p_ != '>') {
      externalId(false);
      external_ = true;
      skipBlanks();
    }
    if (p_ != end_ && *p_ == '[') {
      ++p_;
      subset(false);
      if (p_ == end_) fail(start, "the DOCTYPE is not closed");
      ++p_;  // ']'
      skipBlanks();
    }
    if (p_ == end_) fail(start, "the DOCTYPE is not closed");
    if (*p_ != '>') fail(p_, "'>' expected to end the DOCTYPE");
    ++p_;
  }

  // SYSTEM "literal" or PUBLIC "id" "literal" (or, in a NOTATION, PUBLIC "id" alone).
  void externalId(bool publicAlone) {
    const bool isPublic = startsWith("PUBLIC");
    if (!isPublic && !startsWith("SYSTEM")) fail(p_, "SYSTEM or PUBLIC expected");
    p_ += 6;
    needBlanks(isPublic ? "after PUBLIC" : "after SYSTEM");
    if (isPublic) {
      const std::string_view id = quoted("the public identifier");
      for (const char c : id)
        if (!std::isalnum(static_cast<unsigned char>(c)) && !std::strchr(" \r\n-'()+,./:=?;!*#@$_%", c))
          fail(id.data(), "the public identifier holds a character it may not");
      const char* const before = p_;
      skipBlanks();
      if (publicAlone && (p_ == end_ || (*p_ != '"' && *p_ != '\''))) {
        p_ = const_cast<char*>(before);
        return;
      }
      if (p_ == before) fail(p_, "a blank expected before the system identifier");
    }
    quoted("the system identifier");
  }

  std::string_view quoted(const char* what) {
    if (p_ == end_ || (*p_ != '"' && *p_ != '\'')) fail(p_, std::string(what) + " must be quoted");
    const char* const close = static_cast<const char*>(std::memchr(p_ + 1, *p_, static_cast<std::size_t>(end_ - p_ - 1)));
    if (!close) fail(p_, std::string(what) + " is not closed");
    const std::string_view value(p_ + 1, static_cast<std::size_t>(close - p_ - 1));
    p_ = const_cast<char*>(close) + 1;
    return value;
  }

  // The declarations to the subset's ']' (or, in a parameter entity's text, to its end).
  void subset(bool inEntity) {
    for (;;) {
      skipBlanks();
      if (p_ == end_) {
        if (inEntity) return;
        fail(doctype_, "the DOCTYPE is not closed");
      }
      if (*p_ == ']') {
        if (inEntity) fail(p_, "an unmatched ']' in a parameter entity");
        return;
      }
      if (*p_ == '%') {
        parameterReference();
      } else if (startsWith("<!--")) {
        comment();
      } else if (startsWith("<?")) {
        processingInstruction();
      } else if (startsWith("<!ENTITY")) {
        entityDeclaration();
      } else if (startsWith("<!ELEMENT") || startsWith("<!ATTLIST") || startsWith("<!NOTATION")) {
        declaration(startsWith("<!ATTLIST") && !skipDeclarations_);
      } else {
        fail(p_, "a markup declaration expected in the DOCTYPE");
      }
    }
  }

  // An element, attribute list or notation declaration, read as far as its '>' with its quoted
  // strings whole: what a reader that does not validate needs of it. Default attribute values are
  // not added to the elements: with `attributeList`, a declaration that gives one is refused rather
  // than read otherwise than it says.
  void declaration(bool attributeList) {
    const char* const start = p_;
    for (p_ += 2; p_ != end_;) {
      const char c = *p_;
      if (c == '"' || c == '\'') {
        if (attributeList) fail(p_, "default attribute values declared in the DOCTYPE are not read");
        quoted("a literal");
      } else if (c == '>') {
        ++p_;
        return;
      } else if (c == '%') {
        fail(p_, "a parameter entity reference inside a declaration of the DOCTYPE");
      } else if (c == '<' || c == '&') {
        fail(p_, "a malformed markup declaration");
      } else {
        ++p_;
        if (attributeList && c == '#' && startsWith("FIXED"))
          fail(start, "default attribute values declared in the DOCTYPE are not read");
      }
    }
    fail(start, "a markup declaration is not closed");
  }

  // <!ENTITY name "text">, <!ENTITY % name "text">, or an external one (SYSTEM or PUBLIC, with
  // NDATA for an unparsed one); the first declaration of a name is the one that holds.
  void entityDeclaration() {
    const char* const start = p_;
    p_ += 8;
    needBlanks("after <!ENTITY");
    bool parameter = false;
    if (p_ != end_ && *p_ == '%') {
      parameter = true;
      ++p_;
      needBlanks("after '%'");
    }
    const std::string_view entityName = plainName("in <!ENTITY");
    needBlanks("after the entity's name");
    Entity entity;
    if (p_ != end_ && (*p_ == '"' || *p_ == '\'')) {
      entity.text = entityValue();
    } else {
      externalId(false);
      entity.external = true;
      const char* const before = p_;
      skipBlanks();
      if (startsWith("NDATA")) {
        if (parameter) fail(p_, "a parameter entity cannot be unparsed");
        if (p_ == before) fail(p_, "a blank expected before NDATA");
        p_ += 5;
        needBlanks("after NDATA");
        plainName("after NDATA");
        entity.unparsed = true;
      }
    }
    skipBlanks();
    if (p_ == end_) fail(start, "an entity declaration is not closed");
    if (*p_ != '>') fail(p_, "'>' expected to end the declaration of " + shown(entityName));
    ++p_;
    // After a parameter entity that is not read, declarations are not taken: it might have
    // declared the names first.
    if (skipDeclarations_) return;
    auto& table = parameter ? parameters_ : entities_;
    if (!parameter && isPredefined(entityName)) return;
    table.try_emplace(std::string(entityName), std::move(entity));
  }

  static bool isPredefined(std::string_view name) {
    return name == "lt" || name == "gt" || name == "amp" || name == "apos" || name == "quot";
  }

  // A literal entity value: character references decoded, entity references (the predefined ones
  // too) kept for where it is used, line breaks made line feeds.
  std::string entityValue() {
    const char quote = *p_;
    const char* const start = p_;
    std::string value;
    for (++p_;; ) {
      if (p_ == end_) fail(start, "an entity's value is not closed");
      const char c = *p_;
      if (c == quote) break;
      if (c == '%') fail(p_, "a parameter entity reference inside a declaration of the DOCTYPE");
      if (c == '&') {
        const Reference ref = reference(p_, end_);
        if (p_[1] == '#') {
          char bytes[4];
          value.append(bytes, encode(ref.code, bytes));
        } else {
          value.append(static_cast<const char*>(p_), ref.end);
        }
        p_ = const_cast<char*>(ref.end);
        continue;
      }
      if (c == '\r') {
        value += '\n';
        p_ += p_ + 1 != end_ && p_[1] == '\n' ? 2 : 1;
        continue;
      }
      value += c;
      ++p_;
    }
    ++p_;
    return value;
  }

  // %name; between declarations: an internal one's declarations are read; after an external one,
  // which is not, further declarations are not taken.
  void parameterReference() {
    const char* const start = p_;
    ++p_;
    const std::string_view entityName = plainName("after '%'");
    if (p_ == end_ || *p_ != ';') fail(p_, "';' expected after %" + shown(entityName));
    ++p_;
    const auto found = parameters_.find(entityName);
    if (found == parameters_.end()) {
      if (!external_ && !skipDeclarations_) fail(start, "the parameter entity %" + shown(entityName) + "; is not declared");
      skipDeclarations_ = true;
      return;
    }
    Entity& entity = found->second;
    if (entity.external) {
      skipDeclarations_ = true;
      return;
    }
    if (entity.open) fail(start, "the parameter entity %" + shown(entityName) + "; refers to itself");
    spend(start, entity.text.size());
    if (++parameterDepth_ > kMaxEntityDepth) fail(start, "entities nest deeper than " + std::to_string(kMaxEntityDepth));
    char* const savedP = p_;
    char* const savedEnd = end_;
    const uint32_t savedOrigin = declarationOrigin_;
    if (declarationOrigin_ == kNone) declarationOrigin_ = static_cast<uint32_t>(start - begin_);
    entity.open = true;
    // The names it declares are copied: its text stays as it is.
    p_ = entity.text.data();
    end_ = entity.text.data() + entity.text.size();
    subset(true);
    entity.open = false;
    p_ = savedP;
    end_ = savedEnd;
    declarationOrigin_ = savedOrigin;
    --parameterDepth_;
  }

  // Counts what entities expand to against their bound.
  void spend(const char* at, std::size_t bytes) {
    expansion_ += bytes + kReferenceCost;
    if (expansion_ > expansionLimit_)
      fail(at, "entities expand to more than " + std::to_string(expansionLimit_) + " bytes, more than the file may");
  }

  // ---- References
  // The reference at `at` ('&'): a character, a predefined entity, or another entity's name.
  Reference reference(const char* at, const char* end) const {
    const char* p = at + 1;
    Reference ref;
    if (p != end && *p == '#') {
      ++p;
      const bool hex = p != end && *p == 'x';
      if (hex) ++p;
      const char* const first = p;
      uint32_t code = 0;
      for (; p != end; ++p) {
        const char c = *p;
        uint32_t digit = 0;
        if (c >= '0' && c <= '9') digit = static_cast<uint32_t>(c - '0');
        else if (hex && c >= 'a' && c <= 'f') digit = static_cast<uint32_t>(c - 'a' + 10);
        else if (hex && c >= 'A' && c <= 'F') digit = static_cast<uint32_t>(c - 'A' + 10);
        else break;
        code = std::min<uint32_t>(code * (hex ? 16 : 10) + digit, 0x110000);
      }
      if (p == first || p == end || *p != ';')
        fail(at, "a malformed character reference \"" + shown(std::string_view(at, static_cast<std::size_t>(p - at))) + "\"");
      if (!isCharacter(code))
        fail(at, "the character reference \"" + shown(std::string_view(at, static_cast<std::size_t>(p + 1 - at))) +
                     "\" is no character XML allows");
      ref.code = code;
      ref.end = p + 1;
      return ref;
    }
    const char* q = p;
    if (q == end || !is(*q, kNameStart) || *q == ':') fail(at, "'&' that starts no reference (write &amp;)");
    while (q != end && is(*q, kNameChar) && *q != ':') ++q;
    const std::string_view entityName(p, static_cast<std::size_t>(q - p));
    if (q == end || *q != ';') fail(at, "the reference &" + shown(entityName) + " has no ';'");
    ref.end = q + 1;
    static constexpr std::pair<std::string_view, char> kEntities[] = {
        {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"apos", '\''}, {"quot", '"'}};
    for (const auto& [entity, c] : kEntities)
      if (entityName == entity) {
        ref.code = static_cast<unsigned char>(c);
        return ref;
      }
    ref.entity = entityName;
    return ref;
  }

  // The same in an entity's text, what is wrong reported at `at`.
  Reference referenceIn(const char* in, const char* end, const char* at) const {
    try {
      return reference(in, end);
    } catch (const Error& e) {
      fail(at, std::string(e.what()).substr(std::string_view("malformed XML: ").size()));
    }
  }

  struct Entity {
    std::string text;  // the replacement text of an internal one
    bool external = false, unparsed = false;
    bool open = false;  // being expanded
  };

  // The declared entity a reference names, for its text: refused where it has none to give.
  Entity& entityFor(const char* at, std::string_view entityName, bool inValue) {
    const auto found = entities_.find(entityName);
    if (found == entities_.end()) {
      if (external_ || skipDeclarations_)
        fail(at, "the entity &" + shown(entityName) + "; is not declared in the file (a DTD elsewhere is not read)");
      fail(at, "the entity &" + shown(entityName) + "; is not declared");
    }
    Entity& entity = found->second;
    if (entity.unparsed) fail(at, "the entity &" + shown(entityName) + "; is unparsed: no text to refer to");
    if (entity.external)
      fail(at, "the entity &" + shown(entityName) + "; is external" + (inValue ? ", which an attribute value cannot refer to" : ": not read"));
    if (entity.open) fail(at, "the entity &" + shown(entityName) + "; refers to itself");
    return entity;
  }

  // ---- Entity text in content: read where it was referenced, as if the file held it there.
  struct Input {
    char* resume;      // after the reference
    char* end;         // of the text it was in
    char* text;        // the entity's copy being read
    uint32_t at;       // its offset
    uint32_t origin;   // where the outermost reference is in the bytes
    uint32_t open;     // the elements open at its start
    Entity* entity;
  };

  void beginEntity(const char* at, const char* after, std::string_view entityName) {
    Entity& entity = entityFor(at, entityName, false);
    if (inputs_.size() >= static_cast<std::size_t>(kMaxEntityDepth))
      fail(at, "entities nest deeper than " + std::to_string(kMaxEntityDepth));
    spend(at, entity.text.size());
    const uint32_t origin = inputs_.empty() ? static_cast<uint32_t>(at - begin_) : inputs_.front().origin;
    const auto [text, where] = store(entity.text, origin);
    entity.open = true;
    inputs_.push_back({const_cast<char*>(after), end_, text, where.at, origin, static_cast<uint32_t>(open_.size()), &entity});
    p_ = text;
    end_ = text + entity.text.size();
    base_ = {text, where.at};
  }

  void endEntity() {
    const Input& input = inputs_.back();
    if (open_.size() != input.open)
      fail(end_, "<" + shown(qualified(open_.back().element)) + "> is not closed within the entity it starts in");
    input.entity->open = false;
    p_ = input.resume;
    end_ = input.end;
    inputs_.pop_back();
    base_ = inputs_.empty() ? Base{begin_, 0} : Base{inputs_.back().text, inputs_.back().at};
  }

  // Copies text that entities expanded to where it stays: answers where, and its span.
  std::pair<char*, Span> store(std::string_view text, uint32_t origin) {
    auto& blocks = document_.expanded;
    if (blocks.empty() || blocks.back().room - blocks.back().used < text.size()) {
      if (UINT32_MAX - next_ <= std::max<std::size_t>(text.size(), kBlockSize))
        fail(p_, "the file and what its entities expand to are 4 GB or more: more than the reader takes");
      Document::Block block;
      block.at = next_;
      block.room = static_cast<uint32_t>(std::max<std::size_t>(text.size(), kBlockSize));
      block.text = std::make_unique_for_overwrite<char[]>(block.room);
      next_ += block.room;
      blocks.push_back(std::move(block));
    }
    Document::Block& block = blocks.back();
    char* const at = block.text.get() + block.used;
    std::memcpy(at, text.data(), text.size());
    const Span where{block.at + block.used, static_cast<uint32_t>(text.size())};
    block.used += static_cast<uint32_t>(text.size());
    if (document_.origins.empty() || document_.origins.back().second != origin)
      document_.origins.emplace_back(where.at, origin);
    return {at, where};
  }
  static constexpr std::size_t kBlockSize = 64 << 10;

  // ---- Elements
  template <typename T>
  uint32_t push(std::vector<T>& items, const char* at, T item) {
    if (items.size() >= kNone) fail(at, "too many elements, attributes or text pieces");
    items.push_back(item);
    return static_cast<uint32_t>(items.size() - 1);
  }

  void startTag() {
    const char* const start = p_++;
    if (open_.empty() && !document_.elements.empty()) fail(start, "a second root element");
    std::size_t colon = 0;
    const std::string_view tag = name(colon);
    if (tag.empty()) fail(start, "a name expected after '<'");
    Element element;
    element.name = span(tag);
    element.firstAttribute = static_cast<uint32_t>(document_.attributes.size());
    const uint32_t index = static_cast<uint32_t>(document_.elements.size());
    if (!open_.empty()) {
      Open& parent = open_.back();
      element.parent = parent.element;
      (parent.lastChild == kNone ? document_.elements[parent.element].firstChild
                                 : document_.elements[parent.lastChild].nextSibling) = index;
      parent.lastChild = index;
    }
    bool prefixed = colon != 0, declares = false;
    bool closed = false;
    for (;;) {
      const char* const before = p_;
      skipBlanks();
      if (p_ == end_) fail(start, "the tag <" + shown(tag) + "> is not closed");
      if (*p_ == '>') {
        ++p_;
        break;
      }
      if (*p_ == '/') {
        if (p_ + 1 == end_ || p_[1] != '>') fail(p_, "'>' expected after '/' in <" + shown(tag) + ">");
        p_ += 2;
        closed = true;
        break;
      }
      if (p_ == before) fail(p_, "a blank expected before an attribute of <" + shown(tag) + ">");
      std::size_t attributeColon = 0;
      const std::string_view attribute = name(attributeColon);
      if (attribute.empty()) fail(p_, "an attribute name expected in <" + shown(tag) + ">");
      prefixed |= attributeColon != 0;
      declares |= attribute[0] == 'x' && attribute.size() >= 5 && std::memcmp(attribute.data(), "xmlns", 5) == 0 &&
                  (attribute.size() == 5 || attributeColon == 5);
      skipBlanks();
      if (p_ == end_ || *p_ != '=') fail(p_, "'=' expected after the attribute " + shown(attribute));
      ++p_;
      skipBlanks();
      if (p_ == end_ || (*p_ != '"' && *p_ != '\'')) fail(p_, "the value of " + shown(attribute) + " must be quoted");
      char* const value = p_ + 1;
      char* close = firstSpecial(value, end_, *p_);
      const bool plain = close != end_ && *close == *p_;
      if (!plain) close = static_cast<char*>(std::memchr(close, *p_, static_cast<std::size_t>(end_ - close)));
      if (!close) fail(p_, "the value of " + shown(attribute) + " is not closed");
      push(document_.attributes, value,
           {span(attribute), plain ? span(value, static_cast<std::size_t>(close - value)) : attributeValue(value, close)});
      ++element.attributeCount;
      p_ = close + 1;
    }
    if (element.attributeCount > 1) checkUnique(element, start);
    const uint32_t bindingsBefore = static_cast<uint32_t>(bindings_.size());
    if (declares) declare(element);
    element.ns = defaultNamespace_;
    if (prefixed) resolve(element, tag, colon, start);
    push(document_.elements, start, element);
    if (closed) unbind(bindingsBefore);
    else open_.push_back({index, bindingsBefore});
  }

  // No two attributes of an element with one name: compared in pairs (most differ in size), or,
  // among many, in a set.
  void checkUnique(const Element& element, const char* start) const {
    const Attribute* const first = document_.attributes.data() + element.firstAttribute;
    const uint32_t count = element.attributeCount;
    if (count <= 16) {
      for (uint32_t i = 1; i < count; ++i)
        for (uint32_t j = 0; j < i; ++j)
          if (first[j].name.size == first[i].name.size && document_.view(first[j].name) == document_.view(first[i].name))
            duplicate(element, first[i], start);
      return;
    }
    std::unordered_set<std::string_view> names;
    for (uint32_t i = 0; i < count; ++i)
      if (!names.insert(document_.view(first[i].name)).second) duplicate(element, first[i], start);
  }

  [[noreturn, gnu::noinline]] void duplicate(const Element& element, const Attribute& attribute, const char* start) const {
    fail(start, "the attribute " + shown(document_.view(attribute.name)) + " appears twice in <" +
                    shown(document_.view(element.name)) + ">");
  }

  // ---- Namespaces: a prefix is bound from the element that declares it to its end.
  struct Binding {
    std::string_view prefix;
    uint32_t ns;
    uint32_t previous;  // the binding it hides, or kNone
  };

  uint32_t intern(std::string_view uri) {
    const auto [it, added] = namespaceIndex_.try_emplace(std::string(uri), static_cast<uint32_t>(document_.namespaces.size()));
    if (added) document_.namespaces.emplace_back(uri);
    return it->second;
  }

  void bind(std::string_view prefix, uint32_t ns) {
    uint32_t& current = current_.try_emplace(prefix, kNone).first->second;
    bindings_.push_back({prefix, ns, current});
    current = static_cast<uint32_t>(bindings_.size() - 1);
    if (prefix.empty()) defaultNamespace_ = ns;
  }

  void unbind(uint32_t count) {
    while (bindings_.size() > count) {
      const Binding& binding = bindings_.back();
      current_[binding.prefix] = binding.previous;
      if (binding.prefix.empty()) defaultNamespace_ = binding.previous == kNone ? kNoNamespace : bindings_[binding.previous].ns;
      bindings_.pop_back();
    }
  }

  void declare(const Element& element) {
    const Attribute* const first = document_.attributes.data() + element.firstAttribute;
    for (uint32_t i = 0; i < element.attributeCount; ++i) {
      const std::string_view attribute = document_.view(first[i].name);
      if (!attribute.starts_with("xmlns") || (attribute.size() > 5 && attribute[5] != ':')) continue;
      const std::string_view uri = document_.view(first[i].value);
      const char* const at = begin_ + std::min<std::size_t>(first[i].name.at, document_.size);
      if (attribute.size() == 5) {
        if (uri == kXmlNamespace || uri == kXmlnsNamespace) fail(at, "the default namespace cannot be " + std::string(uri));
        bind({}, uri.empty() ? kNoNamespace : intern(uri));
        continue;
      }
      const std::string_view prefix = attribute.substr(6);
      if (prefix == "xmlns") fail(at, "the prefix xmlns cannot be declared");
      if ((prefix == "xml") != (uri == kXmlNamespace) || uri == kXmlnsNamespace)
        fail(at, "the prefix " + shown(prefix) + " cannot be bound to \"" + shown(uri) + "\"");
      if (uri.empty()) fail(at, "the prefix " + shown(prefix) + " is bound to no namespace");
      bind(prefix, intern(uri));
    }
  }

  uint32_t namespaceOf(std::string_view prefix, const char* at) const {
    const auto found = current_.find(prefix);
    if (found == current_.end() || found->second == kNone) fail(at, "the prefix " + shown(prefix) + " is not declared");
    return bindings_[found->second].ns;
  }

  // The prefixed names of an element resolved, and no two attributes with one local name in one
  // namespace.
  void resolve(Element& element, std::string_view tag, std::size_t colon, const char* start) {
    if (colon) {
      if (tag.starts_with("xmlns:")) fail(start, "an element's prefix cannot be xmlns");
      element.ns = namespaceOf(tag.substr(0, colon), start);
      element.name.at += static_cast<uint32_t>(colon + 1);
      element.name.size -= static_cast<uint32_t>(colon + 1);
    }
    auto& resolved = document_.attributeNamespaces;
    const std::size_t before = resolved.size();
    for (uint32_t i = element.firstAttribute; i < element.firstAttribute + element.attributeCount; ++i) {
      const std::string_view attribute = document_.view(document_.attributes[i].name);
      const std::size_t at = attribute.find(':');
      if (at == std::string_view::npos || attribute.starts_with("xmlns:")) continue;
      resolved.emplace_back(i, namespaceOf(attribute.substr(0, at), start));
    }
    // Those of one namespace with one local name: compared in pairs, or, among many, in a set.
    const std::size_t count = resolved.size() - before;
    const auto duplicate = [&](uint32_t attribute) {
      fail(start, "the attribute " + shown(document_.localName(attribute)) + " of one namespace appears twice in <" +
                      shown(tag) + ">");
    };
    if (count <= 16) {
      for (std::size_t i = before + 1; i < resolved.size(); ++i)
        for (std::size_t j = before; j < i; ++j)
          if (resolved[i].second == resolved[j].second &&
              document_.localName(resolved[i].first) == document_.localName(resolved[j].first))
            duplicate(resolved[i].first);
      return;
    }
    std::unordered_set<std::string> names;
    for (std::size_t i = before; i < resolved.size(); ++i)
      if (!names.insert(std::to_string(resolved[i].second) + ' ' + std::string(document_.localName(resolved[i].first))).second)
        duplicate(resolved[i].first);
  }

  void endTag() {
    const char* const start = p_;
    p_ += 2;
    std::size_t colon = 0;
    const std::string_view tag = name(colon);
    if (tag.empty()) fail(start, "a name expected after '</'");
    skipBlanks();
    if (p_ == end_ || *p_ != '>') fail(p_, "'>' expected to end </" + shown(tag) + ">");
    ++p_;
    if (open_.empty()) fail(start, "</" + shown(tag) + "> closes no element");
    const std::string_view opened = qualified(open_.back().element);
    if (!inputs_.empty() && open_.size() <= inputs_.back().open)
      fail(start, "</" + shown(tag) + "> closes <" + shown(opened) + ">, which starts outside the entity it is in");
    if (opened != tag) fail(start, "</" + shown(tag) + "> closes <" + shown(opened) + ">");
    unbind(open_.back().bindings);
    open_.pop_back();
  }

  // ---- Text
  void addText(char* from, char* to) {
    const char* solid = from;
    while (solid != to && is(*solid, kBlank)) ++solid;
    if (solid == to) return;
    addPiece(span(from, static_cast<std::size_t>(to - from)));
  }

  void addPiece(Span value) {
    Open& parent = open_.back();
    const uint32_t index = push(document_.texts, begin_, Text{value});
    (parent.lastText == kNone ? document_.elements[parent.element].firstText : document_.texts[parent.lastText].next) =
        index;
    parent.lastText = index;
  }

  // Character data from `from` to `to`, its references decoded and its line breaks made line feeds
  // in place; blanks alone are dropped. Answers false where a reference to an entity starts the
  // entity's text, which is read next (then what follows the reference).
  bool text(char* from, char* to) {
    const char* solid = from;
    while (solid != to && is(*solid, kBlank)) ++solid;
    if (open_.empty()) {
      if (solid != to) fail(solid, "text outside the root element");
      return true;
    }
    if (solid == to) return true;
    char* out = from;
    for (const char* in = from; in != to;) {
      const char c = *in;
      if (c == '\r') {
        *out++ = '\n';
        in += in + 1 != to && in[1] == '\n' ? 2 : 1;
      } else if (c == '&') {
        const Reference ref = reference(in, to);
        if (ref.entity.empty()) {
          out = encode(ref.code, out);
          in = ref.end;
          continue;
        }
        addText(from, out);
        beginEntity(in, ref.end, ref.entity);
        return false;
      } else {
        if (c == ']' && to - in >= 3 && in[1] == ']' && in[2] == '>') fail(in, "']]>' in text");
        *out++ = c;
        ++in;
      }
    }
    addText(from, out);
    return true;
  }

  // A CDATA section's text, its line breaks made line feeds.
  void cdata(char* from, char* to) {
    char* out = from;
    for (const char* in = from; in != to; ++in) {
      if (*in == '\r' && in + 1 != to && in[1] == '\n') continue;
      *out++ = *in == '\r' ? '\n' : *in;
    }
    addPiece(span(from, static_cast<std::size_t>(out - from)));
  }

  // An attribute value that holds references or line breaks: decoded in place; where it refers to
  // an entity, made anew with the entity's text where it stays.
  Span attributeValue(char* from, char* to) {
    char* out = from;
    for (const char* in = from; in != to;) {
      const char c = *in;
      if (c == '\r') {
        *out++ = ' ';
        in += in + 1 != to && in[1] == '\n' ? 2 : 1;
      } else if (c == '\n' || c == '\t') {
        *out++ = ' ';
        ++in;
      } else if (c == '<') {
        fail(in, "'<' in an attribute value (write &lt;)");
      } else if (c == '&') {
        const Reference ref = reference(in, to);
        if (!ref.entity.empty()) {
          std::string value(from, out);
          appendValue(value, in, to, 0, in);
          const uint32_t origin = inputs_.empty() ? static_cast<uint32_t>(in - begin_) : inputs_.front().origin;
          return store(value, origin).second;
        }
        out = encode(ref.code, out);
        in = ref.end;
      } else {
        *out++ = c;
        ++in;
      }
    }
    return span(from, static_cast<std::size_t>(out - from));
  }

  // The value from `in` to `to` normalised to `out`, entities' text in it too (`depth` deep); what
  // is wrong in an entity's text is reported at `reference`, where the value refers to it.
  void appendValue(std::string& out, const char* in, const char* to, int depth, const char* reference) {
    while (in != to) {
      const char* const at = depth ? reference : in;
      const char c = *in;
      if (c == '\r') {
        out += ' ';
        in += in + 1 != to && in[1] == '\n' ? 2 : 1;
      } else if (c == '\n' || c == '\t') {
        out += ' ';
        ++in;
      } else if (c == '<') {
        fail(at, "'<' in an attribute value (write &lt;)");
      } else if (c == '&') {
        const Reference ref = depth ? referenceIn(in, to, at) : this->reference(in, to);
        if (ref.entity.empty()) {
          char bytes[4];
          out.append(bytes, encode(ref.code, bytes));
        } else {
          Entity& entity = entityFor(at, ref.entity, true);
          if (depth + 1 >= kMaxEntityDepth) fail(at, "entities nest deeper than " + std::to_string(kMaxEntityDepth));
          spend(at, entity.text.size());
          entity.open = true;
          appendValue(out, entity.text.data(), entity.text.data() + entity.text.size(), depth + 1, at);
          entity.open = false;
        }
        in = ref.end;
      } else {
        out += c;
        ++in;
      }
    }
  }

  struct Open {
    uint32_t element;
    uint32_t bindings;  // the bindings made before it
    uint32_t lastChild = kNone, lastText = kNone;
  };

  char* const begin_;
  char* p_;
  char* end_;              // of the text read now: the bytes, or an entity's text
  // The text read now and its offset.
  struct Base {
    const char* text;
    uint32_t at;
  } base_;
  Document document_;
  std::vector<Open> open_;  // the elements whose end tag is to come, outermost first
  std::vector<Input> inputs_;  // the entities whose text is read, outermost first
  uint32_t next_ = 0;          // the offset of the next block of expanded text

  const char* doctype_ = nullptr;  // where the DOCTYPE starts
  bool external_ = false;          // the DOCTYPE names a DTD elsewhere
  bool skipDeclarations_ = false;  // past a parameter entity not read
  int parameterDepth_ = 0;
  uint32_t declarationOrigin_ = kNone;  // where the outermost parameter entity reference read is
  std::size_t expansion_ = 0, expansionLimit_ = 0;
  // Found by a view of the name, without a copy.
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, Entity, Hash, std::equal_to<>> entities_, parameters_;

  std::unordered_map<std::string, uint32_t> namespaceIndex_;
  std::vector<Binding> bindings_;
  std::unordered_map<std::string_view, uint32_t> current_;  // a prefix's binding
  uint32_t defaultNamespace_ = kNoNamespace;
};

}  // namespace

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
  return Scanner(bytes, size, namespaces).run();
}

}  // namespace host::io::xml
