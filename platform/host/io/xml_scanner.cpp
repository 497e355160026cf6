#include "platform/host/io/xml_scanner.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace host::io::xml {

namespace {

enum : uint8_t { kBlank = 1, kNameStart = 2, kNameChar = 4 };

constexpr std::array<uint8_t, 256> kClasses = [] {
  std::array<uint8_t, 256> c{};
  for (int ch : {' ', '\t', '\n', '\r'}) c[ch] |= kBlank;
  for (int ch = 'a'; ch <= 'z'; ++ch) c[ch] |= kNameStart | kNameChar;
  for (int ch = 'A'; ch <= 'Z'; ++ch) c[ch] |= kNameStart | kNameChar;
  for (int ch = 0x80; ch < 0x100; ++ch) c[ch] |= kNameStart | kNameChar;  // the bytes of other letters
  for (int ch : {'_', ':'}) c[ch] |= kNameStart | kNameChar;
  for (int ch = '0'; ch <= '9'; ++ch) c[ch] |= kNameChar;
  for (int ch : {'-', '.'}) c[ch] |= kNameChar;
  return c;
}();

bool is(char c, uint8_t kind) { return (kClasses[static_cast<unsigned char>(c)] & kind) != 0; }

// The first byte from `from` that is `quote`, '&' or a control character from tab to carriage
// return (the range around them), `end` where none is: where an attribute value ends, when it
// holds nothing to decode, found in one pass over it, sixteen bytes at a time where the processor
// has them.
char* firstSpecial(char* from, char* end, char quote) {
#if defined(__SSE2__)
  const __m128i quotes = _mm_set1_epi8(quote), ampersands = _mm_set1_epi8('&');
  // Bytes 9 to 13 moved to the lowest signed bytes, -128 to -124, and none other there.
  const __m128i shift = _mm_set1_epi8(119), limit = _mm_set1_epi8(-123);
  for (; end - from >= 16; from += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, quotes), _mm_cmpeq_epi8(bytes, ampersands)),
                                      _mm_cmplt_epi8(_mm_add_epi8(bytes, shift), limit));
    if (const int mask = _mm_movemask_epi8(hits)) return from + __builtin_ctz(static_cast<unsigned>(mask));
  }
#endif
  for (; from != end; ++from) {
    const auto c = static_cast<unsigned char>(*from);
    if (c == static_cast<unsigned char>(quote) || c == '&' || (c > 8 && c < 14)) return from;
  }
  return end;
}

