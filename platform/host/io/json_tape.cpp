/*
 * Parses JSON text into a flat tape of nodes plus a string pool, using an explicit stack of open
 * containers instead of recursion. parse() reads one value, then loops on the innermost open
 * container, reading its separator, key and next value until every container is closed. Each node
 * records its kind, parent, index in its container, where its text starts in the pool, and end,
 * one past its last descendant. The text arrives in pieces through JsonSource, addressed by
 * absolute offsets, while ParseHooks may take elements of streamed arrays straight from the text
 * and sees values end inside watched arrays. In::fail and In::path report a misfitting value by
 * its JSON path.
 */
#include "platform/host/io/json_tape.h"

#include <charconv>
#include <climits>
#include <cstring>

#include "platform/host/io/json_format.h"

namespace host::io::jsondoc {
namespace {

// JSON text to a tape, without recursion. Malformed text is refused with the line where it goes
// wrong.
class JsonParser {
 public:
  JsonParser(JsonSource& input, const std::string& source, Tape& tape, ParseHooks& hooks)
      : input_(input), source_(source), tape_(tape), hooks_(hooks) {}

  void parse() {
    // A leading UTF-8 byte order mark is passed over, so the value may follow it.
    if (available(3) && std::string_view(at(0), 3) == "\xef\xbb\xbf") at_ = 3;
    // When the root is a container it stays on open_, and the loop below reads its contents one
    // member at a time.
    value();
    while (!open_.empty()) {
      std::size_t container = open_.back();
      Node& c = tape_.nodes[container];
      skipBlanks();
      if (c.kind == Node::kObject) {
        if (peek() == '}') {
          ++at_;
          close();
          continue;
        }
        // A comma is needed only between members: count is 0 before the first, so "{,}" fails here
        // while "{}" was closed above.
        if (c.count) expect(',', "',' or '}'");
        skipBlanks();
        if (peek() != '"') fail("a key in double quotes expected");
        ++at_;
        // The key is unescaped into the pool and left there, so its length alone locates it in
        // front of the value that follows.
        std::size_t keyAt = tape_.pool.size();
        string();
        std::size_t keyLength = tape_.pool.size() - keyAt;
        if (keyLength >= Node::kNone) fail("a key too long");
        skipBlanks();
        expect(':', "':'");
        // begin() reads this only when the innermost container is an object, so array elements
        // never see a stale key length.
        pendingKeyLength_ = static_cast<uint32_t>(keyLength);  // the key ends where the value's pool begins
        value();
      } else {
        if (peek() == ']') {
          ++at_;
          close();
          continue;
        }
        if (c.count) expect(',', "',' or ']'");
        // Only streamed arrays offer elements to the hooks; a declined element falls through to
        // value().
        if (c.streamed && takeElement(container)) continue;
        value();
      }
    }
    skipBlanks();
    // Only blanks may follow the root, so "1 2" fails here.
    if (available(1)) fail("unexpected text after the document");
  }

 private:
  // Out of the way of the parsing, which runs per character: failures and reading more text.
  [[noreturn, gnu::noinline, gnu::cold]] void fail(const std::string& message) const {
    // The line is found from at_, so callers move at_ to the offending character before failing.
    throw FileError(source_, input_.line(at_), "malformed JSON: " + message);
  }
  [[noreturn, gnu::noinline, gnu::cold]] void failExpected(const char* what) {
    fail(std::string(what) + " expected" + found());
  }
  [[gnu::noinline]] bool readMore(std::size_t count) {
    while (input_.filled < at_ + count && input_.filled < input_.size) input_.more(token_);
    return at_ + count <= input_.filled;
  }
  // Whether `count` bytes from at_ on are there, reading more of the text when they are not yet.
  bool available(std::size_t count) { return at_ + count <= input_.filled || readMore(count); }
  // The text at an offset that is available.
  const char* at(std::size_t offset) const { return input_.data + (offset - input_.base); }
  // Where the run of characters that pass `test` from `offset` ends, within what is available.
  template <typename Test>
  const char* scan(std::size_t offset, Test test) const {
    const char* p = at(offset);
    for (const char* end = at(input_.filled); p != end && test(*p);) ++p;
    return p;
  }
  // '\0' stands for the end of the text; no check here accepts it, so every caller fails on it.
  char peek() { return available(1) ? *at(at_) : '\0'; }
  void expect(char c, const char* what) {
    if (peek() != c) [[unlikely]] failExpected(what);
    ++at_;
  }
  std::string found() {
    if (!available(1)) return ", the text ends";
    return std::string(", found '") + *at(at_) + "'";
  }
  void skipBlanks() {
    // token_ moves to at_ before any more text is read, which lets the source drop the blanks
    // already passed.
    token_ = at_;
    for (;;) {
      const char* begin = at(at_);
      const char* end = at(input_.filled);
      const char* p = afterBlanks(begin, end);
      at_ += static_cast<std::size_t>(p - begin);
      token_ = at_;
      // Blanks can run to the end of what is filled, so more text is read until a non-blank
      // character or the end of the text.
      if (p != end || !available(1)) return;
    }
  }

