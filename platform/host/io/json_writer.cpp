#include "platform/host/io/json_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/host/io/document_files.h"
#include "platform/host/io/files.h"
#include "platform/host/io/json_format.h"

namespace host::io::jsondoc {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;
using doc::ArtHandle;
using doc::ArtType;

// JSON text without blanks, written as it goes: "," between values, ":" after keys, numbers and
// strings as the JSON library writes them, but for whole numbers, written as integers.
class JsonText {
 public:
  explicit JsonText(OutputBuffer& out) : out_(&out) {}

  void beginObject() { open('{'); }
  void beginArray() { open('['); }
  void end() {
    out_->put(closers_.back());
    closers_.pop_back();
    first_ = false;
  }
  // A member's key; its value follows.
  void key(std::string_view name) {
    separate();
    string(name);
    out_->put(':');
    first_ = true;
  }
  // The same for a word of this format, which needs no escape.
  void key(const char* word) {
    separate();
    out_->put('"');
    out_->append(word);
    out_->append("\":");
    first_ = true;
  }
  // Values: in an array, after key() in an object, or alone.
  void real(double value) {
    separate();
    out_->commit(formatReal(out_->room(kMaxNumberText), value));
  }
  // Numbers of an array at once, with `last` after them: a path's segments make most of a document.
  void reals(std::span<const double> values, unsigned last) {
    separate();
    char* at = out_->room(values.size() * (kMaxNumberText + 1) + 4);
    for (double value : values) {
      at = formatReal(at, value);
      *at++ = ',';
    }
    at = std::to_chars(at, at + 3, last).ptr;
    out_->commit(at);
  }
  void integer(int64_t value) {
    separate();
    char* at = out_->room(kMaxNumberText);
    out_->commit(std::to_chars(at, at + kMaxNumberText, value).ptr);
  }
  void unsignedInteger(uint64_t value) {
    separate();
    char* at = out_->room(kMaxNumberText);
    out_->commit(std::to_chars(at, at + kMaxNumberText, value).ptr);
  }
  void boolean(bool value) {
    separate();
    out_->append(value ? "true" : "false");
  }
  void text(std::string_view value) {
    separate();
    string(value);
  }
  void text(const char* word) {
    separate();
    out_->put('"');
    out_->append(word);
    out_->put('"');
  }
  // A value as `write` puts it, into `text` instead of the output; rawValue() puts it later.
  template <typename Write>
  void captureValue(std::string& text, const Write& write) {
    text.clear();
    captured_ = &text;
    OutputBuffer* const output = out_;
    const bool first = first_;
    out_ = &capture_;
    first_ = true;
    try {
      write();
      capture_.flush();
    } catch (...) {
      out_ = output;
      first_ = first;
      throw;
    }
    out_ = output;
    first_ = first;
  }
  void rawValue(std::string_view text) {
    separate();
    out_->append(text);
  }

 private:
  void open(char opener) {
    separate();
    out_->put(opener);
    closers_.push_back(opener == '{' ? '}' : ']');
    first_ = true;
  }
  // Before a value or a key: the comma after the one before it.
  void separate() {
    if (!first_) out_->put(',');
    first_ = false;
  }
  // A number put at `at`, which has room for kMaxNumberText bytes; answers its end.
  static char* formatReal(char* at, double value) {
    // Whole numbers, the most common, as integers and without the search for the shortest digits
    // (up to 15 digits; -0 keeps its sign).
    if (std::fabs(value) < 1e15 && value == std::trunc(value) && !(value == 0 && std::signbit(value)))
      return std::to_chars(at, at + kMaxNumberText, static_cast<int64_t>(value)).ptr;
    return nlohmann::detail::to_chars(at, at + kMaxNumberText, value);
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
  bool first_ = true;  // whether the next value or key is the first of its container
  std::string* captured_ = nullptr;
  OutputBuffer capture_{[this](std::string_view block) { captured_->append(block); }};
  std::string closers_;  // of the containers open, innermost last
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
    artboard();
    json_.key("colorModel");
    json_.text(kColorModels.at(static_cast<std::size_t>(doc_.colorModel())));
    where_ = "the current style";
    json_.key("currentStyle");
    style(doc_.currentPathStyle());
    customColors();
    gradients();
    collectStyles();
    styles();
    symbols();
    layers();
    json_.end();
  }

 private:
  void artboard() {
    sdk::RealRect board = doc_.artboard();
    where_ = "the artboard";
    json_.key("artboard");
    json_.beginObject();
    member("left", board.left);
    member("top", board.top);
    member("right", board.right);
    member("bottom", board.bottom);
    json_.end();
  }

