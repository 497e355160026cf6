#include "platform/host/io/json_document.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <span>

#include <nlohmann/json.hpp>

#include "platform/host/io/document_files.h"
#include "platform/host/io/files.h"

namespace host::io {

namespace {

using nlohmann::json;
using nlohmann::ordered_json;
using doc::ArtHandle;
using doc::ArtType;

constexpr char kFormat[] = "KALEIDON document";
constexpr int kVersion = 1;

constexpr std::array<const char*, 7> kColorKinds = {"gray", "cmyk", "pattern", "custom", "gradient", "rgb", "none"};
constexpr std::array<const char*, 3> kCaps = {"butt", "round", "projecting"};
constexpr std::array<const char*, 3> kJoins = {"miter", "round", "bevel"};
constexpr std::array<const char*, 3> kColorModels = {"gray", "rgb", "cmyk"};
constexpr std::array<const char*, 2> kGradientTypes = {"linear", "radial"};
constexpr std::array<const char*, 6> kEntryTypes = {"boolean", "integer", "real", "string", "binary", "symbol"};
constexpr std::pair<uint32_t, const char*> kAttributes[] = {
    {doc::kArtSelected, "selected"}, {doc::kArtLocked, "locked"}, {doc::kArtHidden, "hidden"}};

// The attribute bit of a word of "attributes"; 0 for none.
uint32_t attributeBit(std::string_view word) {
  for (const auto& [bit, name] : kAttributes)
    if (word == name) return bit;
  return 0;
}

// Where the JSON blanks from `p` end: indentation a word at a time.
const char* afterBlanks(const char* p, const char* end) {
  for (;;) {
    uint64_t word;
    while (end - p >= 8 && (std::memcpy(&word, p, 8), word == 0x2020202020202020u)) p += 8;
    if (p == end || (*p != ' ' && *p != '\n' && *p != '\r' && *p != '\t')) return p;
    ++p;
  }
}

// Indentation stops growing below this many levels, so that deep nesting costs a bounded number of
// blanks a line (the text stays linear in the document's size).
constexpr std::size_t kMaxIndentLevel = 32;

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string toBase64(const doc::Binary& bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t chunk = static_cast<uint32_t>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) chunk |= static_cast<uint32_t>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) chunk |= bytes[i + 2];
    for (std::size_t k = 0; k < 4; ++k)
      out += k <= bytes.size() - i ? kBase64[(chunk >> (18 - 6 * k)) & 63] : '=';
  }
  return out;
}

std::optional<doc::Binary> fromBase64(std::string_view text) {
  if (text.size() % 4) return std::nullopt;
  doc::Binary out;
  for (std::size_t i = 0; i < text.size(); i += 4) {
    uint32_t chunk = 0;
    int padding = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      char c = text[i + k];
      const char* at = std::find(kBase64, kBase64 + 64, c);
      if (c == '=' && i + 4 == text.size() && k >= 2) {
        ++padding;
      } else if (at == kBase64 + 64 || padding) {
        return std::nullopt;
      }
      chunk = chunk << 6 | static_cast<uint32_t>(c == '=' ? 0 : at - kBase64);
    }
    for (int k = 0; k < 3 - padding; ++k) out.push_back(static_cast<uint8_t>(chunk >> (16 - 8 * k)));
  }
  return out;
}

// Text that JSON can carry as a string: valid UTF-8 without NUL.
bool isPlainText(const doc::Binary& bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    uint8_t c = bytes[i];
    std::size_t length = c == 0 ? 0 : c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (!length || i + length > bytes.size()) return false;
    for (std::size_t k = 1; k < length; ++k)
      if ((bytes[i + k] & 0xc0) != 0x80) return false;
    i += length;
  }
  return true;
}

// ---- Writing

// Strict UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF), what the JSON library
// takes as a string.
bool isUtf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    std::size_t length = c >= 0xc2 && c <= 0xdf ? 2 : c >= 0xe0 && c <= 0xef ? 3 : c >= 0xf0 && c <= 0xf4 ? 4 : 0;
    if (!length || static_cast<std::size_t>(end - p) < length) return false;
    unsigned char low = 0x80, high = 0xbf;  // the second byte's range
    if (c == 0xe0) low = 0xa0;
    else if (c == 0xed) high = 0x9f;
    else if (c == 0xf0) low = 0x90;
    else if (c == 0xf4) high = 0x8f;
    if (p[1] < low || p[1] > high) return false;
    for (std::size_t k = 2; k < length; ++k)
      if ((p[k] & 0xc0) != 0x80) return false;
    p += length;
  }
  return true;
}

// JSON text laid out as the JSON library's dump(2) lays it out (two blanks an indentation level,
// ", " nowhere, ": " after keys, empty containers as [] and {}, numbers and strings as it writes
// them), written as it goes, with the indentation capped at kMaxIndentLevel levels.
class JsonText {
 public:
  explicit JsonText(OutputBuffer& out) : out_(&out) {}

  void beginObject() { open(false); }
  void beginArray() { open(true); }
  void end() {
    const Frame frame = frames_.back();
    frames_.pop_back();
    if (!frame.count) {
      out_->append(frame.array ? "[]" : "{}");
      return;
    }
    out_->append(lineBreak(frames_.size()));
    out_->put(frame.array ? ']' : '}');
  }
  // A member's key; its value follows.
  void key(std::string_view name) {
    next();
    string(name);
    out_->append(": ");
  }
  // The same for a word of this format, which needs no escape.
  void key(const char* word) {
    next();
    out_->put('"');
    out_->append(word);
    out_->append("\": ");
  }
  // Values: in an array, after key() in an object, or alone.
  void real(double value) {
    item();
    out_->commit(formatReal(out_->room(kMaxNumberText), value));
  }
  // A pair of numbers as an array, as beginArray(), real() twice and end() would write it, at once:
  // points make most of a document.
  void pair(double first, double second) {
    item();
    const std::size_t level = frames_.size();
    out_->commit(putPair(out_->room(kPairRoom), first, second, level));
  }
  // An object of members that each hold a pair of numbers, then one that holds a boolean, at once
  // as well: a path's segment. The keys are words of this format, which need no escape.
  struct PairMember {
    std::string_view key;
    double first, second;
  };
  void pairsAndFlag(std::span<const PairMember> members, std::string_view flagKey, bool flag) {
    item();
    const std::size_t level = frames_.size() + 1;
    const std::string_view line = lineBreak(level);
    char* at = out_->room(members.size() * (kPairRoom + kKeyRoom) + kKeyRoom + 2 * kLineRoom + 8);
    *at++ = '{';
    const auto key = [&](std::string_view name) {
      at = put(put(put(put(at, line), "\""), name), "\": ");
    };
    for (const PairMember& member : members) {
      key(member.key);
      at = putPair(at, member.first, member.second, level);
      *at++ = ',';
    }
    key(flagKey);
    at = put(put(put(at, flag ? "true" : "false"), lineBreak(level - 1)), "}");
    out_->commit(at);
  }
  void integer(int64_t value) {
    item();
    char* at = out_->room(kMaxNumberText);
    out_->commit(std::to_chars(at, at + kMaxNumberText, value).ptr);
  }
  void unsignedInteger(uint64_t value) {
    item();
    char* at = out_->room(kMaxNumberText);
    out_->commit(std::to_chars(at, at + kMaxNumberText, value).ptr);
  }
  void boolean(bool value) {
    item();
    out_->append(value ? "true" : "false");
  }
  void text(std::string_view value) {
    item();
    string(value);
  }
  void text(const char* word) {
    item();
    out_->put('"');
    out_->append(word);
    out_->put('"');
  }
  // A member's value as `write` puts it, into `text` instead of the output; rawValue() puts it
  // at the same depth later.
  template <typename Write>
  void captureValue(std::string& text, const Write& write) {
    text.clear();
    captured_ = &text;
    OutputBuffer* const output = out_;
    out_ = &capture_;
    try {
      write();
      capture_.flush();
    } catch (...) {
      out_ = output;
      throw;
    }
    out_ = output;
  }
  void rawValue(std::string_view text) { out_->append(text); }
  std::size_t depth() const { return frames_.size(); }

 private:
  struct Frame {
    bool array;
    bool count;  // whether anything is in it yet
    bool keyed;  // an object's value whose key is written
  };

