#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/host/io/xml_scanning.h"

namespace host::io::xml::scanning {

// Whether a character is one XML allows in a document.
bool isCharacter(uint32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

namespace {

// Whether a character past ASCII may start a name, or stand in one.
bool isNameCharacter(uint32_t c, bool start) {
  if ((c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
      (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
      (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
      (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF))
    return true;
  return !start && (c == 0xB7 || (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040));
}

}  // namespace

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

namespace {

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

}  // namespace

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

// A value of an attribute declared of a type other than CDATA, normalised further: its spaces
// collapsed to one between tokens and none around them, in place; answers its size.
std::size_t collapseBlanks(char* text, std::size_t size) {
  std::size_t out = 0;
  for (std::size_t in = 0; in < size; ++in)
    if (text[in] != ' ' || (out != 0 && in + 1 < size && text[in + 1] != ' ')) text[out++] = text[in];
  return out;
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

// Where a name's ':' is (0 for none): one, between two parts.
[[gnu::noinline]] std::size_t Scanner::checkName(std::string_view name, uint8_t classes) const {
  if (classes & kHigh) checkCharacters(name);
  if (!(classes & kColon)) return 0;
  const std::size_t at = name.find(':');
  if (at == 0 || at + 1 == name.size() || name.find(':', at + 1) != std::string_view::npos)
    fail(name.data(), "the name " + shown(name) + " is no name with a prefix");
  return at;
}

void Scanner::checkCharacters(std::string_view name) const {
  for (const char* c = name.data(); c != name.data() + name.size();) {
    const auto [code, next] = decodeUtf8(c, name.data() + name.size());
    if (code >= 0x80 && (!next || !isNameCharacter(code, c == name.data())))
      fail(c, "the name " + shown(name) + " holds a character no name may hold");
    c = next;
  }
}

// A name that may not have a prefix (an entity's, a target's), and must be there.
std::string_view Scanner::plainName(const char* what) {
  const char* const at = p_;
  std::size_t colon = 0;
  const std::string_view found = name(colon);
  if (found.empty()) fail(at, std::string("a name expected ") + what);
  if (colon) fail(at, "the name " + shown(found) + " may not hold ':'");
  return found;
}

}  // namespace host::io::xml::scanning