  // An element of a streamed array that the hooks read from the text itself, which must then be
  // there whole (elements larger than kElementLookahead are left to the parser).
  static constexpr std::size_t kElementLookahead = std::size_t{64} << 10;
  bool takeElement(std::size_t array) {
    skipBlanks();
    if (peek() != '{') return false;
    // The result is not checked: near the end of the text less than kElementLookahead may be
    // there, and the hook gets whatever is.
    available(kElementLookahead);
    const std::size_t used = hooks_.takeElement(array, at(at_), at(input_.filled));
    // A return of 0 declines the element, with at_ still on its '{'.
    if (!used) return false;
    at_ += used;
    // The element gets no node, but counting it keeps the index of later elements equal to their
    // place in the array.
    ++tape_.nodes[array].count;
    return true;
  }

  // A new node for the value that begins, keyed or placed in its container.
  std::size_t begin(Node::Kind kind) {
    // Node numbers and places are 32 bits: more values than that cannot be held at once anyway.
    if (tape_.nodes.size() >= Node::kNone - 1) fail("too many values to hold at once");
    Node& n = tape_.nodes.emplace_back();
    n.kind = kind;
    // A value's text in the pool begins here, right after its key, if it has one.
    n.pool = tape_.pool.size();
    if (!open_.empty()) {
      n.parent = static_cast<uint32_t>(open_.back());
      Node& container = tape_.nodes[open_.back()];
      if (container.count >= Node::kNone) fail("too many values in one container");
      n.index = static_cast<uint32_t>(container.count++);
      // Array elements and the root skip this, so pendingKeyLength_ only ever reaches members of
      // objects.
      if (container.kind == Node::kObject) n.keyLength = pendingKeyLength_;
    }
    return tape_.nodes.size() - 1;
  }
  // A value ends: its container's hook sees it.
  void ended(std::size_t node) {
    // Only the innermost open container is checked; by the time close() calls this it has popped
    // the closed node, so that is the node's container.
    if (!open_.empty() && tape_.nodes[open_.back()].watched) hooks_.ended(node);
  }
  void close() {
    std::size_t node = open_.back();
    open_.pop_back();
    // end is the node count at closing, so [node, end) spans the container and every node nested
    // in it.
    tape_.nodes[node].end = static_cast<uint32_t>(tape_.nodes.size());
    ended(node);
  }

  void value() {
    skipBlanks();
    char c = peek();
    if (c == '{' || c == '[') {
      ++at_;
      // Read before begin() pushes the new node, so this is about the new value's container.
      bool keyed = !open_.empty() && tape_.nodes[open_.back()].kind == Node::kObject;
      std::size_t node = begin(c == '{' ? Node::kObject : Node::kArray);
      open_.push_back(node);
      if (c == '[' && keyed) {
        Node& array = tape_.nodes[node];
        array.streamed = hooks_.streamArray(node);
        // Watched arrays have their elements passed to hooks_.ended; here they are streamed arrays
        // and keyed arrays directly in node 0.
        array.watched = array.streamed || array.parent == 0;
      }
      return;
    }
    std::size_t node;
    if (c == '"') {
      ++at_;
      node = begin(Node::kString);
      string();
      tape_.nodes[node].textLength = tape_.pool.size() - tape_.nodes[node].pool;
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      node = number();
    } else if (literal("true") || literal("false") || literal("null")) {
      // The first character tells the literals apart: flag is true only for "true", and false for
      // "false" and "null".
      node = begin(c == 'n' ? Node::kNull : Node::kBoolean);
      tape_.nodes[node].flag = c == 't';
    } else {
      fail("a value expected" + found());
    }
    // A scalar spans just itself on the tape.
    tape_.nodes[node].end = static_cast<uint32_t>(node + 1);
    ended(node);
  }

  bool literal(std::string_view word) {
    // Reads ahead the word's length first, so "tru" at the end of the text is refused, not read
    // past.
    if (!available(word.size()) || std::string_view(at(at_), word.size()) != word) return false;
    at_ += word.size();
    return true;
  }