  void open(bool array) {
    item();
    frames_.push_back({array, false, false});
  }
  // Before a key or an array's element: the separator and the indentation.
  void next() {
    Frame& frame = frames_.back();
    out_->put(frame.count ? ',' : frame.array ? '[' : '{');
    frame.count = true;
    out_->append(lineBreak(frames_.size()));
  }
  void item() {
    if (frames_.empty()) return;
    if (frames_.back().array) next();
  }
  static constexpr std::size_t kLineRoom = 1 + 2 * kMaxIndentLevel;
  static constexpr std::size_t kKeyRoom = kLineRoom + 32;  // for a word of this format
  static constexpr std::size_t kPairRoom = 2 * kMaxNumberText + 3 * kLineRoom + 3;
  static char* put(char* at, std::string_view text) { return std::copy(text.begin(), text.end(), at); }
  // A pair array whose brackets stand at `level`, put at `at` with kPairRoom bytes of room.
  static char* putPair(char* at, double first, double second, std::size_t level) {
    const std::string_view inner = lineBreak(level + 1);
    *at++ = '[';
    at = formatReal(put(at, inner), first);
    *at++ = ',';
    at = formatReal(put(at, inner), second);
    at = put(at, lineBreak(level));
    *at++ = ']';
    return at;
  }
  // A number put at `at`, which has room for kMaxNumberText bytes; answers its end.
  static char* formatReal(char* at, double value) {
    // Whole numbers, the most common, without the search for the shortest digits: "12.0", as the
    // search would write them (up to 15 digits; -0 keeps its sign).
    if (std::fabs(value) < 1e15 && value == std::trunc(value) && !(value == 0 && std::signbit(value))) {
      char* end = std::to_chars(at, at + kMaxNumberText, static_cast<int64_t>(value)).ptr;
      *end++ = '.';
      *end++ = '0';
      return end;
    }
    return nlohmann::detail::to_chars(at, at + kMaxNumberText, value);
  }
  // A new line indented to `level`, in one piece: it comes before every value.
  static std::string_view lineBreak(std::size_t level) {
    static const std::string kLine = "\n" + std::string(2 * kMaxIndentLevel, ' ');
    return std::string_view(kLine).substr(0, 1 + 2 * std::min(level, kMaxIndentLevel));
  }

  void string(std::string_view value) {
    if (!isUtf8(value))
      throw FileError("", 0, "cannot save the text " +
                                 ordered_json(std::string(value)).dump(-1, ' ', false, json::error_handler_t::replace) +
                                 ": it is not valid UTF-8");
    out_->put('"');
    std::size_t plain = 0;  // the start of what needs no escape
    for (std::size_t i = 0; i < value.size(); ++i) {
      const auto c = static_cast<unsigned char>(value[i]);
      if (c >= 0x20 && c != '"' && c != '\\') continue;
      out_->append(value.substr(plain, i - plain));
      plain = i + 1;
      out_->put('\\');
      switch (c) {
        case '\b': out_->put('b'); break;
        case '\t': out_->put('t'); break;
        case '\n': out_->put('n'); break;
        case '\f': out_->put('f'); break;
        case '\r': out_->put('r'); break;
        case '"': out_->put('"'); break;
        case '\\': out_->put('\\'); break;
        default: {
          constexpr char kHex[] = "0123456789abcdef";
          const char escape[] = {'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
          out_->append(std::string_view(escape, sizeof escape));
        }
      }
    }
    out_->append(value.substr(plain));
    out_->put('"');
  }

  OutputBuffer* out_;
  // Where captureValue() writes, made once: a style of its own on every path is captured each time.
  std::string* captured_ = nullptr;
  OutputBuffer capture_{[this](std::string_view block) { captured_->append(block); }};
  std::vector<Frame> frames_;
};

class JsonWriter {
 public:
  JsonWriter(const doc::Document& document, OutputBuffer& out) : doc_(document), json_(out) {
    for (uint64_t id : doc_.customColorIds()) customIndex_[id] = customIndex_.size();
    for (uint64_t id : doc_.gradientIds()) gradientIndex_[id] = gradientIndex_.size();
    for (sdk::SymbolHandle s : doc_.symbols()) symbolIndex_[s] = symbolIndex_.size();
  }

  void write() {
    json_.beginObject();
    json_.key("format");
    json_.text(kFormat);
    json_.key("version");
    json_.integer(kVersion);
    sdk::RealRect board = doc_.artboard();
    where_ = "the artboard";
    json_.key("artboard");
    json_.beginObject();
    member("left", board.left);
    member("top", board.top);
    member("right", board.right);
    member("bottom", board.bottom);
    json_.end();
    json_.key("colorModel");
    json_.text(kColorModels.at(static_cast<std::size_t>(doc_.colorModel())));
    where_ = "the current style";
    json_.key("currentStyle");
    style(doc_.currentPathStyle());
    json_.key("customColors");
    json_.beginArray();
    for (uint64_t id : doc_.customColorIds()) {
      doc::CustomColor custom = doc_.customColor(id);
      where_ = "the custom colour \"" + custom.name + "\"";
      json_.beginObject();
      json_.key("name");
      json_.text(custom.name);
      json_.key("process");
      std::visit([&](const auto& c) { color(doc::Color(c)); }, custom.process);
      json_.end();
    }
    json_.end();
    json_.key("gradients");
    json_.beginArray();
    for (uint64_t id : doc_.gradientIds()) {
      doc::Gradient g = doc_.gradient(id);
      where_ = "the gradient \"" + g.name + "\"";
      json_.beginObject();
      json_.key("name");
      json_.text(g.name);
      json_.key("type");
      json_.text(kGradientTypes.at(static_cast<std::size_t>(g.type)));
      json_.key("stops");
      json_.beginArray();
      for (const doc::GradientStop& stop : g.stops) {
        json_.beginObject();
        member("rampPoint", stop.rampPoint);
        member("midPoint", stop.midPoint);
        json_.key("color");
        color(stop.color);
        member("opacity", stop.opacity);
        json_.end();
      }
      json_.end();
      json_.end();
    }
    json_.end();
    json_.key("symbols");
    json_.beginArray();
    for (sdk::SymbolHandle s : doc_.symbols()) {
      json_.beginObject();
      json_.key("name");
      json_.text(doc_.symbolName(s));
      json_.key("art");
      art(doc_.symbolArt(s), 0);
      json_.end();
      ++instancesBefore_;
    }
    json_.end();
    auto layers = doc_.layers();
    json_.key("currentLayer");
    json_.integer(std::find(layers.begin(), layers.end(), doc_.currentLayer()) - layers.begin());
    json_.key("layers");
    json_.beginArray();
    for (ArtHandle layer : layers) {
      doc::LayerInfo info = doc_.layerInfo(layer);
      json_.beginObject();
      json_.key("name");
      json_.text(info.name);
      json_.key("color");
      json_.beginArray();
      for (uint16_t channel : {info.color.red, info.color.green, info.color.blue}) json_.unsignedInteger(channel);
      json_.end();
      json_.key("visible");
      json_.boolean(info.visible);
      json_.key("locked");
      json_.boolean(info.locked);
      json_.key("art");
      art(layer, 0);
      json_.end();
    }
    json_.end();
    json_.end();
  }

 private:
  // What is being written, named for an error only when one comes: the art, or else where_.
  std::string where() const { return art_ ? artDescription(doc_, art_) : where_; }

  // -0 is written as 0, so that equal documents give equal text; what is not finite could not be
  // read back and is refused.
  void number(double value) {
    if (!std::isfinite(value)) requireFinite(value, where());
    json_.real(value + 0.0);
  }
  void member(const char* key, double value) {
    json_.key(key);
    number(value);
  }
  void matrix(const sdk::RealMatrix& m) {
    json_.key("matrix");
    json_.beginArray();
    for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) number(v);
    json_.end();
  }
  void point(sdk::RealPoint p) {
    if (!std::isfinite(p.h)) requireFinite(p.h, where());
    if (!std::isfinite(p.v)) requireFinite(p.v, where());
    json_.pair(p.h + 0.0, p.v + 0.0);
  }

  void color(const doc::Color& c) {
    json_.beginObject();
    json_.key("kind");
    json_.text(kColorKinds.at(c.index()));
    std::visit(
        [&](const auto& value) {
          using T = std::decay_t<decltype(value)>;
          if constexpr (std::is_same_v<T, doc::GrayColor>) {
            member("gray", value.gray);
          } else if constexpr (std::is_same_v<T, doc::FourColor>) {
            member("cyan", value.cyan);
            member("magenta", value.magenta);
            member("yellow", value.yellow);
            member("black", value.black);
          } else if constexpr (std::is_same_v<T, doc::ThreeColor>) {
            member("red", value.red);
            member("green", value.green);
            member("blue", value.blue);
          } else if constexpr (std::is_same_v<T, doc::CustomColorRef>) {
            json_.key("customColor");
            json_.unsignedInteger(customIndex_.at(value.id));
            member("tint", value.tint);
          } else if constexpr (std::is_same_v<T, doc::PatternRef>) {
            json_.key("id");
            json_.unsignedInteger(value.id);
            matrix(value.matrix);
          } else if constexpr (std::is_same_v<T, doc::GradientRef>) {
            // A gradient of the document by its index; one it does not have by its opaque id.
            if (auto known = gradientIndex_.find(value.id); known != gradientIndex_.end()) {
              json_.key("gradient");
              json_.unsignedInteger(known->second);
            } else {
              json_.key("id");
              json_.unsignedInteger(value.id);
            }
            json_.key("origin");
            point(value.origin);
            member("angle", value.angle);
            member("length", value.length);
            matrix(value.matrix);
            member("highlightAngle", value.highlightAngle);
            member("highlightLength", value.highlightLength);
          }
        },
        c);
    json_.end();
  }

