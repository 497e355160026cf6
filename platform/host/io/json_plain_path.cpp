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
        !boolean(path.closed) || !token(",") || !key("\"style\"") || !object(path.style) || !token(",") ||
        !key("\"segments\"") || !token("["))
      return 0;
    if (!token("]")) {
      do {
        sdk::PathSegment& s = path.segments.emplace_back();
        if (path.segments.size() > doc::kMaxPathSegments || !token("{") || !key("\"anchor\"") || !point(s.p) ||
            !token(",") || !key("\"in\"") || !point(s.in) || !token(",") || !key("\"out\"") || !point(s.out) ||
            !token(",") || !key("\"corner\"") || !boolean(s.corner) || !token("}"))
          return 0;
      } while (token(","));
      if (!token("]")) return 0;
    }
    if (!token("}")) return 0;
    return static_cast<std::size_t>(p_ - begin_);
  }

 private:
  void blanks() { p_ = afterBlanks(p_, end_); }
  bool token(std::string_view text) {
    blanks();
    if (static_cast<std::size_t>(end_ - p_) < text.size() || std::memcmp(p_, text.data(), text.size()) != 0) return false;
    p_ += text.size();
    return true;
  }
  bool key(std::string_view quoted) { return token(quoted) && token(":"); }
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
  bool point(sdk::RealPoint& p) { return token("[") && number(p.h) && token(",") && number(p.v) && token("]"); }
  const char* digits() {
    while (p_ != end_ && *p_ >= '0' && *p_ <= '9') ++p_;
    return p_;
  }
  // The double the parser makes of the number ("-0" being the integer 0, "-0.0" the real -0). One
  // out of range, or that may go on past the text, is left to the parser.
  bool number(double& value) {
    blanks();
    const char* first = p_;
    if (p_ != end_ && *p_ == '-') ++p_;
    const char* intStart = p_;
    const char* intEnd = digits();
    if (intEnd == intStart || (*intStart == '0' && intEnd - intStart > 1)) return false;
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
  // An object's text as it stands, by its brackets and strings alone: the reader checks it.
  bool object(std::string_view& text) {
    if (!token("{")) return false;
    const char* first = p_ - 1;
    for (std::size_t depth = 1; p_ != end_; ++p_) {
      const char c = *p_;
      if (c == '"') {
        for (++p_; p_ != end_ && *p_ != '"'; ++p_)
          if (*p_ == '\\' && ++p_ == end_) return false;
        if (p_ == end_) return false;
      } else if (c == '{' || c == '[') {
        ++depth;
      } else if ((c == '}' || c == ']') && --depth == 0) {
        ++p_;
        text = std::string_view(first, static_cast<std::size_t>(p_ - first));
        return true;
      }
    }
    return false;
  }

  const char* begin_;
  const char* p_;
  const char* end_;
};

}  // namespace

std::size_t readPlainPath(const char* text, const char* end, PlainPath& path) { return PlainPathText(text, end).read(path); }

}  // namespace host::io::jsondoc