  std::size_t number() {
    const std::size_t start = at_;
    const bool integral = scanNumber();
    const char* first = at(start);
    const char* last = at(at_);
    // An integer that does not fit int64 (negative) or uint64 fails from_chars and is read as a
    // double below, e.g. 18446744073709551616.
    if (integral) {
      if (*first == '-') {
        int64_t v = 0;
        if (std::from_chars(first, last, v).ec == std::errc()) {
          std::size_t node = begin(Node::kInteger);
          tape_.nodes[node].integer = v;
          return node;
        }
      } else {
        uint64_t v = 0;
        if (std::from_chars(first, last, v).ec == std::errc()) {
          std::size_t node = begin(Node::kUnsigned);
          tape_.nodes[node].unsignedInteger = v;
          return node;
        }
      }
    }
    double v = 0;
    auto [ptr, ec] = readDouble(first, last, v);
    // Only out-of-range results are looked at; any other error code from readDouble keeps v as it
    // returned it.
    if (ec == std::errc::result_out_of_range)
      v = outOfRange(std::string_view(first, static_cast<std::size_t>(last - first)));
    std::size_t node = begin(Node::kReal);
    tape_.nodes[node].real = v;
    return node;
  }

  // Moves past a number's text, checking its form; answers whether it is written as an integer.
  bool scanNumber() {
    auto digits = [&] {
      std::size_t from = at_;
      // The digits can run to the end of what is filled, so the scan goes on while more text is
      // there.
      do at_ += static_cast<std::size_t>(scan(at_, [](char c) { return c >= '0' && c <= '9'; }) - at(at_));
      while (at_ == input_.filled && available(1));
      return at_ - from;
    };
    if (peek() == '-') ++at_;
    std::size_t intStart = at_;
    if (!digits()) fail("a digit expected" + found());
    // "0" and "-0" pass; "012" fails, with at_ put on the '1' so the line is reported there.
    if (*at(intStart) == '0' && at_ - intStart > 1) {
      at_ = intStart + 1;
      fail("no digits after a leading 0");
    }
    bool integral = true;
    if (peek() == '.') {
      ++at_;
      integral = false;
      if (!digits()) fail("a digit after '.' expected" + found());
    }
    if (peek() == 'e' || peek() == 'E') {
      ++at_;
      integral = false;
      if (peek() == '+' || peek() == '-') ++at_;
      if (!digits()) fail("a digit in the exponent expected" + found());
    }
    return integral;
  }

  // A number out of the range of a double: too large, which fails, or so small that it reads as
  // (signed) zero; the decimal exponent tells which.
  double outOfRange(std::string_view number) const {
    std::size_t e = number.find_first_of("eE");
    std::string_view mantissa = number.substr(0, e);
    long exponent = 0;
    if (e != std::string_view::npos) {
      std::string_view power = number.substr(e + 1);
      if (power.starts_with('+')) power.remove_prefix(1);
      if (std::from_chars(power.data(), power.data() + power.size(), exponent).ec != std::errc())
        exponent = power.starts_with('-') ? LONG_MIN / 2 : LONG_MAX / 2;
    }
    std::size_t point = mantissa.find('.');
    // The digits before the point, without a sign.
    std::string_view whole = mantissa.substr(mantissa.starts_with('-') ? 1 : 0, point == std::string_view::npos ? std::string_view::npos : point - (mantissa.starts_with('-') ? 1 : 0));
    std::size_t leading = whole.find_first_not_of('0');
    // The decimal exponent of the leading digit: "123.4e306" gives 2 + 306 = 308 > 0, an overflow;
    // "0.5e-400" gives -1 - 400, a zero.
    long magnitude = leading == std::string_view::npos ? -1 : static_cast<long>(whole.size() - leading) - 1;
    if (magnitude + exponent > 0) fail("number overflow parsing '" + std::string(number) + "'");
    return number.starts_with('-') ? -0.0 : 0.0;
  }