  void style(const doc::PathStyle& s) {
    json_.beginObject();
    json_.key("fillPaint");
    json_.boolean(s.fillPaint);
    json_.key("fill");
    json_.beginObject();
    json_.key("color");
    color(s.fill.color);
    json_.key("overprint");
    json_.boolean(s.fill.overprint);
    paintOpacity(s.fill.opacity);
    json_.end();
    json_.key("strokePaint");
    json_.boolean(s.strokePaint);
    json_.key("stroke");
    json_.beginObject();
    json_.key("color");
    color(s.stroke.color);
    json_.key("overprint");
    json_.boolean(s.stroke.overprint);
    paintOpacity(s.stroke.opacity);
    member("width", s.stroke.width);
    json_.key("dash");
    json_.beginArray();
    for (double d : s.stroke.dash) number(d);
    json_.end();
    member("dashOffset", s.stroke.dashOffset);
    json_.key("cap");
    json_.text(kCaps.at(static_cast<std::size_t>(s.stroke.cap)));
    json_.key("join");
    json_.text(kJoins.at(static_cast<std::size_t>(s.stroke.join)));
    member("miterLimit", s.stroke.miterLimit);
    json_.end();
    json_.key("clip");
    json_.boolean(s.clip);
    json_.key("evenOdd");
    json_.boolean(s.evenOdd);
    json_.end();
  }

  // Written only where the paint is not opaque, which files from before paint opacity never are.
  void paintOpacity(double opacity) {
    if (opacity != 1) member("opacity", opacity);
  }

  // Paths share their styles (the document keeps one copy of equal styles): the text of a style
  // is made once for its copy and depth and then copied.
  void sharedStyle(const doc::PathStyle& s) {
    const std::size_t depth = json_.depth();
    for (const FormattedStyle& known : formattedStyles_)
      if (known.style == &s && known.depth == depth) return json_.rawValue(known.text);
    FormattedStyle& slot = formattedStyles_[nextFormattedStyle_++ % formattedStyles_.size()];
    slot.style = nullptr;  // until formatted
    json_.captureValue(slot.text, [&] { style(s); });
    slot.style = &s;
    slot.depth = depth;
    json_.rawValue(slot.text);
  }

  void dictionaryValue(const doc::DictionaryValue& value) {
    json_.beginObject();
    json_.key("type");
    json_.text(kEntryTypes.at(value.index()));
    json_.key("value");
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, bool>) json_.boolean(v);
          else if constexpr (std::is_same_v<T, int32_t>) json_.integer(v);
          else if constexpr (std::is_same_v<T, double>) number(v);
          else if constexpr (std::is_same_v<T, std::string>) json_.text(v);
          else if constexpr (std::is_same_v<T, doc::Binary>) json_.text(toBase64(v));
          else
            json_.unsignedInteger(
                symbolIndex_.at(reinterpret_cast<sdk::SymbolHandle>(static_cast<uintptr_t>(v.symbol))));
        },
        value);
    json_.end();
  }

  // `level` is the art's depth (a layer's art at 1), refused beyond what the reader takes; it also
  // bounds the recursion of the writing.
  void art(ArtHandle a, int level) {
    art_ = a;
    if (level > kMaxNestingDepth)
      throw FileError("", 0, "cannot save " + where() + ": art nested deeper than " +
                                 std::to_string(kMaxNestingDepth) + " levels");
    ArtType type = doc_.type(a);
    json_.beginObject();
    json_.key("type");
    json_.text(doc::artTypeName(type));
    json_.key("name");
    json_.text(doc_.name(a));
    if (uint32_t bits = doc_.attributes(a); bits & (doc::kArtSelected | doc::kArtLocked | doc::kArtHidden)) {
      json_.key("attributes");
      json_.beginArray();
      for (const auto& [bit, word] : kAttributes)
        if (bits & bit) json_.text(word);
      json_.end();
    }
    member("opacity", doc_.opacity(a));
    switch (type) {
      case ArtType::kGroup:
        json_.key("clip");
        json_.boolean(doc_.isClipGroup(a));
        [[fallthrough]];
      case ArtType::kCompoundPath:
        json_.key("children");
        json_.beginArray();
        for (ArtHandle child = doc_.firstChild(a); child; child = doc_.nextSibling(child)) art(child, level + 1);
        json_.end();
        break;
      case ArtType::kPath: {
        json_.key("closed");
        json_.boolean(doc_.closed(a));
        json_.key("style");
        sharedStyle(doc_.pathStyle(a));
        json_.key("segments");
        json_.beginArray();
        segments_.resize(doc_.segmentCount(a));
        doc_.getSegments(a, 0, segments_);
        for (const sdk::PathSegment& s : segments_) {
          for (double v : {s.p.h, s.p.v, s.in.h, s.in.v, s.out.h, s.out.v})
            if (!std::isfinite(v)) requireFinite(v, where());
          const JsonText::PairMember members[] = {
              {"anchor", s.p.h + 0.0, s.p.v + 0.0}, {"in", s.in.h + 0.0, s.in.v + 0.0}, {"out", s.out.h + 0.0, s.out.v + 0.0}};
          json_.pairsAndFlag(members, "corner", s.corner);
        }
        json_.end();
        break;
      }
      case ArtType::kPluginArt: {
        doc::PluginData data = doc_.pluginData(a);
        json_.key("pluginGroup");
        json_.text(doc_.pluginGroup(a));
        json_.key("data");
        json_.beginObject();
        json_.key("version");
        json_.beginArray();
        json_.integer(data.major);
        json_.integer(data.minor);
        json_.end();
        // Text stays readable; other bytes go as base64.
        if (isPlainText(data.bytes)) {
          json_.key("text");
          json_.text(std::string_view(reinterpret_cast<const char*>(data.bytes.data()), data.bytes.size()));
        } else {
          json_.key("base64");
          json_.text(toBase64(data.bytes));
        }
        json_.end();
        json_.key("edit");
        art(doc_.editGroup(a), level + 1);
        json_.key("result");
        art(doc_.resultGroup(a), level + 1);
        break;
      }
      case ArtType::kSymbolInstance: {
        sdk::RealMatrix m = doc_.instanceMatrix(a);
        std::size_t index = symbolIndex_.at(doc_.instanceSymbol(a));
        if (index >= instancesBefore_)  // as the reader takes them
          throw FileError("", 0,
                          "cannot save " + where() + ": a symbol's art can show only the symbols listed before it");
        json_.key("symbol");
        json_.unsignedInteger(index);
        json_.key("matrix");
        json_.beginArray();
        for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) number(v);
        json_.end();
        break;
      }
    }
    art_ = a;
    doc::Dictionary dictionary = doc_.dictionary(a);
    if (!dictionary.empty()) {
      json_.key("dictionary");
      json_.beginObject();
      for (const auto& [key, value] : dictionary) {
        json_.key(key);
        dictionaryValue(value);
      }
      json_.end();
    }
    auto tags = doc_.tags(a);
    if (!tags.empty()) {
      json_.key("tags");
      json_.beginObject();
      for (const auto& [name, tag] : tags) {
        json_.key(name);
        json_.beginObject();
        json_.key("type");
        json_.text(tag.type);
        json_.key("value");
        json_.text(tag.value);
        json_.end();
      }
      json_.end();
    }
    // Live effects with their parameters, and the result they make (written for readers; a file
    // that opens makes it again).
    const std::vector<doc::EffectInstance> effects = doc_.effects(a);
    if (!effects.empty()) {
      json_.key("effects");
      json_.beginArray();
      for (const doc::EffectInstance& instance : effects) {
        json_.beginObject();
        json_.key("effect");
        json_.text(instance.effect);
        json_.key("parameters");
        json_.beginObject();
        for (const auto& [key, value] : instance.parameters) {
          json_.key(key);
          dictionaryValue(value);
        }
        json_.end();
        json_.end();
      }
      json_.end();
      if (ArtHandle result = doc_.liveResult(a); result && doc_.firstChild(result)) {
        json_.key("liveResult");
        art(doc_.firstChild(result), level + 1);
        art_ = a;
      }
    }
    json_.end();
    art_ = nullptr;
  }

  const doc::Document& doc_;
  JsonText json_;
  std::string where_;   // what is being written outside art, for errors
  ArtHandle art_ = nullptr;  // the art being written
  // How many symbols the art being written may show: those before the symbol being written, all of
  // them in the layers.
  std::size_t instancesBefore_ = 0;
  std::map<uint64_t, std::size_t> customIndex_;
  std::map<uint64_t, std::size_t> gradientIndex_;
  std::map<sdk::SymbolHandle, std::size_t> symbolIndex_;
  std::vector<sdk::PathSegment> segments_;  // the path's being written, reused
  struct FormattedStyle {
    const doc::PathStyle* style = nullptr;
    std::size_t depth = 0;
    std::string text;
  };
  std::array<FormattedStyle, 4> formattedStyles_;
  std::size_t nextFormattedStyle_ = 0;
};