// How many times `a` and `b` occur from `from` to `to`, in one pass over the bytes. Counted in
// blocks of 255 bytes, where a byte holds a count, so that the compiler counts many bytes in one
// instruction.
std::pair<std::size_t, std::size_t> occurrences(const char* from, const char* to, char a, char b) {
  std::size_t countA = 0, countB = 0;
  while (from != to) {
    const std::size_t size = std::min<std::size_t>(static_cast<std::size_t>(to - from), 255);
    unsigned char blockA = 0, blockB = 0;
    for (std::size_t i = 0; i < size; ++i) {
      blockA = static_cast<unsigned char>(blockA + (from[i] == a));
      blockB = static_cast<unsigned char>(blockB + (from[i] == b));
    }
    countA += blockA;
    countB += blockB;
    from += size;
  }
  return {countA, countB};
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

// The reference at `at` ('&') decoded to `out`; answers the end of the reference read, or null
// where it is none that XML defines (it then stays as written). What it writes is never longer
// than the reference: decoding in place writes behind the reading.
const char* reference(const char* at, const char* end, char*& out) {
  const std::string_view rest(at + 1, static_cast<std::size_t>(end - at - 1));
  if (rest.starts_with('#')) {
    const bool hex = rest.size() > 1 && rest[1] == 'x';
    std::size_t i = hex ? 2 : 1;
    uint32_t code = 0;
    const std::size_t first = i;
    for (; i < rest.size(); ++i) {
      const char c = rest[i];
      uint32_t digit = 0;
      if (c >= '0' && c <= '9') digit = static_cast<uint32_t>(c - '0');
      else if (hex && c >= 'a' && c <= 'f') digit = static_cast<uint32_t>(c - 'a' + 10);
      else if (hex && c >= 'A' && c <= 'F') digit = static_cast<uint32_t>(c - 'A' + 10);
      else break;
      code = code * (hex ? 16 : 10) + digit;
      if (code > 0x10FFFF) return nullptr;
    }
    // No NUL and no surrogate: neither is a character.
    if (i == first || i == rest.size() || rest[i] != ';' || code == 0 || (code >= 0xD800 && code <= 0xDFFF))
      return nullptr;
    out = encode(code, out);
    return at + 1 + i + 1;
  }
  static constexpr std::pair<std::string_view, char> kEntities[] = {
      {"lt;", '<'}, {"gt;", '>'}, {"amp;", '&'}, {"apos;", '\''}, {"quot;", '"'}};
  for (const auto& [entity, c] : kEntities)
    if (rest.starts_with(entity)) {
      *out++ = c;
      return at + 1 + entity.size();
    }
  return nullptr;
}

class Scanner {
 public:
  Scanner(char* bytes, std::size_t size) : begin_(bytes), p_(bytes), end_(bytes + size) { document_.bytes = bytes; }

  Document run() {
    // Offsets and sizes are kept in 32 bits.
    if (end_ - begin_ >= static_cast<std::ptrdiff_t>(UINT32_MAX))
      throw Error(0, "the file is 4 GB or larger: more than the reader takes");
    const std::size_t size = static_cast<std::size_t>(end_ - p_);
    const auto byte = [&](std::size_t i) { return i < size ? static_cast<unsigned char>(p_[i]) : 0x100u; };
    if (byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) p_ += 3;
    else if ((byte(0) == 0xFE && byte(1) == 0xFF) || (byte(0) == 0xFF && byte(1) == 0xFE) || byte(0) == 0 ||
             (byte(0) == '<' && byte(1) == 0))
      fail(p_, "the file is in UTF-32, which is not read");
    reserve();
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
      if (stop != p_) text(p_, stop, false);
      if (!lt) break;
      p_ = lt;
      markup();
    }
    if (!open_.empty())
      fail(end_, "the file ends inside <" + shown(document_.view(document_.elements[open_.back().element].name)) + ">");
    if (document_.elements.empty()) fail(end_, "no root element");
    return std::move(document_);
  }

 private:
  // Room for the elements and attributes the text can hold at most, so that the arrays do not grow
  // (and move) while a large file is scanned.
  void reserve() {
    const auto [tags, equals] = occurrences(p_, end_, '<', '=');
    document_.elements.reserve(tags);
    document_.attributes.reserve(equals);
  }

  [[noreturn]] void fail(const char* at, const std::string& what) const {
    throw Error(static_cast<std::size_t>(at - begin_), "malformed XML: " + what);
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

  Span span(const char* from, std::size_t size) const {
    return {static_cast<uint32_t>(from - begin_), static_cast<uint32_t>(size)};
  }
  Span span(std::string_view view) const { return span(view.data(), view.size()); }

  // The name at the reading position; empty where none starts there.
  std::string_view name() {
    const char* const start = p_;
    if (p_ == end_ || !is(*p_, kNameStart)) return {};
    const char* p = start + 1;
    while (p != end_ && is(*p, kNameChar)) ++p;
    p_ = const_cast<char*>(p);
    return {start, static_cast<std::size_t>(p - start)};
  }

  // The markup at '<'.
  void markup() {
    // Most markup is a tag: told by the byte after '<' before any other form is tried.
    if (p_ + 1 == end_ || (p_[1] != '?' && p_[1] != '!' && p_[1] != '/')) return startTag();
    if (startsWith("<?")) return skipPast(p_ + 2, "?>", "a processing instruction is not closed");
    if (startsWith("<!--")) return skipPast(p_ + 4, "-->", "a comment is not closed");
    if (startsWith("<![CDATA[")) {
      char* const from = p_ + 9;
      const char* const start = p_;
      skipPast(from, "]]>", "a CDATA section is not closed");
      if (open_.empty()) fail(start, "a CDATA section outside the root element");
      return text(from, p_ - 3, true);
    }
    if (startsWith("<!DOCTYPE")) return doctype();
    if (startsWith("<!")) fail(p_, "unknown markup \"<!\"");
    if (startsWith("</")) return endTag();
    startTag();
  }

  // Skipped whole: its internal subset with the quoted strings, comments and processing
  // instructions in it.
  void doctype() {
    const char* const start = p_;
    if (!document_.elements.empty()) fail(p_, "a DOCTYPE after the root element starts");
    int depth = 0;
    for (p_ += 9; p_ != end_;) {
      const char c = *p_;
      if (c == '"' || c == '\'') {
        const void* close = std::memchr(p_ + 1, c, static_cast<std::size_t>(end_ - p_ - 1));
        if (!close) break;
        p_ = static_cast<char*>(const_cast<void*>(close)) + 1;
      } else if (startsWith("<!--")) {
        skipPast(p_ + 4, "-->", "a comment is not closed");
      } else if (startsWith("<?")) {
        skipPast(p_ + 2, "?>", "a processing instruction is not closed");
      } else {
        ++p_;
        if (c == '[') ++depth;
        if (c == ']' && --depth < 0) fail(p_ - 1, "an unmatched ']' in the DOCTYPE");
        if (c == '>' && depth == 0) return;
      }
    }
    fail(start, "the DOCTYPE is not closed");
  }

  template <typename T>
  uint32_t push(std::vector<T>& items, const char* at, T item) {
    if (items.size() >= kNone) fail(at, "too many elements, attributes or text pieces");
    items.push_back(item);
    return static_cast<uint32_t>(items.size() - 1);
  }

  void startTag() {
    const char* const start = p_++;
    if (open_.empty() && !document_.elements.empty()) fail(start, "a second root element");
    const std::string_view tag = name();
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
    for (;;) {
      const char* const before = p_;
      skipBlanks();
      if (p_ == end_) fail(start, "the tag <" + shown(tag) + "> is not closed");
      if (*p_ == '>') {
        ++p_;
        open_.push_back({index});
        break;
      }
      if (*p_ == '/') {
        if (p_ + 1 == end_ || p_[1] != '>') fail(p_, "'>' expected after '/' in <" + shown(tag) + ">");
        p_ += 2;
        break;
      }
      if (p_ == before) fail(p_, "a blank expected before an attribute of <" + shown(tag) + ">");
      const std::string_view attribute = name();
      if (attribute.empty()) fail(p_, "an attribute name expected in <" + shown(tag) + ">");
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
           {span(attribute), span(plain ? std::string_view(value, static_cast<std::size_t>(close - value))
                                        : decode(value, close, true))});
      ++element.attributeCount;
      p_ = close + 1;
    }
    push(document_.elements, start, element);
  }

  void endTag() {
    const char* const start = p_;
    p_ += 2;
    const std::string_view tag = name();
    if (tag.empty()) fail(start, "a name expected after '</'");
    skipBlanks();
    if (p_ == end_ || *p_ != '>') fail(p_, "'>' expected to end </" + shown(tag) + ">");
    ++p_;
    if (open_.empty()) fail(start, "</" + shown(tag) + "> closes no element");
    const std::string_view opened = document_.view(document_.elements[open_.back().element].name);
    if (opened != tag) fail(start, "</" + shown(tag) + "> closes <" + shown(opened) + ">");
    open_.pop_back();
  }

  // Character data (or a CDATA section's) from `from` to `to`; blanks alone are dropped.
  void text(char* from, char* to, bool cdata) {
    const char* solid = from;
    while (solid != to && is(*solid, kBlank)) ++solid;
    if (open_.empty()) {
      if (solid != to) fail(solid, "text outside the root element");
      return;
    }
    if (solid == to && !cdata) return;
    Open& parent = open_.back();
    const uint32_t index = push(document_.texts, from, {span(cdata ? newlines(from, to) : decode(from, to, false))});
    (parent.lastText == kNone ? document_.elements[parent.element].firstText : document_.texts[parent.lastText].next) =
        index;
    parent.lastText = index;
  }

  // A CDATA section's text, its line breaks made line feeds.
  static std::string_view newlines(char* from, char* to) {
    char* out = from;
    for (const char* in = from; in != to; ++in) {
      if (*in == '\r' && in + 1 != to && in[1] == '\n') continue;
      *out++ = *in == '\r' ? '\n' : *in;
    }
    return {from, static_cast<std::size_t>(out - from)};
  }

  // The references decoded, line breaks made line feeds (in an attribute value, they and tabs
  // blanks), in place.
  static std::string_view decode(char* from, char* to, bool attribute) {
    char* out = from;
    for (const char* in = from; in != to;) {
      const char c = *in;
      if (c == '\r') {
        *out++ = attribute ? ' ' : '\n';
        in += in + 1 != to && in[1] == '\n' ? 2 : 1;
      } else if (attribute && (c == '\n' || c == '\t')) {
        *out++ = ' ';
        ++in;
      } else if (const char* after = c == '&' ? reference(in, to, out) : nullptr) {
        in = after;
      } else {
        *out++ = c;
        ++in;
      }
    }
    return {from, static_cast<std::size_t>(out - from)};
  }

  struct Open {
    uint32_t element;
    uint32_t lastChild = kNone, lastText = kNone;
  };

  char* const begin_;
  char* p_;
  char* const end_;
  Document document_;
  std::vector<Open> open_;  // the elements whose end tag is to come, outermost first
};

}  // namespace

std::string Document::text(uint32_t element) const {
  std::string all;
  for (uint32_t t = elements[element].firstText; t != kNone; t = texts[t].next) all += view(texts[t].value);
  return all;
}

Document scan(char* bytes, std::size_t size) { return Scanner(bytes, size).run(); }

}  // namespace host::io::xml