  void customColors() {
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
  }

  void gradients() {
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
  }

  void symbols() {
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
  }

  void layers() {
    const auto all = doc_.layers();
    json_.key("currentLayer");
    json_.integer(std::find(all.begin(), all.end(), doc_.currentLayer()) - all.begin());
    json_.key("layers");
    json_.beginArray();
    for (ArtHandle layer : all) {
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
  }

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
    json_.beginArray();
    json_.real(p.h + 0.0);
    json_.real(p.v + 0.0);
    json_.end();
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

  // The styles of the paths to be written, each once, in the order they are written: paths refer
  // to them by their index. The document shares equal styles, so most paths have one met before;
  // equal styles it holds apart are told by their text. The walk is the writing's, done before it.
  void collectStyles() {
    std::unordered_map<std::string, std::size_t> byText;
    std::string text;
    std::vector<ArtHandle> stack;
    const auto layers = doc_.layers();
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) stack.push_back(*it);
    const auto symbols = doc_.symbols();
    for (auto it = symbols.rbegin(); it != symbols.rend(); ++it) stack.push_back(doc_.symbolArt(*it));
    const doc::PathStyle* last = nullptr;
    while (!stack.empty()) {
      const ArtHandle a = stack.back();
      stack.pop_back();
      if (ArtHandle result = doc_.liveResult(a); result && doc_.firstChild(result) && !doc_.effects(a).empty())
        stack.push_back(doc_.firstChild(result));
      switch (doc_.type(a)) {
        case ArtType::kPath: {
          const doc::PathStyle* style = &doc_.pathStyle(a);
          if (style == last || styleIndex_.contains(style)) break;
          art_ = a;
          json_.captureValue(text, [&] { this->style(*style); });
          art_ = nullptr;
          const auto [known, added] = byText.try_emplace(text, styleTexts_.size());
          if (added) styleTexts_.push_back(text);
          styleIndex_[style] = known->second;
          last = style;
          break;
        }
        case ArtType::kGroup:
        case ArtType::kCompoundPath:
          for (ArtHandle child = doc_.lastChild(a); child; child = doc_.previousSibling(child)) stack.push_back(child);
          break;
        case ArtType::kPluginArt:
          stack.push_back(doc_.resultGroup(a));
          stack.push_back(doc_.editGroup(a));
          break;
        case ArtType::kSymbolInstance:
        case ArtType::kPlaced:
        case ArtType::kRaster:
        case ArtType::kTextFrame:
          break;
      }
    }
  }

  void styles() {
    json_.key("styles");
    json_.beginArray();
    for (const std::string& text : styleTexts_) json_.rawValue(text);
    json_.end();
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
    const ArtType type = doc_.type(a);
    json_.beginObject();
    artHeader(a, type);
    switch (type) {
      case ArtType::kGroup:
        json_.key("clip");
        json_.boolean(doc_.isClipGroup(a));
        [[fallthrough]];
      case ArtType::kCompoundPath:
        children(a, level);
        break;
      case ArtType::kPath:
        path(a);
        break;
      case ArtType::kPluginArt:
        pluginArt(a, level);
        break;
      case ArtType::kSymbolInstance:
        symbolInstance(a);
        break;
      case ArtType::kPlaced:
      case ArtType::kRaster:
        image(a);
        break;
      case ArtType::kTextFrame:
        textFrame(a);
        break;
    }
    art_ = a;
    dictionary(a);
    tags(a);
    effects(a, level);
    json_.end();
    art_ = nullptr;
  }

  // What every art has: its type, name, attributes (when any is set) and opacity.
  void artHeader(ArtHandle a, ArtType type) {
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
  }

  void children(ArtHandle a, int level) {
    json_.key("children");
    json_.beginArray();
    for (ArtHandle child = doc_.firstChild(a); child; child = doc_.nextSibling(child)) art(child, level + 1);
    json_.end();
  }