// ---- Reading

// JSON values as a flat list in document order: a container is followed by its contents, and
// knows where they end. Strings and keys are kept in one pool.
// Kept small: every value of the text passes through one.
struct Node {
  enum Kind : uint8_t { kNull, kBoolean, kInteger, kUnsigned, kReal, kString, kArray, kObject };
  static constexpr uint32_t kNone = UINT32_MAX;
  Kind kind = kNull;
  bool streamed = false;       // an array whose elements were read as they came and are gone
  bool watched = false;        // a container whose values the hooks see end
  bool flag = false;           // a boolean's value
  uint32_t keyLength = kNone;  // a member's key, which ends in the pool where `pool` begins; kNone for none
  uint32_t parent = kNone;     // the container that holds it
  uint32_t index = 0;          // the place in the array or object that holds it
  uint32_t end = 0;            // one past the last node of a container's contents; 0 while it is open
  std::size_t pool = 0;        // the pool's size when the node began: its text and its contents' follow
  union {
    double real;
    int64_t integer;
    uint64_t unsignedInteger;
    std::size_t textLength;  // a string's, its text starting at `pool`
    std::size_t count;       // a container's elements or members so far
  };
  Node() : integer(0) {}
};

struct Tape {
  std::vector<Node> nodes;
  std::string pool;
  std::string_view keyOf(const Node& n) const { return std::string_view(pool).substr(n.pool - n.keyLength, n.keyLength); }
  std::string_view textOf(const Node& n) const { return std::string_view(pool).substr(n.pool, n.textLength); }
  std::size_t endOf(std::size_t i) const { return nodes[i].end ? nodes[i].end : nodes.size(); }
  // The contents of container `i`, first to last.
  template <typename Visit>
  void forEachIn(std::size_t i, const Visit& visit) const {
    for (std::size_t child = i + 1, end = endOf(i); child < end; child = endOf(child)) visit(child);
  }
};

// A JSON value with the way that leads to it, for messages. A child refers to the value it was
// taken from, which must outlive it; the path is spelled out only for a message.
class In {
 public:
  In(const Tape& tape, std::size_t node, const std::string& source) : tape_(&tape), node_(node), source_(&source) {}

  [[noreturn]] void fail(const std::string& message) const {
    throw FileError(*source_, 0, "at " + path() + ": " + message);
  }
  bool has(const char* key) const { return node().kind == Node::kObject && find(key) != SIZE_MAX; }
  In operator[](const char* key) const {
    if (node().kind != Node::kObject) fail("an object expected");
    std::size_t found = find(key);
    if (found == SIZE_MAX) fail(std::string("\"") + key + "\" is missing");
    return In(*this, found);
  }
  std::size_t size() const {
    if (node().kind != Node::kArray) fail("an array expected");
    return node().count;
  }
  In operator[](std::size_t index) const {
    std::size_t found = SIZE_MAX;
    tape_->forEachIn(node_, [&](std::size_t child) {
      if (tape_->nodes[child].index == index) found = child;
    });
    if (found == SIZE_MAX) fail("no element " + std::to_string(index));
    return In(*this, found);
  }
  template <typename Visit>
  void forEach(const Visit& visit) const {
    size();
    tape_->forEachIn(node_, [&](std::size_t child) { visit(In(*this, child)); });
  }
  // In the order of the text; a key that comes again is visited again.
  template <typename Visit>
  void forEachMember(const Visit& visit) const {
    if (node().kind != Node::kObject) fail("an object expected");
    tape_->forEachIn(node_, [&](std::size_t child) {
      visit(std::string(tape_->keyOf(tape_->nodes[child])), In(*this, child));
    });
  }
  double real() const {
    const Node& n = node();
    if (n.kind == Node::kReal) return n.real;
    if (n.kind == Node::kInteger) return static_cast<double>(n.integer);
    if (n.kind == Node::kUnsigned) return static_cast<double>(n.unsignedInteger);
    fail("a number expected");
  }
  int64_t integer() const {
    const Node& n = node();
    if (n.kind == Node::kInteger) return n.integer;
    if (n.kind == Node::kUnsigned) return static_cast<int64_t>(n.unsignedInteger);
    fail("an integer expected");
  }
  int64_t integer(int64_t low, int64_t high) const {
    int64_t v = integer();
    if (v < low || v > high) fail("a value from " + std::to_string(low) + " to " + std::to_string(high) + " expected");
    return v;
  }
  bool boolean() const {
    if (node().kind != Node::kBoolean) fail("true or false expected");
    return node().flag;
  }
  std::string_view text() const {
    if (node().kind != Node::kString) fail("a string expected");
    return tape_->textOf(node());
  }
  std::string string() const { return std::string(text()); }
  template <std::size_t N>
  std::size_t oneOf(const std::array<const char*, N>& words) const {
    std::string_view word = text();
    for (std::size_t i = 0; i < N; ++i)
      if (word == words[i]) return i;
    fail("unknown value \"" + std::string(word) + "\"");
  }
  sdk::RealPoint point() const {
    if (size() != 2) fail("a point [x, y] expected");
    return {(*this)[std::size_t{0}].real(), (*this)[std::size_t{1}].real()};
  }
  const Node& node() const { return tape_->nodes[node_]; }
  std::size_t at() const { return node_; }
  // A value given by its place only (a container being read as it comes).
  In(const In& parent, std::size_t node) : tape_(parent.tape_), node_(node), source_(parent.source_), parent_(&parent) {}

 private:
  // The last member with the key; SIZE_MAX for none.
  std::size_t find(std::string_view key) const {
    std::size_t found = SIZE_MAX;
    tape_->forEachIn(node_, [&](std::size_t child) {
      if (tape_->keyOf(tape_->nodes[child]) == key) found = child;
    });
    return found;
  }

  // "/layers/0/art/children/2"; a deep one keeps its first and last steps around an ellipsis.
  std::string path() const {
    constexpr std::size_t kShownSteps = 6;
    std::vector<std::string> steps;
    for (const In* in = this; in->parent_; in = in->parent_) {
      const Node& n = in->node();
      steps.push_back("/" + (n.keyLength != Node::kNone ? std::string(in->tape_->keyOf(n)) : std::to_string(n.index)));
    }
    if (steps.empty()) return "/";
    std::string text;
    for (std::size_t i = steps.size(); i-- > 0;) {
      if (steps.size() > 2 * kShownSteps && i < steps.size() - kShownSteps && i >= kShownSteps) {
        if (i == kShownSteps) text += "/…";
        continue;
      }
      text += steps[i];
    }
    return text;
  }

  const Tape* tape_;
  std::size_t node_;
  const std::string* source_;
  const In* parent_ = nullptr;
};

// What the reader does as the parser goes: an array begins as a member's value, a value in a
// container ends.
class ParseHooks {
 public:
  virtual ~ParseHooks() = default;
  // Whether the elements of the array `node` (which has just begun) are taken as they end.
  virtual bool streamArray(std::size_t node) = 0;
  // Node `node` is complete, in the container open on top, which is an array taken as it comes or
  // an array of the root object (the others' values are read with their container); the hook may
  // read it and drop it from the tape.
  virtual void ended(std::size_t node) = 0;
  // The next element of `array` (taken as it comes) begins at `text`, before `end`: the hook may
  // read it straight from the text and answer the bytes it took, or 0 to leave it to the parser.
  virtual std::size_t takeElement(std::size_t array, const char* text, const char* end) = 0;
};

// Where the text comes from: all of it in memory, or read in blocks as the parser goes. Offsets
// count from the text's start; the bytes from `base` to `filled` are at `data`.
struct JsonSource {
  const char* data = nullptr;
  std::size_t base = 0, filled = 0, size = 0;
  // Makes at least one byte more available, unless all are; what lies before `kept` may go.
  std::function<void(std::size_t kept)> more;
  // The line of an offset, for messages.
  std::function<int(std::size_t)> line;
};

