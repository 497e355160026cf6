#include "platform/host/io/json_plain_path.h"

#include <cstring>

#include "platform/host/doc/document.h"
#include "platform/host/io/files.h"
#include "platform/host/io/json_format.h"

namespace host::io::jsondoc {
namespace {

class PlainPathText {
 public:
  PlainPathText(const char* text, const char* end) : begin_(text), p_(text), end_(end) {}

  std::size_t read(PlainPath& path) {
    path.segments.clear();
    path.hasAttributes = false;
    path.attributes = 0;
    if (!token("{") || !key("\"type\"") || !token("\"path\"") || !token(",") || !key("\"name\"") ||
        !plainString(path.name) || !token(","))
      return 0;
    if (key("\"attributes\"")) {
      if (!attributes(path.attributes) || !token(",")) return 0;
      path.hasAttributes = true;
    }
    if (!key("\"opacity\"") || !number(path.opacity) || !token(",") || !key("\"closed\"") ||
        !boolean(path.closed) || !token(",") || !key("\"style\"") || !index(path.style) || !token(",") ||
        !key("\"segments\"") || !token("["))
      return 0;
    if (!token("]")) {
      do {
        sdk::PathSegment& s = path.segments.emplace_back();
        unsigned flags = 0;
        if (path.segments.size() > doc::kMaxPathSegments || !number(s.p.h) || !token(",") || !number(s.p.v) ||
            !token(",") || !number(s.in.h) || !token(",") || !number(s.in.v) || !token(",") || !number(s.out.h) ||
            !token(",") || !number(s.out.v) || !token(",") || !digit(flags, kSegmentFlags))
          return 0;
        if (!(flags & kSegmentHandlesAbsolute)) {
          s.in = {s.p.h + s.in.h, s.p.v + s.in.v};
          s.out = {s.p.h + s.out.h, s.p.v + s.out.v};
        }
        s.corner = (flags & kSegmentCorner) != 0;
      } while (token(","));
      if (!token("]")) return 0;
    }
    if (!token("}")) return 0;
    return static_cast<std::size_t>(p_ - begin_);
  }

 private:
  // The writer puts none.
  void blanks() {
    if (p_ != end_ && static_cast<unsigned char>(*p_) > ' ') return;
    p_ = afterBlanks(p_, end_);
  }
  // A word of the format, compared where it stands (its length known here, without a call).
  template <std::size_t N>
  bool token(const char (&text)[N]) {
    constexpr std::size_t length = N - 1;
    blanks();
    if (static_cast<std::size_t>(end_ - p_) < length || std::memcmp(p_, text, length) != 0) return false;
    p_ += length;
    return true;
  }
  // A key and its colon; none taken where the colon is missing, so that an optional key left
  // without its value is no key of the format.
  template <std::size_t N>
  bool key(const char (&quoted)[N]) {
    const char* start = p_;
    if (token(quoted) && token(":")) return true;
    p_ = start;
    return false;
  }
  bool boolean(bool& value) {
    if (token("true")) return value = true;
    value = false;
    return token("false");
  }
  bool plainString(std::string_view& text) {
    if (!token("\"")) return false;
    const char* first = p_;
    const auto plain = [](char c) {
      const auto u = static_cast<unsigned char>(c);
      return u >= 0x20 && u < 0x7f && c != '"' && c != '\\';
    };
    while (p_ != end_ && plain(*p_)) ++p_;
    if (p_ == end_ || *p_ != '"') return false;
    text = std::string_view(first, static_cast<std::size_t>(p_ - first));
    ++p_;
    return true;
  }
  bool attributes(uint32_t& bits) {
    if (!token("[")) return false;
    if (token("]")) return true;
    do {
      std::string_view word;
      if (!plainString(word)) return false;
      const uint32_t bit = attributeBit(word);
      if (!bit) return false;
      bits |= bit;
    } while (token(","));
    return token("]");
  }
  // An integer of one digit up to `high`, as the parser takes it.
  bool digit(unsigned& value, unsigned high) {
    blanks();
    if (end_ - p_ < 2 || *p_ < '0' || *p_ > static_cast<char>('0' + high) || (p_[1] >= '0' && p_[1] <= '9') ||
        p_[1] == '.' || p_[1] == 'e' || p_[1] == 'E')
      return false;
    value = static_cast<unsigned>(*p_++ - '0');
    return true;
  }
  // An index: digits without a sign, a leading zero or a fraction, fewer than 10 of them.
  bool index(std::size_t& value) {
    blanks();
    const char* first = p_;
    const char* last = digits();
    if (last == first || last - first > 9 || (*first == '0' && last - first > 1) || last == end_ || *last == '.' ||
        *last == 'e' || *last == 'E')
      return false;
    value = 0;
    for (const char* d = first; d != last; ++d) value = value * 10 + static_cast<std::size_t>(*d - '0');
    return true;
  }
  const char* digits() {
    while (p_ != end_ && *p_ >= '0' && *p_ <= '9') ++p_;
    return p_;
  }
  // The double the parser makes of the number ("-0" being the integer 0, "-0.0" the real -0). One
  // out of range, or that may go on past the text, is left to the parser.
  bool number(double& value) {
    blanks();
    const char* first = p_;
    const bool negative = p_ != end_ && *p_ == '-';
    if (negative) ++p_;
    const char* intStart = p_;
    uint64_t whole = 0;
    for (; p_ != end_ && *p_ >= '0' && *p_ <= '9'; ++p_) whole = whole * 10 + static_cast<uint64_t>(*p_ - '0');
    const char* intEnd = p_;
    if (intEnd == intStart || (*intStart == '0' && intEnd - intStart > 1)) return false;
    // Most numbers are short integers, exact as a double: taken as they were scanned.
    if (intEnd - intStart <= 15 && p_ != end_ && *p_ != '.' && *p_ != 'e' && *p_ != 'E') {
      const auto magnitude = static_cast<double>(whole);
      value = (negative ? -magnitude : magnitude) + 0.0;
      return true;
    }
    bool integral = true;
    if (p_ != end_ && *p_ == '.') {
      const char* fraction = ++p_;
      if (digits() == fraction) return false;
      integral = false;
    }
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
      ++p_;
      integral = false;
      if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      const char* exponent = p_;
      if (digits() == exponent) return false;
    }
    if (p_ == end_) return false;
    const auto [end, error] = readDouble(first, p_, value);
    if (integral) value += 0.0;
    return error == std::errc() && end == p_;
  }
  const char* begin_;
  const char* p_;
  const char* end_;
};

}  // namespace

std::size_t readPlainPath(const char* text, const char* end, PlainPath& path) { return PlainPathText(text, end).read(path); }

}  // namespace host::io::jsondoc