  void path(ArtHandle a) {
    json_.key("closed");
    json_.boolean(doc_.closed(a));
    json_.key("style");
    json_.unsignedInteger(styleIndex_.at(&doc_.pathStyle(a)));
    json_.key("segments");
    json_.beginArray();
    segments_.resize(doc_.segmentCount(a));
    doc_.getSegments(a, 0, segments_);
    for (const sdk::PathSegment& s : segments_) {
      for (double v : {s.p.h, s.p.v, s.in.h, s.in.v, s.out.h, s.out.v})
        if (!std::isfinite(v)) requireFinite(v, where());
      // -0 as 0, and the handles as their offsets from the anchor where adding those to it gives
      // them back exactly, as it mostly does: offsets are short.
      double values[] = {s.p.h + 0.0, s.p.v + 0.0, s.in.h + 0.0, s.in.v + 0.0, s.out.h + 0.0, s.out.v + 0.0};
      double offsets[4];
      bool exact = true;
      for (std::size_t k = 0; k < 4; ++k) {
        const double anchor = values[k % 2];
        offsets[k] = values[k + 2] - anchor + 0.0;
        exact = exact && anchor + offsets[k] == values[k + 2];
      }
      if (exact) std::copy(std::begin(offsets), std::end(offsets), values + 2);
      json_.reals(values, (s.corner ? kSegmentCorner : 0u) | (exact ? 0u : kSegmentHandlesAbsolute));
    }
    json_.end();
  }

  void pluginArt(ArtHandle a, int level) {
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
  }

  // A text frame: its matrix and its runs, each with its own style.
  void textFrame(ArtHandle a) {
    static constexpr const char* kAnchors[] = {"start", "middle", "end"};
    const doc::TextFrame& text = doc_.textFrame(a);
    matrix(text.matrix);
    json_.key("runs");
    json_.beginArray();
    for (const doc::TextRun& run : text.runs) {
      json_.beginObject();
      json_.key("text");
      json_.text(run.text);
      json_.key("placedX");
      json_.boolean(run.placedX);
      json_.key("placedY");
      json_.boolean(run.placedY);
      member("x", run.x);
      member("y", run.y);
      json_.key("font");
      json_.text(run.font);
      member("size", run.size);
      json_.key("weight");
      json_.integer(run.weight);
      json_.key("italic");
      json_.boolean(run.italic);
      member("letterSpacing", run.letterSpacing);
      json_.key("anchor");
      json_.text(kAnchors[static_cast<int>(run.anchor)]);
      json_.key("style");
      style(run.style);
      json_.end();
    }
    json_.end();
  }

  void symbolInstance(ArtHandle a) {
    std::size_t index = symbolIndex_.at(doc_.instanceSymbol(a));
    if (index >= instancesBefore_)  // as the reader takes them
      throw FileError("", 0, "cannot save " + where() + ": a symbol's art can show only the symbols listed before it");
    json_.key("symbol");
    json_.unsignedInteger(index);
    matrix(doc_.instanceMatrix(a));
  }

  // An image: its link, the linked file's bytes where it has them, its rectangle and fitting.
  void image(ArtHandle a) {
    const doc::Image& image = doc_.image(a);
    json_.key("href");
    json_.text(image.href);
    if (!image.linked.empty()) {
      json_.key("linked");
      json_.text(toBase64(image.linked));
    }
    member("x", image.x);
    member("y", image.y);
    member("width", image.width);
    member("height", image.height);
    json_.key("preserveAspectRatio");
    json_.text(image.preserveAspectRatio);
    matrix(doc_.imageMatrix(a));
  }

  // Dictionary entries and effect parameters: each key with its typed value.
  template <typename Entries>
  void entries(const Entries& all) {
    json_.beginObject();
    for (const auto& [key, value] : all) {
      json_.key(key);
      dictionaryValue(value);
    }
    json_.end();
  }

  void dictionary(ArtHandle a) {
    const doc::Dictionary values = doc_.dictionary(a);
    if (values.empty()) return;
    json_.key("dictionary");
    entries(values);
  }

  void tags(ArtHandle a) {
    const auto all = doc_.tags(a);
    if (all.empty()) return;
    json_.key("tags");
    json_.beginObject();
    for (const auto& [name, tag] : all) {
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

  // Live effects with their parameters, and the result they make (written for readers; a file that
  // opens makes it again).
  void effects(ArtHandle a, int level) {
    const std::vector<doc::EffectInstance> instances = doc_.effects(a);
    if (instances.empty()) return;
    json_.key("effects");
    json_.beginArray();
    for (const doc::EffectInstance& instance : instances) {
      json_.beginObject();
      json_.key("effect");
      json_.text(instance.effect);
      json_.key("parameters");
      entries(instance.parameters);
      json_.end();
    }
    json_.end();
    if (ArtHandle result = doc_.liveResult(a); result && doc_.firstChild(result)) {
      json_.key("liveResult");
      art(doc_.firstChild(result), level + 1);
      art_ = a;
    }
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
  std::unordered_map<const doc::PathStyle*, std::size_t> styleIndex_;  // of each style in styleTexts_
  std::vector<std::string> styleTexts_;
};

}  // namespace

void writeDocument(const doc::Document& document, OutputBuffer& out) { JsonWriter(document, out).write(); }

}  // namespace host::io::jsondoc