// JSON text to a tape, without recursion. Malformed text is refused with the line where it goes
// wrong.
class JsonParser {
 public:
  JsonParser(JsonSource& input, const std::string& source, Tape& tape, ParseHooks& hooks)
      : input_(input), source_(source), tape_(tape), hooks_(hooks) {}

  void parse() {
    if (available(3) && std::string_view(at(0), 3) == "\xef\xbb\xbf") at_ = 3;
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
        if (c.count) expect(',', "',' or '}'");
        skipBlanks();
        if (peek() != '"') fail("a key in double quotes expected");
        ++at_;
        std::size_t keyAt = tape_.pool.size();
        string();
        std::size_t keyLength = tape_.pool.size() - keyAt;
        if (keyLength >= Node::kNone) fail("a key too long");
        skipBlanks();
        expect(':', "':'");
        pendingKeyLength_ = static_cast<uint32_t>(keyLength);  // the key ends where the value's pool begins
        value();
      } else {
        if (peek() == ']') {
          ++at_;
          close();
          continue;
        }
        if (c.count) expect(',', "',' or ']'");
        if (c.streamed && takeElement(container)) continue;
        value();
      }
    }
    skipBlanks();
    if (available(1)) fail("unexpected text after the document");
  }

 private:
  // Out of the way of the parsing, which runs per character: failures and reading more text.
  [[noreturn, gnu::noinline, gnu::cold]] void fail(const std::string& message) const {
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
    token_ = at_;
    for (;;) {
      const char* begin = at(at_);
      const char* end = at(input_.filled);
      const char* p = afterBlanks(begin, end);
      at_ += static_cast<std::size_t>(p - begin);
      token_ = at_;
      if (p != end || !available(1)) return;
    }
  }

  // An element of a streamed array that the hooks read from the text itself, which must then be
  // there whole (elements larger than kElementLookahead are left to the parser).
  static constexpr std::size_t kElementLookahead = std::size_t{64} << 10;
  bool takeElement(std::size_t array) {
    skipBlanks();
    if (peek() != '{') return false;
    available(kElementLookahead);
    const std::size_t used = hooks_.takeElement(array, at(at_), at(input_.filled));
    if (!used) return false;
    at_ += used;
    ++tape_.nodes[array].count;
    return true;
  }

  // A new node for the value that begins, keyed or placed in its container.
  std::size_t begin(Node::Kind kind) {
    // Node numbers and places are 32 bits: more values than that cannot be held at once anyway.
    if (tape_.nodes.size() >= Node::kNone - 1) fail("too many values to hold at once");
    Node& n = tape_.nodes.emplace_back();
    n.kind = kind;
    n.pool = tape_.pool.size();
    if (!open_.empty()) {
      n.parent = static_cast<uint32_t>(open_.back());
      Node& container = tape_.nodes[open_.back()];
      if (container.count >= Node::kNone) fail("too many values in one container");
      n.index = static_cast<uint32_t>(container.count++);
      if (container.kind == Node::kObject) n.keyLength = pendingKeyLength_;
    }
    return tape_.nodes.size() - 1;
  }
  // A value ends: its container's hook sees it.
  void ended(std::size_t node) {
    if (!open_.empty() && tape_.nodes[open_.back()].watched) hooks_.ended(node);
  }
  void close() {
    std::size_t node = open_.back();
    open_.pop_back();
    tape_.nodes[node].end = static_cast<uint32_t>(tape_.nodes.size());
    ended(node);
  }

  void value() {
    skipBlanks();
    char c = peek();
    if (c == '{' || c == '[') {
      ++at_;
      bool keyed = !open_.empty() && tape_.nodes[open_.back()].kind == Node::kObject;
      std::size_t node = begin(c == '{' ? Node::kObject : Node::kArray);
      open_.push_back(node);
      if (c == '[' && keyed) {
        Node& array = tape_.nodes[node];
        array.streamed = hooks_.streamArray(node);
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
      node = begin(c == 'n' ? Node::kNull : Node::kBoolean);
      tape_.nodes[node].flag = c == 't';
    } else {
      fail("a value expected" + found());
    }
    tape_.nodes[node].end = static_cast<uint32_t>(node + 1);
    ended(node);
  }

  bool literal(std::string_view word) {
    if (!available(word.size()) || std::string_view(at(at_), word.size()) != word) return false;
    at_ += word.size();
    return true;
  }

  std::size_t number() {
    const std::size_t start = at_;
    auto digits = [&] {
      std::size_t from = at_;
      do at_ += static_cast<std::size_t>(scan(at_, [](char c) { return c >= '0' && c <= '9'; }) - at(at_));
      while (at_ == input_.filled && available(1));
      return at_ - from;
    };
    if (peek() == '-') ++at_;
    std::size_t intStart = at_;
    if (!digits()) fail("a digit expected" + found());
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
    const char* first = at(start);
    const char* last = at(at_);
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
    if (ec == std::errc::result_out_of_range) {
      // Too large, or so small that it reads as zero: the decimal exponent tells which.
      std::string_view number(first, static_cast<std::size_t>(last - first));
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
      std::string_view whole = mantissa.substr(mantissa.starts_with('-') ? 1 : 0, point == std::string_view::npos ? std::string_view::npos : point - (mantissa.starts_with('-') ? 1 : 0));
      std::size_t leading = whole.find_first_not_of('0');
      long magnitude = leading == std::string_view::npos ? -1 : static_cast<long>(whole.size() - leading) - 1;
      if (magnitude + exponent > 0) fail("number overflow parsing '" + std::string(number) + "'");
      v = *first == '-' ? -0.0 : 0.0;
    }
    std::size_t node = begin(Node::kReal);
    tape_.nodes[node].real = v;
    return node;
  }

  // The text of a string after its opening quote, unescaped into the pool, up to its closing quote.
  void string() {
    std::string& pool = tape_.pool;
    std::size_t plain = at_;
    for (;;) {
      if (!available(1)) fail("the text ends inside a string");
      at_ += static_cast<std::size_t>(scan(at_, [](char c) {
               const auto u = static_cast<unsigned char>(c);
               return u >= 0x20 && u < 0x80 && c != '"' && c != '\\';
             }) - at(at_));
      if (at_ == input_.filled) continue;
      auto c = static_cast<unsigned char>(*at(at_));
      if (c == '"') {
        pool.append(at(plain), at_ - plain);
        ++at_;
        return;
      }
      if (c < 0x20) fail("a control character in a string must be escaped");
      if (c >= 0x80) {
        std::size_t length = utf8Length(at_);
        if (!length) fail("invalid UTF-8 in a string");
        at_ += length;
        continue;
      }
      pool.append(at(plain), at_ - plain);
      ++at_;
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
      if (digit < 0) fail("four hexadecimal digits expected after \\u");
      code = code << 4 | static_cast<uint32_t>(digit);
    }
    return code;
  }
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
    available(4);
    std::size_t rest = input_.filled - offset;
    std::size_t length = 1;
    while (length < 4 && length < rest && (static_cast<unsigned char>(*at(offset + length)) & 0xc0) == 0x80) ++length;
    return isUtf8(std::string_view(at(offset), length)) ? length : 0;
  }

  JsonSource& input_;
  const std::string& source_;
  Tape& tape_;
  ParseHooks& hooks_;
  std::size_t at_ = 0;
  std::size_t token_ = 0;  // where the token being read began: the text from there on is kept
  std::vector<std::size_t> open_;  // the open containers, outermost first
  uint32_t pendingKeyLength_ = 0;
};

// ---- Plain paths straight from the text

// A path as the writer puts it: "type", "name", "attributes" when it has any, "opacity", "closed",
// "style" and "segments", in that order and nothing else, the name without escapes or bytes above
// 0x7f. Most of a document is such paths, so they are read from the text as they stand, without a
// value on the tape for each number, key and bracket. Anything else is left to the parser, which
// takes it as any value and reports what is wrong with it.
struct PlainPath {
  std::string_view name;
  bool hasAttributes = false;
  uint32_t attributes = 0;
  double opacity = 0;
  bool closed = false;
  std::string_view style;  // its text, from '{' to '}'
  std::vector<sdk::PathSegment> segments;
};

class PlainPathText {
 public:
  PlainPathText(const char* text, const char* end) : begin_(text), p_(text), end_(end) {}

  // The bytes of the plain path that begins the text, read into `path`; 0 when it is none, or does
  // not end within the text.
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

// The hooks of a value parsed on its own: the whole value goes on the tape.
struct NoHooks : ParseHooks {
  bool streamArray(std::size_t) override { return false; }
  void ended(std::size_t) override {}
  std::size_t takeElement(std::size_t, const char*, const char*) override { return 0; }
};

// Reads the document as the text is parsed. The art of the layers is taken as it comes: the
// elements of a "children" array are read into the document and dropped from the tape as each
// ends, once the art that holds them exists (its type came first, as the writer puts it), so a
// large document never stands whole in memory twice. What comes in another order waits in the
// tape and is read at the end.
class JsonReader : public ParseHooks {
 public:
  explicit JsonReader(const std::string& source) : source_(source) {}