  // The text of a string after its opening quote, unescaped into the pool, up to its closing quote.
  void string() {
    std::string& pool = tape_.pool;
    std::size_t plain = at_;
    for (;;) {
      if (!available(1)) fail("the text ends inside a string");
      // Plain ASCII runs are skipped without copying; they go to the pool in one append at the
      // next quote or escape.
      at_ += static_cast<std::size_t>(scan(at_, [](char c) {
               const auto u = static_cast<unsigned char>(c);
               return u >= 0x20 && u < 0x80 && c != '"' && c != '\\';
             }) - at(at_));
      // The run reached the end of what is filled; the loop's top reads more text or fails inside
      // the string.
      if (at_ == input_.filled) continue;
      auto c = static_cast<unsigned char>(*at(at_));
      if (c == '"') {
        // plain stays readable across reads because token_ is at or before the opening quote.
        pool.append(at(plain), at_ - plain);
        ++at_;
        return;
      }
      if (c < 0x20) fail("a control character in a string must be escaped");
      if (c >= 0x80) {
        // Valid multi-byte characters join the plain run and are copied unchanged.
        std::size_t length = utf8Length(at_);
        if (!length) fail("invalid UTF-8 in a string");
        at_ += length;
        continue;
      }
      pool.append(at(plain), at_ - plain);
      ++at_;
      // peek gives '\0' at the end of the text, which the default case refuses.
      char e = peek();
      ++at_;
      switch (e) {
        case '"': pool += '"'; break;
        case '\\': pool += '\\'; break;
        case '/': pool += '/'; break;
        case 'b': pool += '\b'; break;
        case 'f': pool += '\f'; break;
        case 'n': pool += '\n'; break;
        case 'r': pool += '\r'; break;
        case 't': pool += '\t'; break;
        case 'u': {
          uint32_t code = hex4();
          if (code >= 0xd800 && code <= 0xdbff) {
            if (!literal("\\u")) fail("a low surrogate expected after a high one");
            uint32_t low = hex4();
            if (low < 0xdc00 || low > 0xdfff) fail("a low surrogate expected after a high one");
            code = 0x10000 + ((code - 0xd800) << 10) + (low - 0xdc00);
          } else if (code >= 0xdc00 && code <= 0xdfff) {
            fail("a low surrogate without a high one");
          }
          appendUtf8(pool, code);
          break;
        }
        default:
          // Moves back so the reported line is that of the escape character.
          --at_;
          fail("an unknown escape in a string");
      }
      plain = at_;
    }
  }
  uint32_t hex4() {
    uint32_t code = 0;
    for (int i = 0; i < 4; ++i, ++at_) {
      char c = peek();
      int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      // The end of the text shows up as '\0' from peek and fails here too.
      if (digit < 0) fail("four hexadecimal digits expected after \\u");
      code = code << 4 | static_cast<uint32_t>(digit);
    }
    return code;
  }
  // Encodes code points up to 0x10ffff in one to four bytes: 0xe9 becomes 0xc3 0xa9.
  static void appendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xc0 | code >> 6);
      out += static_cast<char>(0x80 | (code & 0x3f));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xe0 | code >> 12);
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
      out += static_cast<char>(0x80 | (code & 0x3f));
    } else {
      out += static_cast<char>(0xf0 | code >> 18);
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
      out += static_cast<char>(0x80 | (code & 0x3f));
    }
  }
  // The length of the UTF-8 character at `at`; 0 when it is not one.
  std::size_t utf8Length(std::size_t offset) {
    // Reads up to four bytes ahead; near the end of the text rest limits how far the continuation
    // bytes are counted.
    available(4);
    std::size_t rest = input_.filled - offset;
    std::size_t length = 1;
    while (length < 4 && length < rest && (static_cast<unsigned char>(*at(offset + length)) & 0xc0) == 0x80) ++length;
    // A lead byte with up to three continuation bytes is counted; isUtf8 then judges the whole
    // sequence.
    return isUtf8(std::string_view(at(offset), length)) ? length : 0;
  }

  JsonSource& input_;
  const std::string& source_;
  Tape& tape_;
  ParseHooks& hooks_;
  std::size_t at_ = 0;
  // Also where skipBlanks last stopped, which comes before each value and each key.
  std::size_t token_ = 0;  // where the token being read began: the text from there on is kept
  std::vector<std::size_t> open_;  // the open containers, outermost first
  // The length of the key just read, held until begin() places the value.
  uint32_t pendingKeyLength_ = 0;
};

}  // namespace

void In::fail(const std::string& message) const { throw FileError(*source_, 0, "at " + path() + ": " + message); }

std::string In::path() const {
  constexpr std::size_t kShownSteps = 6;
  std::vector<std::string> steps;
  for (const In* in = this; in->parent_; in = in->parent_) {
    const Node& n = in->node();
    std::string& step = steps.emplace_back("/");
    step += n.keyLength != Node::kNone ? std::string(in->tape_->keyOf(n)) : std::to_string(n.index);
  }
  if (steps.empty()) return "/";
  std::string text;
  for (std::size_t i = steps.size(); i-- > 0;) {
    // With more than twelve steps only the outermost six and innermost six are kept: for fifteen,
    // steps 8 to 6 are dropped and "/…" stands in their place.
    if (steps.size() > 2 * kShownSteps && i < steps.size() - kShownSteps && i >= kShownSteps) {
      if (i == kShownSteps) text += "/…";
      continue;
    }
    text += steps[i];
  }
  return text;
}

// The parser lives only for this call; the tape and anything the hooks kept are what remains.
void parseTape(JsonSource& input, const std::string& source, Tape& tape, ParseHooks& hooks) {
  JsonParser(input, source, tape, hooks).parse();
}

}  // namespace host::io::jsondoc