  std::unique_ptr<doc::Document> read(JsonSource& input) {
    JsonParser(input, source_, tape_, *this).parse();
    In in(tape_, 0, source_);
    if (!document_) prelude(in);
    In layers = in["layers"];
    if (layers.size() == 0) layers.fail("a document has at least one layer");
    layers.forEach([&](const In& l) { layer(l); });
    document_->dispose(initialLayer_);
    auto all = document_->layers();
    document_->setCurrentLayer(all.at(static_cast<std::size_t>(in["currentLayer"].integer(0, static_cast<int64_t>(all.size()) - 1))));
    return std::move(document_);
  }

 private:
  // What comes before the layers: the document, its colours, symbols and current style.
  void prelude(const In& in) {
    if (in["format"].string() != kFormat) in["format"].fail(std::string("not a ") + kFormat);
    if (in["version"].integer() != kVersion) in["version"].fail("unknown version");
    document_ = std::make_unique<doc::Document>();
    In board = in["artboard"];
    document_->setArtboard({board["left"].real(), board["top"].real(), board["right"].real(), board["bottom"].real()});
    document_->setColorModel(static_cast<doc::ColorModel>(in["colorModel"].oneOf(kColorModels)));
    in["customColors"].forEach([&](const In& c) {
      doc::Color process = color(c["process"]);
      doc::CustomColor custom{c["name"].string(), doc::ThreeColor{}};
      if (auto* four = std::get_if<doc::FourColor>(&process)) custom.process = *four;
      else if (auto* three = std::get_if<doc::ThreeColor>(&process)) custom.process = *three;
      else c["process"].fail("a cmyk or rgb colour expected");
      customIds_.push_back(document_->addCustomColor(custom));
    });
    // Optional: files written before gradients were kept have none.
    if (in.has("gradients"))
      in["gradients"].forEach([&](const In& g) {
        doc::Gradient gradient{g["name"].string(), static_cast<doc::GradientType>(g["type"].oneOf(kGradientTypes)), {}};
        g["stops"].forEach([&](const In& stop) {
          gradient.stops.push_back(
              {stop["midPoint"].real(), stop["rampPoint"].real(), color(stop["color"]), stop["opacity"].real()});
        });
        if (document_->newGradientName(gradient.name) != gradient.name)
          g["name"].fail("an empty name, or one an earlier gradient has");
        try {
          gradientIds_.push_back(document_->addGradient(std::move(gradient)));
        } catch (const doc::DocError& e) {
          g.fail(e.what());
        }
      });
    // Symbols first: instances and dictionary entries refer to them.
    in["symbols"].forEach([&](const In& s) { symbols_.push_back(document_->newSymbol(s["name"].string())); });
    // A symbol's art shows instances only of the symbols before it, so that none shows itself.
    in["symbols"].forEach([&](const In& s) {
      expectGroup(s["art"]);
      const sdk::SymbolHandle symbol = symbols_[instancesBefore_];
      readInto(document_->symbolArt(symbol), s["art"], 0);
      symbolAnchors_[symbol] = drawnAnchors(*document_, document_->symbolArt(symbol), symbolAnchors_);
      ++instancesBefore_;
    });
    document_->setCurrentPathStyle(style(in["currentStyle"]));
    instancesBefore_ = symbols_.size();
    initialLayer_ = document_->layers().front();
  }

  // A new layer, below those before it, without its art.
  ArtHandle newLayer(const In& l) {
    doc::LayerInfo info;
    info.name = l["name"].string();
    In c = l["color"];
    if (c.size() != 3) c.fail("[red, green, blue] expected");
    info.color = {static_cast<uint16_t>(c[std::size_t{0}].integer(0, 0xffff)),
                  static_cast<uint16_t>(c[std::size_t{1}].integer(0, 0xffff)),
                  static_cast<uint16_t>(c[std::size_t{2}].integer(0, 0xffff))};
    info.visible = l["visible"].boolean();
    info.locked = l["locked"].boolean();
    ArtHandle last = document_->layers().back();
    return document_->newLayer(info, doc::PaintOrder::kBelow, last);
  }

  void layer(const In& l) {
    ArtHandle layer = newLayer(l);
    expectGroup(l["art"]);
    readInto(layer, l["art"], 0);
  }

  // ---- Reading as the text comes

  // Art whose "children" are being taken as they come.
  struct Open {
    std::size_t object;    // the art's node
    std::size_t children;  // its "children" array's node
    ArtHandle art;
    int level;
  };

  // The value at `node` with the way to it, the steps kept in `chain_` (so one such value at a
  // time; the reading of one never asks for another).
  const In& inAt(std::size_t node) {
    way_.clear();
    for (std::size_t n = node; n != 0; n = tape_.nodes[n].parent) way_.push_back(n);
    chain_.clear();
    chain_.reserve(way_.size() + 1);  // each step refers to the one before: no reallocation
    chain_.emplace_back(tape_, 0, source_);
    for (auto it = way_.rbegin(); it != way_.rend(); ++it) chain_.emplace_back(chain_.back(), *it);
    return chain_.back();
  }
  bool keyIs(std::size_t node, std::string_view key) const {
    const Node& n = tape_.nodes[node];
    return n.keyLength != Node::kNone && tape_.keyOf(n) == key;
  }
  // How many members of `object` have the key.
  std::size_t membersNamed(std::size_t object, std::string_view key) const {
    std::size_t count = 0;
    tape_.forEachIn(object, [&](std::size_t child) { count += keyIs(child, key); });
    return count;
  }
  // Whether `node` is the root's "layers" array.
  bool isLayers(std::size_t node) const {
    return node != Node::kNone && tape_.nodes[node].parent == 0 && keyIs(node, "layers") &&
           tape_.nodes[0].kind == Node::kObject;
  }

  bool streamArray(std::size_t node) override {
    if (!keyIs(node, "children")) return false;
    const std::size_t object = tape_.nodes[node].parent;
    if (membersNamed(object, "children") != 1) return false;
    const std::size_t holder = tape_.nodes[object].parent;
    if (holder == Node::kNone) return false;
    const In& art = inAt(object);
    if (!art.has("type")) return false;
    if (!open_.empty() && holder == open_.back().children) {
      auto type = doc::artTypeFromName(art["type"].text());
      if (type != ArtType::kGroup && type != ArtType::kCompoundPath) return false;
      open_.push_back({object, node, createArt(art, open_.back().art, open_.back().level + 1), open_.back().level + 1});
      return true;
    }
    // A layer's art, when all that comes before the layers has come, and the layers before it
    // have been read.
    const std::size_t layer = holder;
    if (!keyIs(object, "art") || !isLayers(tape_.nodes[layer].parent) || !layersInOrder_ || layerOpen_) return false;
    const In& l = chain_[chain_.size() - 2];
    for (const char* key : {"name", "color", "visible", "locked"})
      if (!l.has(key)) return false;
    if (!document_) {
      const In& root = chain_.front();
      for (const char* key : {"format", "version", "artboard", "colorModel", "currentStyle", "customColors", "symbols"})
        if (!root.has(key)) return false;
      prelude(root);
    }
    expectGroup(art);
    open_.push_back({object, node, newLayer(l), 0});
    layerOpen_ = true;
    return true;
  }

  void ended(std::size_t node) override {
    const std::size_t holder = tape_.nodes[node].parent;
    if (!open_.empty() && node == open_.back().object) {
      // Art whose children came as they came; a layer's art is read when its layer ends.
      if (open_.size() < 2 || open_[open_.size() - 2].children != holder) return;
      const Open open = open_.back();
      open_.pop_back();
      {
        readInto(open.art, inAt(node), open.level);
      }
      drop(node);
    } else if (!open_.empty() && holder == open_.back().children) {
      {
        readArt(inAt(node), open_.back().art, open_.back().level + 1);
      }
      drop(node);
    } else if (isLayers(holder)) {
      if (!layerOpen_) {
        layersInOrder_ = false;  // it waits in the tape, so the layers after it must wait too
        return;
      }
      {
        const In& l = inAt(node);
        const Open open = open_.back();
        open_.pop_back();
        layerOpen_ = false;
        if (l["art"].at() != open.object) l.fail("\"art\" is given twice");
        readInto(open.art, l["art"], 0);
      }
      drop(node);
    }
  }

  std::size_t takeElement(std::size_t array, const char* text, const char* end) override {
    if (open_.empty() || open_.back().children != array || open_.back().level + 1 > kMaxNestingDepth) return 0;
    const std::size_t used = PlainPathText(text, end).read(plain_);
    if (!used) return 0;
    const doc::PathStyle* style = plainStyle(plain_.style);
    if (style == nullptr) return 0;
    ArtHandle art;
    try {
      art = document_->newArt(ArtType::kPath, doc::PaintOrder::kInsideOnBottom, open_.back().art);
    } catch (const doc::DocError&) {
      return 0;
    }
    // As readInto sets them.
    document_->setName(art, std::string(plain_.name));
    document_->setOpacity(art, plain_.opacity);
    document_->setClosed(art, plain_.closed);
    document_->setPathStyle(art, *style);
    document_->setSegments(art, std::vector<sdk::PathSegment>(plain_.segments.begin(), plain_.segments.end()));
    if (plain_.hasAttributes) setReadAttributes(art, plain_.attributes);
    return used;
  }

  // New art is unselected; clearing the bit would deselect what the art holds.
  void setReadAttributes(ArtHandle art, uint32_t bits) {
    document_->setAttributes(art, bits | doc::kArtLocked | doc::kArtHidden, bits);
  }

  // The style of a plain path: most paths have the text of one of the last few styles read, byte
  // for byte; another is read as any value, and is none when it is not a style.
  const doc::PathStyle* plainStyle(std::string_view text) {
    for (const KnownStyle& known : knownStyles_)
      if (known.text == text) return &known.style;
    JsonSource input;
    input.data = text.data();
    input.filled = input.size = text.size();
    input.line = [](std::size_t) { return 0; };
    Tape tape;
    NoHooks hooks;
    try {
      JsonParser(input, source_, tape, hooks).parse();
      KnownStyle& known = knownStyles_[nextKnownStyle_++ % knownStyles_.size()];
      known.style = style(In(tape, 0, source_));
      known.text = text;
      return &known.style;
    } catch (const FileError&) {
      return nullptr;
    }
  }

  // Forgets a node read, and all after it.
  void drop(std::size_t node) {
    tape_.pool.resize(tape_.nodes[node].pool);
    tape_.nodes.resize(node);
  }

  void expectGroup(const In& art) const {
    if (art["type"].string() != "group") art["type"].fail("a group expected");
  }

  static sdk::RealMatrix matrix(const In& in) {
    In m = in["matrix"];
    if (m.size() != 6) m.fail("[a, b, c, d, tx, ty] expected");
    return {m[std::size_t{0}].real(), m[std::size_t{1}].real(), m[std::size_t{2}].real(),
            m[std::size_t{3}].real(), m[std::size_t{4}].real(), m[std::size_t{5}].real()};
  }

  doc::Color color(const In& in) const {
    switch (in["kind"].oneOf(kColorKinds)) {
      case 0: return doc::GrayColor{in["gray"].real()};
      case 1: return doc::FourColor{in["cyan"].real(), in["magenta"].real(), in["yellow"].real(), in["black"].real()};
      case 2: return doc::PatternRef{static_cast<uint64_t>(in["id"].integer()), matrix(in)};
      case 3: {
        In index = in["customColor"];
        return doc::CustomColorRef{customIds_.at(static_cast<std::size_t>(index.integer(0, static_cast<int64_t>(customIds_.size()) - 1))),
                                   in["tint"].real()};
      }
      case 4: {
        doc::GradientRef paint;
        if (in.has("gradient")) {
          In index = in["gradient"];
          paint.id = gradientIds_.at(
              static_cast<std::size_t>(index.integer(0, static_cast<int64_t>(gradientIds_.size()) - 1)));
        } else {
          paint.id = static_cast<uint64_t>(in["id"].integer());
        }
        In origin = in["origin"];
        if (origin.size() != 2) origin.fail("[h, v] expected");
        paint.origin = {origin[std::size_t{0}].real(), origin[std::size_t{1}].real()};
        paint.angle = in["angle"].real();
        paint.length = in["length"].real();
        paint.matrix = matrix(in);
        paint.highlightAngle = in["highlightAngle"].real();
        paint.highlightLength = in["highlightLength"].real();
        return paint;
      }
      case 5: return doc::ThreeColor{in["red"].real(), in["green"].real(), in["blue"].real()};
      default: return doc::NoColor{};
    }
  }

  doc::PathStyle style(const In& in) const {
    doc::PathStyle s;
    s.fillPaint = in["fillPaint"].boolean();
    s.fill.color = color(in["fill"]["color"]);
    s.fill.overprint = in["fill"]["overprint"].boolean();
    if (in["fill"].has("opacity")) s.fill.opacity = in["fill"]["opacity"].real();
    s.strokePaint = in["strokePaint"].boolean();
    In stroke = in["stroke"];
    s.stroke.color = color(stroke["color"]);
    s.stroke.overprint = stroke["overprint"].boolean();
    if (stroke.has("opacity")) s.stroke.opacity = stroke["opacity"].real();
    s.stroke.width = stroke["width"].real();
    stroke["dash"].forEach([&](const In& d) { s.stroke.dash.push_back(d.real()); });
    s.stroke.dashOffset = stroke["dashOffset"].real();
    s.stroke.cap = static_cast<doc::LineCap>(stroke["cap"].oneOf(kCaps));
    s.stroke.join = static_cast<doc::LineJoin>(stroke["join"].oneOf(kJoins));
    s.stroke.miterLimit = stroke["miterLimit"].real();
    s.clip = in["clip"].boolean();
    s.evenOdd = in["evenOdd"].boolean();
    return s;
  }

  // A segment's four members, found in one pass over it (the last of a key counts, as for any
  // member): paths are most of a document.
  sdk::PathSegment segment(const In& s) const {
    static constexpr std::string_view kKeys[] = {"anchor", "in", "out", "corner"};
    if (s.node().kind != Node::kObject) s.fail("an object expected");
    std::size_t found[std::size(kKeys)];
    std::fill(std::begin(found), std::end(found), SIZE_MAX);
    tape_.forEachIn(s.at(), [&](std::size_t child) {
      const std::string_view key = tape_.keyOf(tape_.nodes[child]);
      for (std::size_t k = 0; k < std::size(kKeys); ++k)
        if (key == kKeys[k]) found[k] = child;
    });
    for (std::size_t k = 0; k < std::size(kKeys); ++k)
      if (found[k] == SIZE_MAX) s.fail("\"" + std::string(kKeys[k]) + "\" is missing");
    return {In(s, found[0]).point(), In(s, found[1]).point(), In(s, found[2]).point(), In(s, found[3]).boolean()};
  }

  sdk::SymbolHandle symbol(const In& index) const {
    return symbols_.at(static_cast<std::size_t>(index.integer(0, static_cast<int64_t>(symbols_.size()) - 1)));
  }

  doc::DictionaryValue dictionaryValue(const In& in) const {
    In value = in["value"];
    switch (in["type"].oneOf(kEntryTypes)) {
      case 0: return value.boolean();
      case 1: return static_cast<int32_t>(value.integer(INT32_MIN, INT32_MAX));
      case 2: return value.real();
      case 3: return value.string();
      case 4: {
        auto bytes = fromBase64(value.string());
        if (!bytes) value.fail("base64 data expected");
        return *bytes;
      }
      default: return doc::SymbolEntry{reinterpret_cast<uintptr_t>(symbol(value))};
    }
  }

  // `level` is the new art's depth (a layer's art at 1); it bounds the recursion of the reading.
  ArtHandle readArt(const In& in, ArtHandle container, int level) {
    ArtHandle art = createArt(in, container, level);
    readInto(art, in, level);
    return art;
  }

  // New art of the JSON's type in `container`, still empty.
  ArtHandle createArt(const In& in, ArtHandle container, int level) {
    if (level > kMaxNestingDepth) in.fail("art nested deeper than " + std::to_string(kMaxNestingDepth) + " levels");
    auto type = doc::artTypeFromName(in["type"].string());
    if (!type) in["type"].fail("unknown art type");
    ArtHandle art;
    if (*type == ArtType::kSymbolInstance) {
      In m = in["matrix"];
      if (m.size() != 6) m.fail("[a, b, c, d, tx, ty] expected");
      sdk::RealMatrix matrix{m[std::size_t{0}].real(), m[std::size_t{1}].real(), m[std::size_t{2}].real(),
                             m[std::size_t{3}].real(), m[std::size_t{4}].real(), m[std::size_t{5}].real()};
      In index = in["symbol"];
      if (instancesBefore_ < symbols_.size() && index.integer() >= static_cast<int64_t>(instancesBefore_))
        index.fail("a symbol's art can show only the symbols listed before it");
      sdk::SymbolHandle shown = symbol(index);
      expand(in, symbolAnchors_.at(shown));
      try {
        art = document_->newSymbolInstance(shown, matrix, doc::PaintOrder::kInsideOnBottom, container);
      } catch (const doc::DocError& e) {
        in.fail(e.what());
      }
    } else {
      try {
        art = document_->newArt(*type, doc::PaintOrder::kInsideOnBottom, container);
      } catch (const doc::DocError& e) {
        in.fail(e.what());
      }
    }
    return art;
  }

  // Fills existing art of the JSON's type: its own properties, then its contents, then the
  // attributes (selecting a container selects what it holds). What the document refuses to hold is
  // refused where the file gives it.
  void readInto(ArtHandle art, const In& in, int level) try {
    ArtType type = document_->type(art);
    document_->setName(art, in["name"].string());
    document_->setOpacity(art, in["opacity"].real());
    switch (type) {
      case ArtType::kGroup:
        document_->setClipGroup(art, in["clip"].boolean());
        [[fallthrough]];
      case ArtType::kCompoundPath: {
        In children = in["children"];
        bool streamed = false;
        tape_.forEachIn(in.at(), [&](std::size_t m) { streamed = streamed || (keyIs(m, "children") && tape_.nodes[m].streamed); });
        if (streamed != children.node().streamed) in.fail("\"children\" is given twice");
        if (!streamed) children.forEach([&](const In& child) { readArt(child, art, level + 1); });
        break;
      }
      case ArtType::kPath: {
        document_->setClosed(art, in["closed"].boolean());
        document_->setPathStyle(art, style(in["style"]));
        std::vector<sdk::PathSegment> segments;
        segments.reserve(in["segments"].size());
        in["segments"].forEach([&](const In& s) { segments.push_back(segment(s)); });
        if (segments.size() > doc::kMaxPathSegments) in["segments"].fail("more than 32000 segments");
        document_->setSegments(art, std::move(segments));
        break;
      }
      case ArtType::kPluginArt: {
        document_->setPluginGroup(art, in["pluginGroup"].string());
        In data = in["data"];
        In version = data["version"];
        if (version.size() != 2) version.fail("[major, minor] expected");
        doc::PluginData pluginData;
        pluginData.major = static_cast<int32_t>(version[std::size_t{0}].integer(INT32_MIN, INT32_MAX));
        pluginData.minor = static_cast<int32_t>(version[std::size_t{1}].integer(INT32_MIN, INT32_MAX));
        if (data.has("text")) {
          std::string text = data["text"].string();
          pluginData.bytes.assign(text.begin(), text.end());
        } else {
          auto bytes = fromBase64(data["base64"].string());
          if (!bytes) data["base64"].fail("base64 data expected");
          pluginData.bytes = std::move(*bytes);
        }
        document_->setPluginData(art, std::move(pluginData));
        expectGroup(in["edit"]);
        expectGroup(in["result"]);
        if (level + 1 > kMaxNestingDepth)
          in.fail("art nested deeper than " + std::to_string(kMaxNestingDepth) + " levels");
        readInto(document_->editGroup(art), in["edit"], level + 1);
        readInto(document_->resultGroup(art), in["result"], level + 1);
        break;
      }
      case ArtType::kSymbolInstance:
        break;
    }
    if (in.has("dictionary"))
      in["dictionary"].forEachMember(
          [&](const std::string& key, const In& entry) { document_->setDictionaryEntry(art, key, dictionaryValue(entry)); });
    if (in.has("tags"))
      in["tags"].forEachMember([&](const std::string& name, const In& tag) {
        document_->setTag(art, name, doc::Tag{tag["type"].string(), tag["value"].string()});
      });
    if (in.has("effects")) {
      std::vector<doc::EffectInstance> effects;
      in["effects"].forEach([&](const In& entry) {
        doc::EffectInstance instance{entry["effect"].string(), {}};
        if (entry.has("parameters"))
          entry["parameters"].forEachMember([&](const std::string& key, const In& value) {
            instance.parameters.set(key, dictionaryValue(value));
          });
        effects.push_back(std::move(instance));
      });
      document_->setEffects(art, std::move(effects));
    }
    if (in.has("attributes")) {
      uint32_t bits = 0;
      in["attributes"].forEach([&](const In& word) {
        const uint32_t bit = attributeBit(word.text());
        if (!bit) word.fail("unknown attribute \"" + word.string() + "\"");
        bits |= bit;
      });
      setReadAttributes(art, bits);
    }
  } catch (const doc::DocError& e) {
    in.fail(e.what());
  }

  // Anchor points drawn again through symbol instances; refused past kMaxExpandedAnchors, so that a
  // small file cannot make the drawing, the bounds or the saving of its art run for ever.
  void expand(const In& in, uint64_t anchors) {
    if (anchors > kMaxExpandedAnchors - expanded_)
      in.fail("the symbol instances draw more than " + std::to_string(kMaxExpandedAnchors) + " anchor points");
    expanded_ += anchors;
  }

  const std::string& source_;
  Tape tape_;
  std::vector<Open> open_;     // the art taken as it comes, outermost first
  std::vector<std::size_t> way_;
  std::vector<In> chain_;
  bool layerOpen_ = false;     // whether open_ begins with a layer's art
  bool layersInOrder_ = true;  // whether every layer so far has been read as it came
  ArtHandle initialLayer_ = nullptr;
  std::unique_ptr<doc::Document> document_;
  std::vector<uint64_t> customIds_;
  std::vector<uint64_t> gradientIds_;
  std::vector<sdk::SymbolHandle> symbols_;
  std::map<sdk::SymbolHandle, uint64_t> symbolAnchors_;  // the anchor points an instance of each draws
  uint64_t expanded_ = 0;                                // anchor points drawn through instances
  // How many symbols the art being read may show: those before the symbol being read, all of them
  // in the layers.
  std::size_t instancesBefore_ = 0;
  PlainPath plain_;  // the plain path being read, its buffers kept
  struct KnownStyle {
    std::string text;
    doc::PathStyle style;
  };
  std::array<KnownStyle, 4> knownStyles_;  // the styles plain paths had last, and their texts
  std::size_t nextKnownStyle_ = 0;
};

}  // namespace

void writeJson(const doc::Document& document, OutputBuffer& out) {
  JsonWriter(document, out).write();
  out.put('\n');
}

std::string writeJson(const doc::Document& document) {
  return writtenText([&](OutputBuffer& out) { writeJson(document, out); });
}

ordered_json documentToJson(const doc::Document& document) { return ordered_json::parse(writeJson(document)); }

std::unique_ptr<doc::Document> parseJson(std::string_view text, const std::string& sourceName) {
  JsonSource input;
  input.data = text.data();
  input.filled = input.size = text.size();
  input.line = [&](std::size_t at) { return lineOfOffset(text, at); };
  return JsonReader(sourceName).read(input);
}

// The file is read in blocks into one buffer as the parser needs them, what it has passed making
// room for what comes, so that memory holds a block of the text whatever the file's size.
std::unique_ptr<doc::Document> readJson(const std::filesystem::path& file) {
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) throw FileError(file.string(), 0, "is a folder, not a file");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw FileError(file.string(), 0, "cannot open the file");
  const std::size_t size = std::filesystem::file_size(file, ec);
  if (ec) throw FileError(file.string(), 0, "cannot read the file");
  constexpr std::size_t kBlock = std::size_t{4} << 20;
  std::vector<char> buffer(std::min(size, kBlock));
  JsonSource input;
  input.data = buffer.data();
  input.size = size;
  input.more = [&](std::size_t kept) {
    // Keep what is still needed at the front, then fill the rest.
    const std::size_t keep = input.filled - kept;
    std::memmove(buffer.data(), buffer.data() + (kept - input.base), keep);
    const std::size_t want = std::min(size - input.filled, kBlock);
    if (buffer.size() < keep + want) buffer.resize(keep + want);
    in.read(buffer.data() + keep, static_cast<std::streamsize>(want));
    if (static_cast<std::size_t>(in.gcount()) != want) throw FileError(file.string(), 0, "cannot read the file");
    input.data = buffer.data();
    input.base = kept;
    input.filled += want;
  };
  // Lines are counted in the file itself: what the parser passed is no longer in memory.
  input.line = [&](std::size_t at) {
    std::ifstream again(file, std::ios::binary);
    std::vector<char> block(std::size_t{1} << 20);
    int line = 1;
    for (std::size_t done = 0; done < at;) {
      again.read(block.data(), static_cast<std::streamsize>(std::min(block.size(), at - done)));
      auto got = static_cast<std::size_t>(again.gcount());
      if (!got) break;
      line += static_cast<int>(std::count(block.data(), block.data() + got, '\n'));
      done += got;
    }
    return line;
  };
  return JsonReader(file.string()).read(input);
}

}  // namespace host::io
